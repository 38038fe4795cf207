#pragma once
// The second mode's part of an evaluation: the exam's constants and booklet keys as stored, and the
// scorer that the evaluation run (EvaluationRun.h) drives.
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

struct Zova2Constants {
    std::int16_t dy = 0;
    // turss, matss, geoss (Genel Yetenek), tarss, cogss, vatss (Genel Kültür), as stored.
    std::array<double, 6> counts{};

    std::array<int, 3> genelYetenekCounts() const;
    std::array<int, 3> genelKulturCounts() const;
    // turss + matss + geoss as read: the score rule's question total.
    double questionTotal() const { return counts[0] + counts[1] + counts[2]; }
};

// Finds the exam's record in sabit2 (db/ExamRecords; the record found stays current) and reads dy
// and the six question counts; Unusable when dy or a count is empty or out of range.
ConstantsLookup lookUpZova2Constants(dao::Recordset& sabit2, const QString& examNo, Zova2Constants& out);

// The booklet keys A to E of the two tests, each 75 characters (an empty key as 75 blanks).
struct Zova2Keys {
    std::array<QString, 5> genelYetenek;  // sozel_a .. sozel_e
    std::array<QString, 5> genelKultur;   // sayisal_a .. sayisal_e
};

// Finds the exam's record in cevap2 (db/ExamRecords) and reads its ten keys; false when the table is
// empty or has no record of the exam. The record found stays current.
bool lookUpZova2Keys(dao::Recordset& cevap2, const QString& examNo, Zova2Keys& out);

// ---- The scorer -------------------------------------------------------------------------------

// Judges both answer strings of a sheet against its booklet's keys and writes the second mode's
// result record: counts per subject and test, graded strings, nets, the three standard scores;
// five rank passes follow.
class Zova2Scorer : public Scorer {
public:
    Zova2Scorer(QString examNo, const Zova2Constants& constants, const Zova2Keys& keys);
    ~Zova2Scorer() override;

    void prepare(const dao::TableDef& resultTable) override;
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int booklet) override;
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& record) override;
    std::vector<RankPass> rankPlan() const override;

private:
    struct Fields;
    QString examNo_;
    Zova2Constants constants_;
    Zova2Keys keys_;
    std::array<core::PreparedKey, 5> gyKeys_, gkKeys_;
    std::unique_ptr<Fields> f_;
    core::SheetTally gy_, gk_;
    int booklet_ = 0;  // of the sheet judged last
};

// ---- The plan ---------------------------------------------------------------------------------

// The run replaces every result of the exam: asked before anything is written.
class Zova2Plan : public EvaluationPlan {
public:
    explicit Zova2Plan(const QString& examNo);

    ConstantsLookup lookUpConstants(dao::Recordset& constants) override;
    void constantsFound(core::RunningJob& job, core::ExamContext& context) const override;
    bool lookUpKeys(dao::Recordset& keys) override;
    std::unique_ptr<Scorer> makeScorer() const override;
    long progressTotal(RunObserver::Phase phase, long steps, std::int16_t sheetCount) const override;

private:
    Zova2Constants constants_;
    Zova2Keys keys_;
};

}  // namespace evaluation
