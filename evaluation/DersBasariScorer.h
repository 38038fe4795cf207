#pragma once
// The course-achievement part of an evaluation: the exam's constants and booklet keys as stored, and
// the scorer that the evaluation run (EvaluationRun.h) drives.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "core/Answers.h"
#include "evaluation/EvaluationPlan.h"
#include "evaluation/EvaluationRun.h"
#include "evaluation/StoredConstants.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// ---- Constants and keys -------------------------------------------------------------------------

struct DersBasariConstants {
    std::int16_t dy = 0;     // how many wrong answers cancel one right answer
    double coefficient = 0;  // SOZ_SAP, points per net
    QString course;          // Ders1
};

// Finds the exam's record in sabit of zoz.mdb and reads dy, SOZ_SAP and Ders1; Unusable when one of
// them is empty (or dy is no 16-bit number). A record that the
// constants window added with its exam number alone is unusable: evaluating it would leave dy and
// the course of an earlier run in force and give every candidate an empty score.
ConstantsLookup lookUpDersBasariConstants(dao::Recordset& sabit, const QString& examNo, DersBasariConstants& out);

// Finds the exam's record in Cevap of zoz.mdb and reads the keys of booklets A to E, 100 positions
// each as stored (an empty key as 100 blanks); false when the table is empty or has no record of the
// exam. The record found stays current.
bool lookUpDersBasariKeys(dao::Recordset& cevap, const QString& examNo, std::array<QString, 5>& out);

// ---- The scorer -------------------------------------------------------------------------------

// Judges a sheet's 100 answer positions against its booklet's key and writes the course-achievement
// result record: the sheet's fields, right and wrong counts, the graded string, net and score; then
// the overall rank (der_sos) and the rank within the group (gder_sos).
class DersBasariScorer : public Scorer {
public:
    DersBasariScorer(QString examNo, const DersBasariConstants& constants, const std::array<QString, 5>& keys);
    ~DersBasariScorer() override;

    void prepare(const dao::TableDef& resultTable) override;
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int booklet) override;
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& record) override;
    std::vector<RankPass> rankPlan() const override;

private:
    struct Fields;
    QString examNo_;
    DersBasariConstants constants_;
    std::array<QString, 5> keys_;
    std::array<core::PreparedKey, 5> prepared_;
    std::unique_ptr<Fields> f_;
    core::SheetTally tally_;
    int booklet_ = 0;
    QString padded_;  // the answers of a short line, filled up with blanks
};

// ---- The plan ---------------------------------------------------------------------------------

// The reader program names its files without an extension and writes them with ".dat"; the sheets
// are cut at fixed columns and replace the read sheets before the key is looked at, as in the ZOVA
// modes. The run's common end keeps the last status text of the run.
class DersBasariPlan : public EvaluationPlan {
public:
    explicit DersBasariPlan(const QString& examNo);

    ConstantsLookup lookUpConstants(dao::Recordset& constants) override;
    void constantsFound(core::RunningJob& job, core::ExamContext& context) const override;
    bool lookUpKeys(dao::Recordset& keys) override;
    OwnSheets readOwnFile(const QString& path, dao::Database& database) override;
    std::optional<std::int16_t> sheetCount() const override { return sheetCount_; }
    std::unique_ptr<Scorer> makeScorer() const override;
    long progressTotal(RunObserver::Phase phase, long steps, std::int16_t sheetCount) const override;

private:
    DersBasariConstants constants_;
    std::array<QString, 5> keys_;
    // Of the file read: its lines plus one, and the sheets among them.
    long lines_ = 0;
    long sheetsRead_ = 0;
    std::optional<std::int16_t> sheetCount_;
};

}  // namespace evaluation
