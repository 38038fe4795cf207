#include "platform/dao/Maintenance.h"

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dao {

namespace {

sqlite3* openHandle(Database& database) {
    if (!database.isOpen())
        throw Error(Error::NotOpen, "the database is not open");
    return database.handle();
}

}  // namespace

bool writeLockFree(Database& database) {
    openHandle(database);
    try {
        Transaction probe(database);
        probe.commit();  // an empty transaction: nothing reaches the file
        return true;
    } catch (const Error& e) {
        if (e.code() == Error::Busy)
            return false;
        throw;
    }
}

bool checkpoint(Database& database) {
    sqlite3* db = openHandle(database);
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return rc == SQLITE_OK;
}

void releaseMemory(Database& database) {
    sqlite3_db_release_memory(openHandle(database));
#if defined(__GLIBC__)
    // glibc keeps freed blocks of a large run for the process; a run's hundreds of megabytes would
    // stay resident until the program ends.
    malloc_trim(0);
#endif
}

}  // namespace dao
