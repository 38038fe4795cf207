// The ranks a run works out in memory, whichever passes of its plan it takes there, are the ranks a
// walk of every pass's index over the finished table gives: over the sheets alone (records added)
// and over the stored keys (records found by number).
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "evaluation/EvaluationRun.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// Writes the candidate's number, a name, a group (a number, or a letter for every third candidate)
// and the count of "A"s as the score; ranks by the plan it is given.
class PlanScorer : public Scorer {
public:
    // The scorer keeps its own copy of the plan, so the test can hand the untouched original to
    // the walk afterwards.
    explicit PlanScorer(std::vector<RankPass> plan) : plan_(std::move(plan)) {}
    // Looks the field positions up once for the whole table. It has to run before write(), because
    // all four positions start at 0 and every value would otherwise go to the same field.
    void prepare(const dao::TableDef& t) override {
        no_ = fieldIndex(t, QStringLiteral("no"));
        ad_ = fieldIndex(t, QStringLiteral("ad"));
        grup_ = fieldIndex(t, QStringLiteral("grup"));
        puan_ = fieldIndex(t, QStringLiteral("puan"));
    }
    // Leaves the count in count_ for write(), so a sheet must be written before the next one is
    // judged. Returning no error place means that this scorer never stops a run.
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int) override {
        count_ = sheet.E_CevSos.count(QLatin1Char('A'));
        return std::nullopt;
    }
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& r) override {
        const int n = number.toInt();
        r.set(no_, number);
        r.set(ad_, sheet.E_Adi);
        // Groups mix digits and a letter: numbers 4, 5 and 6 go to "1", "2" and "B". The group key
        // is therefore text that can't be compared as a number throughout.
        r.set(grup_, n % 3 == 0 ? QStringLiteral("B") : QString::number(n % 3));
        r.set(puan_, static_cast<double>(count_));
    }
    std::vector<RankPass> rankPlan() const override { return plan_; }

private:
    std::vector<RankPass> plan_;
    int no_ = 0, ad_ = 0, grup_ = 0, puan_ = 0;
    qsizetype count_ = 0;
};

class MemoryRanks : public testing_support::InstallFolderTest {
protected:
    // The GrupSira index contains sira, which is itself a rank. A pass over it depends on an
    // earlier pass having written sira, and that dependence is what the plans below exercise.
    void SetUp() override {
        InstallFolderTest::SetUp();
        db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        db.createTable({QStringLiteral("deneme"),
                        {{QStringLiteral("no"), dao::FieldType::Text, 11},
                         {QStringLiteral("ad"), dao::FieldType::Text, 10},
                         {QStringLiteral("grup"), dao::FieldType::Text, 5},
                         {QStringLiteral("puan"), dao::FieldType::Single, 0},
                         {QStringLiteral("sira"), dao::FieldType::Single, 0},
                         {QStringLiteral("gsira"), dao::FieldType::Single, 0},
                         {QStringLiteral("sira2"), dao::FieldType::Single, 0}},
                        {{QStringLiteral("Numara"), {QStringLiteral("no")}},
                         {QStringLiteral("puan"), {QStringLiteral("puan")}},
                         {QStringLiteral("ad"), {QStringLiteral("ad")}},
                         {QStringLiteral("GrupSira"), {QStringLiteral("grup"), QStringLiteral("sira")}},
                         {QStringLiteral("sira"), {QStringLiteral("sira")}},
                         {QStringLiteral("PuanNo"), {QStringLiteral("puan"), QStringLiteral("no")}}}});
        table = db.openTable(QStringLiteral("deneme"));
    }

    // Candidates 1..15 with scores and names that tie and run in no order of their own.
    void fillWithEarlierResults() {
        // The fifteen records share five names and four scores: candidates 1 and 5 both score 1.
        // Their old sira runs against their numbers, so a stale rank is easy to tell from a new
        // one. The sheets bring numbers 1 to 12 only, so 13 to 15 keep these values and still take
        // part in the ranking.
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (int n = 1; n <= 15; ++n) {
            rs.addNew();
            rs.setValue(QStringLiteral("no"), QString::number(n));
            rs.setValue(QStringLiteral("ad"), QStringLiteral("ESKİ %1").arg((n * 7) % 5));
            rs.setValue(QStringLiteral("grup"), QString::number(n % 2));
            rs.setValue(QStringLiteral("puan"), static_cast<double>((n * 5) % 4));
            rs.setValue(QStringLiteral("sira"), static_cast<double>(16 - n));
            rs.update();
        }
        table = db.openTable(QStringLiteral("deneme"));
    }

