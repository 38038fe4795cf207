/*
 * The table is emptied while the constructor's initializer runs, so the appender is never built on
 * a table still holding old records.
 */
#include "db/ReadSheetWriter.h"

namespace db {

namespace {

dao::Recordset& emptied(dao::Database& database, dao::Recordset& records) {
    database.deleteAllRecords(records.tableName());
    return records;
}

}  // namespace

ReadSheetWriter::ReadSheetWriter(dao::Database& database, dao::Recordset& records, const QStringList& fields)
    : appender_(emptied(database, records), fields) {}

}  // namespace db
