#include "platform/dao/Maintenance.h"

#include <sqlite3.h>

#include "platform/dao/DaoInternal.h"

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

bool foldLogWithoutWaiting(Database& database) {
    sqlite3* db = openHandle(database);
    // A passive checkpoint never waits: it moves the frames no reader of another connection still
    // reads from the log.
    int logFrames = 0, folded = 0;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded) != SQLITE_OK)
        return false;
    if (folded < logFrames)
        return false;  // a reader keeps an older state of the file; its frames stay in the log
    // Everything is in the file; the log is cut unless a reader still holds it, and then at once,
    // without the wait every statement otherwise makes for another connection's lock.
    sqlite3_busy_handler(db, nullptr, nullptr);
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    detail::waitForLocks(db);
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
