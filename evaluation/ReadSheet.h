#pragma once
// One read sheet of any mode, as the read-sheet table holds it: the ZOVA modes' ZOGECICI2 and
// YUGECICI of sinav.mdb, and the course-achievement YUGECICI of zoz.mdb.
#include <QString>
#include <QVariant>

#include <span>
#include <vector>

#include "core/ExamContext.h"
#include "db/ReadSheetWriter.h"
#include "platform/dao/Dao.h"

namespace evaluation {

struct ReadSheet {
    int lineNumber = 0;  // in the reader file; 0 when not known
    // The candidate's number: the TC identity number in the ZOVA modes, the group number in course
    // achievement.
    QString E_GrNO;
    QString E_DERNO;  // course achievement only: the student number
    QString E_Adi;
    QString E_CevSos;
    QString E_CevFen;  // ZOVA modes only
    // The booklet letter. Course achievement stores it in the field E_Kt; the ZOVA modes in E_Kit.
    QString E_Kit;
    QString E_Tur;  // second mode only: the department letter
    QString E_Tel;  // ZOVA modes only
};

// A field of a mode's read-sheet table and the part of the sheet it holds.
struct ReadSheetField {
    const char* name;
    QString ReadSheet::*value;
};

// The fields a mode's reader fills.
std::span<const ReadSheetField> readSheetFields(core::Mode mode);

// Empties the mode's read-sheet table (`records` is open on it) and adds a record per sheet with
// the mode's fields; the caller's transaction decides what stays. Throws dao::Error.
class ReadSheetRecords {
public:
    ReadSheetRecords(dao::Database& database, dao::Recordset& records, core::Mode mode);
    void add(const ReadSheet& sheet);

private:
    std::span<const ReadSheetField> fields_;
    db::ReadSheetWriter writer_;
    std::vector<QVariant> values_;
};

}  // namespace evaluation
