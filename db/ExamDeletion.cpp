#include "db/ExamDeletion.h"

#include "db/Catalogue.h"
#include "db/ExamRecords.h"
#include "db/Schema.h"

#include "core/CodePage.h"
#include "core/Modes.h"

namespace db {

bool isCatalogueTable(const QString& tableName) {
    static const QStringList names = [] {
        QStringList all;
        for (ShippedDb which : {ShippedDb::Sinav, ShippedDb::Zoz, ShippedDb::Gecici})
            for (const dao::TableDef& t : shippedTables(which))
                all << t.name;
        for (const dao::TableDef& t : {sabit2Table(), cevap2Table(), zogecici2Table(), ogrenciTable()})
            all << t.name;
        return all;
    }();
    return names.contains(tableName, Qt::CaseInsensitive);
}

namespace {

// Deletes the record of the exam, sought afresh so that nothing done since the first lookup can
// leave the recordset on another record.
bool deleteRecord(dao::Recordset* rs, const QString& examNo) {
    if (!findExamRecord(rs, examNo))
        return false;
    return dao::tolerate([&] { rs->remove(); });
}

enum class Drop { Dropped, NoTable, Failed };

Drop dropResultTable(const ExamDeletionTarget& t, const QString& table, QString& detail) {
    if (isCatalogueTable(table) || !t.database)
        return Drop::NoTable;
    for (dao::Recordset* rs : t.resultRecordsets) {
        if (!rs || !rs->isOpen())
            continue;
        QString name;
        dao::tolerate([&] { name = rs->tableName(); });
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            dao::tolerate([&] { rs->close(); });
    }
    try {
        t.database->deleteTable(table);
        return Drop::Dropped;
    } catch (const dao::Error& e) {
        if (e.code() == dao::Error::TableNotFound)
            return Drop::NoTable;
        detail = QString::fromUtf8(e.what());
        return Drop::Failed;
    }
}

}  // namespace

ExamDeletionResult deleteExam(const ExamDeletionTarget& t, const QString& typed, const QString& currentExamNo) {
    ExamDeletionResult r;
    if (typed.isEmpty()) {
        r.outcome = ExamDeletionResult::NothingTyped;
        return r;
    }
    // The records are found without regard to case, so a case variant of the current exam would
    // delete the current exam's records: it is refused like the current exam itself.
    if (typed == currentExamNo ||
        (!currentExamNo.isEmpty() && core::toUpperCp1254(typed) == core::toUpperCp1254(currentExamNo))) {
        r.outcome = ExamDeletionResult::RefusedCurrent;
        return r;
    }

    r.constantsFound = findExamRecord(t.constants, typed);
    const bool zova = t.mode != core::Mode::DersBasari;
    if (!zova && !r.constantsFound)
        return r;

    if (r.constantsFound) {
        const Drop d = dropResultTable(t, core::resultTableName(t.mode, typed), r.detail);
        if (d == Drop::Failed) {
            r.outcome = ExamDeletionResult::DropFailed;
            return r;
        }
        r.tableDropped = d == Drop::Dropped;
    }

    if (zova) {
        if (r.constantsFound)
            r.constantsDeleted = deleteRecord(t.constants, typed);
        r.keysDeleted = deleteRecord(t.keys, typed);
    } else {
        r.keysDeleted = deleteRecord(t.keys, typed);
        r.constantsDeleted = deleteRecord(t.constants, typed);
    }
    return r;
}

}  // namespace db
