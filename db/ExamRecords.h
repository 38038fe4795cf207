#pragma once
// An exam's records in one place: its constants record and its key record found by the exam
// number, its booklet keys read and written (into the working-key record too), the constants of
// each mode read in one shape, and the loading of a confirmed exam into the exam context.
//
// Every lookup works on a table recordset (sought on its index over the exam number) and on a query
// recordset of a data control (searched from its first record) alike, and both compare the number
// as the index does: the exact text, without regard to case.
#include "core/ExamContext.h"
#include "core/Modes.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace db {

// The exam number of a constants or key record, and the date index the chooser lists exams by.
inline constexpr char kExamNumberField[] = "s_no";
inline constexpr char kDateIndex[] = "TARIH";

// ---- Finding an exam's record ---------------------------------------------------------------------

enum class ExamLookup {
    NoRecords,  // the table holds no record
    NotFound,   // no record of the exam
    Found,      // the exam's first record is current
};

// Finds the exam's record in a constants or key recordset and makes it current. A table recordset
// is left on its index over the exam number. Throws dao::Error.
ExamLookup lookUpExam(dao::Recordset& rs, const QString& examNo);
// The same, a lookup that cannot be made counting as not found; nothing is thrown.
bool findExamRecord(dao::Recordset* rs, const QString& examNo);
// Finds the exam's record or adds one that holds the exam number alone, stored at once; either
// way that record is then current. Throws dao::Error when neither can be done (a number longer
// than the field, a table that cannot be written), and then adds nothing.
void findOrAddExamRecord(dao::Recordset& rs, const QString& examNo);

// The exam numbers of a constants recordset in the order of its index "TARIH" (ascending date),
// one entry per record, passing over a Null or empty s_no. Leaves the recordset on that index,
// past its last record. Throws dao::Error.
QStringList examNumbersInDateOrder(dao::Recordset& constants);

// ---- Booklet keys ----------------------------------------------------------------------------------

// A booklet's key strings as stored (sozel_x, and in the ZOVA modes sayisal_x), neither padded nor
// cut; Null is the empty text. Unused strings stay empty.
struct BookletKey {
    std::array<QString, 2> strings;
    friend bool operator==(const BookletKey&, const BookletKey&) = default;
};

// The booklet's key strings of the current record (booklet 0..4 for A..E). Throws dao::Error
// (no current record, a field the table lacks).
BookletKey readBookletKey(const dao::Recordset& keys, core::Mode mode, int booklet);
// Edits the current record, sets the booklet's key strings (the mode's strings only: s_no and
// the other booklets stay as they are) and stores it. Throws dao::Error; a failed store is
// cancelled, so the record keeps what it held.
void writeBookletKey(dao::Recordset& keys, core::Mode mode, int booklet, const BookletKey& key);
// The same into the first record of the working-key table; no record is ever added to it.
void writeWorkingBookletKey(dao::Recordset& workingKeys, core::Mode mode, int booklet, const BookletKey& key);

// A save of a booklet's key: the exam's record of `keys` and, in the two ZOVA modes, the working-key
// record of the same file, written in one transaction of `database`, the connection `keys` was
// opened on, so the report cards never print a key the evaluation does not judge by (or the other
// way round): either both are stored or neither is. The exam's record is found, or with
// `addMissing` added holding the exam number; a working-key table without its record gets nothing
// and the key is stored all the same. Throws dao::Error after rolling everything back (NotFound
// when the exam has no record and none may be added).
void saveBookletKey(dao::Database& database, dao::Recordset& keys, core::Mode mode, const QString& examNo,
                    int booklet, const BookletKey& key, bool addMissing);

// ---- Constants -------------------------------------------------------------------------------------

// A stored number with what it takes to print it as a number text: whether its field is single
// precision.
struct StoredNumber {
    QVariant value;  // as stored; invalid for Null or a field the table lacks
    bool single = false;
    QString numberText() const { return core::numberTextOf(value, single); }
};

// An exam's constants record, read the same way for every mode. What a mode's table lacks stays
// Null.
struct ExamConstants {
    QString institution;  // der_adi
    QVariant date;        // tarih
    QString course;       // Ders1 (course achievement)
    StoredNumber dy;
    StoredNumber highestScore;  // aoobp (the two ZOVA modes)
    StoredNumber coefficient;   // SOZ_SAP (course achievement)
    // The subjects' question counts in the order they lie along the answer strings: twelve in the
    // first mode (turss .. olcss), six in the second (turss, matss, geoss, tarss, cogss, vatss), one
    // in course achievement (sosss).
    std::vector<StoredNumber> questionCounts;
    // What the question analysis reads: the first mode's older layout keeps a count per answer
    // string (sosss, fbss); course achievement its one count (sosss).
    std::vector<StoredNumber> analysisCounts;
};

// Where the exam context keeps the texts a mode's constants record gives it: the institution
// (der_adi), the date (tarih) and the course.
struct ConstantsTexts {
    QString core::ExamContext::*institution;
    QString core::ExamContext::*date;
    QString core::ExamContext::*course;  // nullptr: the mode keeps no course
};
const ConstantsTexts& constantsTexts(core::Mode mode);

// The field names of a mode's question counts, in subject order.
const std::vector<QString>& questionCountFields(core::Mode mode);

// Reads the current record of the mode's constants table. A field the table lacks, or one that
// cannot be read, stays Null; nothing is thrown.
ExamConstants readExamConstants(core::Mode mode, const dao::Recordset& constants);

// ---- The exam context ------------------------------------------------------------------------------

// The recordsets a mode's exam is loaded from: its constants, its answer keys and its working-key
// record.
struct ExamRecordsets {
    dao::Recordset* constants = nullptr;
    dao::Recordset* keys = nullptr;
    dao::Recordset* workingKeys = nullptr;
};

// Loads the exam's constants and booklet keys into the context and writes the keys into the
// working-key record. Every step that fails is skipped; nothing is thrown and nothing is shown.
// - constants: when the exam's record is found the mode's constants values are emptied and set
//   from it (institution, date, course and the analysis counts), else they keep what they held;
// - keys: always emptied, then set from the exam's key record as key texts (an empty key as the
//   mode's length in blanks; a field the table lacks stays empty);
// - working keys: the first record is edited and its key fields set from the keys (s_no never),
//   whether the key record was found or not; no record is ever added.
void loadExamContext(core::Mode mode, const QString& examNo, const ExamRecordsets& rs, core::ExamContext& context);

}  // namespace db
