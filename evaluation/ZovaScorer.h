#pragma once
// The first mode's part of the evaluation frame: an exam sat in two parts, each part evaluated by a
// run of its own from its own reader file. A first run (pass 0 or 1) adds one record per sheet with
// the other part written as zero; a second run (pass 2 or 3) fills its part into the records found
// by the candidate's number, then the final score of every record is made over the whole table and
// the four ranks are written.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ZovaScores.h"
#include "evaluation/EvaluationRun.h"
#include "evaluation/ZovaConstants.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// ---- The scorer ---------------------------------------------------------------------------------

class ZovaScorer : public Scorer {
public:
    ZovaScorer(int pass, const QString& examNo, const ZovaConstants& constants, const ZovaPartKeys& keys);

    void prepare(const dao::TableDef& resultTable) override;
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int booklet) override;
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& record) override;
    // The four ranks after a second run; none after a first.
    std::vector<RankPass> rankPlan() const override;

    const core::ZovaCounts& counts() const { return counts_; }

private:
    struct Fields;
    int pass_;
    core::ZovaPart part_;
    QString examNo_;
    ZovaConstants constants_;
    ZovaPartKeys keys_;
    std::array<core::PreparedKey, 5> prepared_;
    std::array<int, core::kZovaSubjectsPerPart> partCounts_{};
    core::SheetTally tally_;
    core::ZovaCounts counts_;
    int booklet_ = 0;
    std::shared_ptr<const Fields> fields_;
};

// The final score of every record from every E_ASP of the finished table, into E_ZOPUAN. When the
// exam's highest weighted score does not lie above the mean plus half the deviation, there is none:
// the run is then refused and rolled back. The single-precision sum depends on the order of the
// inputs: the second run gives them in the order of the candidates' numbers, by which it found them.
class ZovaFinalScores : public FieldStatistics {
public:
    explicit ZovaFinalScores(double highestWeightedScore);

    std::optional<std::vector<QVariant>> outputs(const std::vector<QVariant>& inputs) const override;

private:
    double highest_;
};

// The four rank passes of a finished exam, in order.
const std::vector<RankPass>& zovaRankPasses();

}  // namespace evaluation
