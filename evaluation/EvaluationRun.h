#pragma once
// The one evaluation run that every mode uses: read sheets in, one result record per sheet, ranks,
// all inside one transaction of the result table's database, with progress through an observer
// and one outcome. No widgets here; the main window's host (app/EvaluationHost.h) puts the status
// line, the progress display, the dialogs and the menu lock around it.
//
// How a mode plugs in:
//  1. Write a Scorer (see Zova2Scorer.h for one):
//     - prepare(): fold the exam's booklet keys with its subject counts (core::PreparedKey) and
//       resolve the result fields it writes (fieldIndex), once before the first sheet;
//     - judge(): judge one read sheet against the key of its booklet (0..4, already checked by the
//       run) into the scorer's own working values, or give the place of a key letter without
//       verdict (the run then stops and rolls back);
//     - write(): set the judged sheet's fields on its result record (record.value() reads what a
//       found record holds); judge() and write() must depend on the sheet alone, since the run may
//       call them twice for one sheet;
//     - rankPlan(): the rank passes made over the finished table, in order.
//  2. Choose a record policy: AddRecords (the table's records are replaced, one new record per
//     sheet) or FindRecords (each sheet's record is sought by the candidate's number on an index;
//     a callback may ask the user for another number or skip the sheet).
//  3. Optionally a StatisticsPass over the whole finished table before the ranks (the first mode's
//     final score); a FieldStatistics when its values come from one field of every record, which
//     the run then makes in the walk that reads the rank keys.
//  4. Call runEvaluation() with the database, the result table's recordset and the read sheets;
//     show the outcome with the messages below.
//
// Whatever the mode, a stop (a booklet without key, a key error, a database failure) leaves the
// result table exactly as it was before the run.
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "core/ExamContext.h"
#include "evaluation/Ranking.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/RunObserver.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// Where a key letter without verdict stands: the booklet (0..4), the test it belongs to, its
// question number (1-based position in the answer string) and the key character there (empty when
// the key ends before that question).
struct KeyErrorPlace {
    int booklet = 0;
    QString test;
    int question = 0;
    QString character;
};

// The result record a scorer fills for one sheet. Fields are addressed by their place in the result
// table's definition (fieldIndex).
class ResultRecord {
public:
    virtual ~ResultRecord() = default;
    virtual void set(int field, const QVariant& value) = 0;
    // The value the record holds: for a record found by number, what was stored; for a new record,
    // what has been set (Null until then).
    virtual QVariant value(int field) const = 0;
};

// The place of a field in a table definition, without regard to case; dao::Error FieldNotFound when
// the table has no such field.
int fieldIndex(const dao::TableDef& table, const QString& name);

class Scorer {
public:
    virtual ~Scorer() = default;
    // Once per run, before the first sheet, with the result table's definition. A dao::Error ends the
    // run as a database failure before anything is written.
    virtual void prepare(const dao::TableDef& resultTable) = 0;
    virtual std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int booklet) = 0;
    // `number` is the candidate's number the record was found by (FindRecords; possibly typed by the
    // user) or the sheet's own E_GrNO.
    virtual void write(const ReadSheet& sheet, const QString& number, ResultRecord& record) = 0;
    virtual std::vector<RankPass> rankPlan() const = 0;
};

// Every record of the table is deleted inside the run's transaction; each sheet adds one.
struct AddRecords {};

// Each sheet's record is the first one whose `index` (over the candidate's number) holds the
// number, starting with the sheet's E_GrNO. When none does, `askAgain` is asked with the sheet and
// the number that was not found: it returns the number to seek next, or an empty text to skip the
// sheet (nothing is written for it). Records without a sheet stay as they are.
struct FindRecords {
    QString index;
    std::function<QString(const ReadSheet& sheet, const QString& notFound)> askAgain;
};

using RecordPolicy = std::variant<AddRecords, FindRecords>;

class FieldStatistics;