    // Twelve sheets in an order unrelated to their numbers, names or scores.
    static std::vector<ReadSheet> sheets() {
        // Both 5 and 7 have no common factor with 12, so the twelve numbers and the twelve names
        // each occur once. The numbers start 1, 6, 11, 4.
        std::vector<ReadSheet> out;
        for (int k = 0; k < 12; ++k) {
            ReadSheet s;
            const int n = (k * 5) % 12 + 1;
            s.E_GrNO = QString::number(n);
            s.E_Adi = QStringLiteral("ÇAĞ") + QChar(u'Z' - (k * 7) % 12);
            // The score is n % 4, from 0 to 3, so three sheets tie on each score, such as 1, 5 and
            // 9. The "BB" keeps the answers from being empty at score 0 and adds nothing to the
            // count.
            s.E_CevSos = QString(n % 4, QLatin1Char('A')) + QStringLiteral("BB");
            s.E_Kit = QStringLiteral("A");
            out.push_back(s);
        }
        return out;
    }

    // no -> (sira, gsira, sira2) of every record.
    std::map<QString, std::tuple<double, double, double>> ranks() {
        // Keyed by number, so the comparison doesn't depend on record order. It needs unique
        // numbers, since a repeated one would overwrite the earlier entry.
        std::map<QString, std::tuple<double, double, double>> out;
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out[rs.text(QStringLiteral("no"))] = {rs.number(QStringLiteral("sira")), rs.number(QStringLiteral("gsira")),
                                                 rs.number(QStringLiteral("sira2"))};
        return out;
    }

    dao::Database db;
    dao::Recordset table;
};

TEST_F(MemoryRanks, EveryPlanGivesTheRanksOfWalkingEachPassOverTheFinishedTable) {
    // A pass names the index to walk, the field that takes the rank and the field that forms
    // groups. An empty third member ranks the whole table.
    const RankPass top{QStringLiteral("puan"), QStringLiteral("sira"), {}};
    const RankPass inGroups{QStringLiteral("GrupSira"), QStringLiteral("gsira"), QStringLiteral("grup")};
    // The plans vary what a pass can lean on: a rank written just before it, a text key, a
    // two-field index, or an index that doesn't exist. Even with the missing index the run has to
    // end as Done.
    struct Case {
        const char* what;
        std::vector<RankPass> plan;
    } cases[] = {
        {"from the top, then within groups by that rank", {top, inGroups}},
        {"a rank from the top, then within groups, then from the top again",
         {top, inGroups, {QStringLiteral("puan"), QStringLiteral("sira2"), {}}}},
        {"a key that an earlier pass ranks", {top, {QStringLiteral("sira"), QStringLiteral("sira2"), {}}}},
        {"a key that is text", {{QStringLiteral("ad"), QStringLiteral("sira"), {}}, inGroups}},
        {"an index of two fields without a group", {{QStringLiteral("PuanNo"), QStringLiteral("sira"), {}}, inGroups}},
        {"an index the table lacks", {{QStringLiteral("yok"), QStringLiteral("sira"), {}}, top}},
    };
    for (const bool found : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (found ? ", records found by number" : ", records added"));
            // All cases share one table. Without emptying it, the added records of earlier cases
            // would stay and repeat the same numbers.
            db.deleteAllRecords(QStringLiteral("deneme"));
            table = db.openTable(QStringLiteral("deneme"));
            if (found) fillWithEarlierResults();
            PlanScorer scorer(c.plan);
            // The two arms are different types, so one is wrapped in RecordPolicy to give the
            // conditional a common type.
            const RecordPolicy policy = found ? RecordPolicy(FindRecords{QStringLiteral("Numara"), {}}) : AddRecords{};
            const RunOutcome r = runEvaluation({db, table, sheets(), scorer, policy});
            ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
            // Has to be taken before the walk, which writes its ranks into the same fields of the
            // same records.
            const auto run = ranks();

            dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
            writeRanksByWalking(rs, c.plan);
            EXPECT_EQ(run, ranks());
        }
    }
}

}  // namespace
