#pragma once
// The course-achievement part of an evaluation: the exam's constants and booklet keys as stored, and
// the scorer that the evaluation run (EvaluationRun.h) drives.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "core/Answers.h"
#include "evaluation/EvaluationRun.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// ---- Constants and keys -------------------------------------------------------------------------

struct DersBasariConstants {
    std::int16_t dy = 0;     // how many wrong answers cancel one right answer
    double coefficient = 0;  // SOZ_SAP, points per net
    QString course;          // Ders1
};

enum class DersBasariConstantsLookup {
    NoRecords,  // sabit of zoz.mdb is empty
    NotFound,   // no record of the exam
    Unusable,   // the record is there but dy, SOZ_SAP or Ders1 is empty (or dy is no 16-bit number)
    Found,
};

// Finds the exam's record in sabit of zoz.mdb and reads dy, SOZ_SAP and Ders1. A record that the
// constants window added with its exam number alone is unusable: evaluating it would leave dy and
// the course of an earlier run in force and give every candidate an empty score.
DersBasariConstantsLookup lookUpDersBasariConstants(dao::Recordset& sabit, const QString& examNo,
                                                    DersBasariConstants& out);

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

}  // namespace evaluation
