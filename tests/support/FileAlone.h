#pragma once
// A database file copied on its own, without its -wal and -shm, and opened: what a user who copies
// only the .mdb would have. A test asks it whether the committed data reached the file itself.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/dao/Dao.h"

namespace testing_support {

class FileAlone {
public:
    explicit FileAlone(const QString& file) {
        const QString alone = QDir(dir_.path()).filePath(QStringLiteral("alone.mdb"));
        if (QFile::copy(file, alone)) database_ = dao::Database::open(alone);
    }
    // False when the file could not be copied; nothing else can then be asked.
    bool copied() const { return database_.isOpen(); }
    dao::Database& database() { return database_; }
    // Whether the copy holds a record of table whose field equals value.
    bool holds(const QString& table, const QString& field, const QString& value) {
        if (!copied()) return false;
        dao::Recordset rs = database_.openTable(table);
        rs.findFirst({field, dao::Criterion::Equals, value});
        return !rs.noMatch();
    }

private:
    QTemporaryDir dir_;
    dao::Database database_;
};

}  // namespace testing_support