// A pass over the whole finished table before the ranks, e.g. a score that depends on every
// record's value. The table it is given is ordered by the index the records were found by
// (FindRecords), or in the order they were added (AddRecords). `advance(1)` once per record of each
// walk it makes.
class StatisticsPass {
public:
    virtual ~StatisticsPass() = default;
    // The number of progress steps it makes over a table of `records` records.
    virtual long steps(long records) const = 0;
    // False refuses the run: the table's values give no usable result (the run rolls back).
    virtual bool run(dao::Recordset& table, const std::function<void(long)>& advance) = 0;
    // The pass as one whose values come from one field of every record alone, which the run may
    // then make in the walk that reads the rank keys; none for a pass that walks the table itself.
    virtual const FieldStatistics* overOneField() const { return nullptr; }
};

// A statistics pass whose values come from one field of every record: given `input` of each record
// in the order a StatisticsPass walks the table, it gives each record's `output`. Where the ranks come from the stored keys,
// the run reads the input in the walk that reads the keys and stores the outputs together with the
// ranks, so each record is read and written once.
class FieldStatistics : public StatisticsPass {
public:
    FieldStatistics(QString input, QString output) : input_(std::move(input)), output_(std::move(output)) {}
    const QString& input() const { return input_; }
    const QString& output() const { return output_; }

    // A walk that reads every input, then one that writes every output.
    long steps(long records) const final { return 2 * records; }
    bool run(dao::Recordset& table, const std::function<void(long)>& advance) final;
    const FieldStatistics* overOneField() const final { return this; }
    // The output of each record, in the order of `inputs`; nothing when the values give no usable
    // result.
    virtual std::optional<std::vector<QVariant>> outputs(const std::vector<QVariant>& inputs) const = 0;

private:
    QString input_, output_;
};

enum class Outcome {
    Done,
    BadBooklet,     // booklet letters that name no key; nothing was written
    KeyError,       // a key letter without verdict; everything written was rolled back
    DatabaseError,  // a write failed; everything written was rolled back
    Refused,        // the statistics pass refused the finished table; everything was rolled back
};

struct RunOutcome {
    Outcome outcome = Outcome::Done;
    long records = 0;                 // result records written (0 unless Done)
    long sheetIndex = -1;             // 0-based index of the sheet that stopped the run
    std::vector<long> refusedSheets;  // BadBooklet: every sheet whose booklet names no key
    KeyErrorPlace keyError;           // KeyError
    QString error;                    // DatabaseError: the engine's text
};

struct RunRequest {
    dao::Database& database;
    // A table recordset on the result table, opened from `database`; closed during the run and open
    // again on the table as it then stands, however the run ends.
    dao::Recordset& resultTable;
    const std::vector<ReadSheet>& sheets;
    Scorer& scorer;
    RecordPolicy policy = AddRecords{};
    StatisticsPass* statistics = nullptr;
    RunObserver observer = {};
    // Work that must stand or fall with the results, done first inside the run's transaction. A
    // dao::Error in it ends the run as a database failure.
    std::function<void(dao::Database&)> firstInTransaction = {};
};

// The run: checks every booklet letter first, then, inside one transaction, writes the records in
// sheet order, makes the statistics pass and the rank passes, and commits. Its end, whatever the
// outcome, checkpoints the database, so the write-ahead log does not stay as large as the run.
RunOutcome runEvaluation(const RunRequest& request);

// ---- Messages of the outcomes -----------------------------------------------------------------

// The refusal of a run over sheets whose booklet letters name no key: every refused sheet (line,
// name, number and letter) up to 20 of them, then how many more.
QString badBookletMessage(const std::vector<ReadSheet>& sheets, std::span<const long> refused, core::Mode mode);

// The key-error message with a third line that names the booklet, the test, the question and the
// character ("Kitapçık B, Genel Yetenek, soru 10: Z").
QString keyErrorMessage(const KeyErrorPlace& place);

}  // namespace evaluation
