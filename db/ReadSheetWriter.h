#pragma once
// The read-sheet table of a mode is emptied and filled again whenever a reader file comes in: by the
// evaluation's transfer, by the course-achievement reader and by the check screens. Each of them
// names its fields; the writing is the same.
#include <QStringList>
#include <QVariant>

#include <vector>

#include "platform/dao/Dao.h"

namespace db {

class ReadSheetWriter {
public:
    // Empties the table `records` is open on, then adds to it: the caller's transaction decides what
    // stays. FieldNotFound for a field the table lacks.
    ReadSheetWriter(dao::Database& database, dao::Recordset& records, const QStringList& fields);
    // One record: a value per field, in the order of the fields.
    void add(const std::vector<QVariant>& values) { appender_.add(values); }

private:
    dao::RecordAppender appender_;
};

}  // namespace db
