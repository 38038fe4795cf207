#pragma once
// What a mode hands the evaluation run (EvaluationRun.h): the scorer, the result record it fills,
// the record policy and the statistics pass. The run and its in-memory ranks (MemoryRanks.h) both
// work with these, so they stand on their own.
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "evaluation/Ranking.h"
#include "evaluation/ReadSheet.h"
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

}  // namespace evaluation
