// The evaluation run with a small scorer of its own on a small table: finding records by number
// (asking again, skipping), the statistics pass, ranks over the whole table (in memory or by
// walking), and the rollback.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "evaluation/EvaluationRun.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// Counts the "A"s of the first answer string into "puan"; a "Q" is a key letter without verdict.
// A found record adds to what it held, so a second run over one candidate shows both.
class CountingScorer : public Scorer {
public:
    void prepare(const dao::TableDef& t) override {
        no_ = fieldIndex(t, QStringLiteral("no"));
        ad_ = fieldIndex(t, QStringLiteral("ad"));
        puan_ = fieldIndex(t, QStringLiteral("puan"));
    }
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int booklet) override {
        const qsizetype q = sheet.E_CevSos.indexOf(QLatin1Char('Q'));
        if (q >= 0) return KeyErrorPlace{booklet, QStringLiteral("Deneme"), static_cast<int>(q + 1), QStringLiteral("Q")};
        count_ = sheet.E_CevSos.count(QLatin1Char('A'));
        return std::nullopt;
    }
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& r) override {
        r.set(no_, number);
        r.set(ad_, sheet.E_Adi);
        r.set(puan_, r.value(puan_).toDouble() + count_);
    }
    std::vector<RankPass> rankPlan() const override { return {{QStringLiteral("puan"), QStringLiteral("sira"), {}}}; }

private:
    int no_ = 0, ad_ = 0, puan_ = 0;
    qsizetype count_ = 0;
};

// Writes into "ek" how far each record's puan lies above the table's mean; with `refuses`, it then
// refuses the table.
class AboveMean : public StatisticsPass {
public:
    bool refuses = false;
    long steps(long records) const override { return 2 * records; }
    bool run(dao::Recordset& t, const std::function<void(long)>& advance) override {
        double sum = 0;
        long n = 0;
        for (t.moveFirst(); !t.eof(); t.moveNext(), ++n) {
            advance(1);
            sum += t.number(QStringLiteral("puan"));
        }
        for (t.moveFirst(); !t.eof(); t.moveNext()) {
            advance(1);
            t.edit();
            t.setValue(QStringLiteral("ek"), t.number(QStringLiteral("puan")) - sum / n);
            t.update();
        }
        return !refuses;
    }
};

// The same pass over one field: the run makes it in the walk that reads the rank keys.
class AboveMeanOfOneField : public FieldStatistics {
public:
    AboveMeanOfOneField() : FieldStatistics(QStringLiteral("puan"), QStringLiteral("ek")) {}
    bool refuses = false;
    std::optional<std::vector<QVariant>> outputs(const std::vector<QVariant>& inputs) const override {
        if (refuses) return std::nullopt;
        double sum = 0;
        for (const QVariant& v : inputs) sum += v.toDouble();
        std::vector<QVariant> out;
        for (const QVariant& v : inputs) out.emplace_back(v.toDouble() - sum / static_cast<double>(inputs.size()));
        return out;
    }
};

// Ranks "ek" as well, the field the statistics pass writes.
class RankingAboveMean : public CountingScorer {
public:
    std::vector<RankPass> rankPlan() const override {
        return {{QStringLiteral("puan"), QStringLiteral("sira"), {}}, {QStringLiteral("ek"), QStringLiteral("eksira"), {}}};
    }
};

class Frame : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        db.createTable({QStringLiteral("deneme"),
                        {{QStringLiteral("no"), dao::FieldType::Text, 11},
                         {QStringLiteral("ad"), dao::FieldType::Text, 10},
                         {QStringLiteral("puan"), dao::FieldType::Single, 0},
                         {QStringLiteral("sira"), dao::FieldType::Single, 0},
                         {QStringLiteral("ek"), dao::FieldType::Single, 0}},
                        {{QStringLiteral("Numara"), {QStringLiteral("no")}}, {QStringLiteral("puan"), {QStringLiteral("puan")}}}});
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (const auto& [no, puan] : std::vector<std::pair<QString, double>>{{"1", 1}, {"2", 2}, {"3", 3}}) {
            rs.addNew();
            rs.setValue(QStringLiteral("no"), no);
            rs.setValue(QStringLiteral("ad"), QStringLiteral("ESKİ ") + no);
            rs.setValue(QStringLiteral("puan"), puan);
            rs.update();
        }
        table = db.openTable(QStringLiteral("deneme"));
    }

    static ReadSheet sheet(const QString& no, const QString& answers, const QString& booklet = QStringLiteral("A")) {
        ReadSheet s;
        s.E_GrNO = no;
        s.E_Adi = QStringLiteral("YENİ ") + no;
        s.E_CevSos = answers;
        s.E_Kit = booklet;
        return s;
    }

    // no -> (ad, puan, sira, ek) of every record.
    std::map<QString, std::tuple<QString, double, double, double>> records() {
        std::map<QString, std::tuple<QString, double, double, double>> out;
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out[rs.text(QStringLiteral("no"))] = {rs.text(QStringLiteral("ad")), rs.number(QStringLiteral("puan")),
                                                 rs.number(QStringLiteral("sira")), rs.number(QStringLiteral("ek"))};
        return out;
    }

    dao::Database db;
    dao::Recordset table;
    CountingScorer scorer;
};

TEST_F(Frame, FoundRecordsAreFilledInAskingAgainForANumberThatIsNotThere) {
    std::vector<QString> asked;
    FindRecords find{QStringLiteral("Numara"), [&](const ReadSheet& s, const QString& notFound) {
                         asked.push_back(s.E_Adi + QLatin1Char('|') + notFound);
                         // The first unknown number is mended as "3" after one more miss; the second
                         // is given up.
                         if (notFound == QStringLiteral("9")) return QStringLiteral("7");
                         if (notFound == QStringLiteral("7")) return QStringLiteral("3");
                         return QString();
                     }};
    AboveMean statistics;
    long steps = 0;
    std::vector<RunObserver::Phase> phases;
    const std::vector<ReadSheet> sheets = {sheet(QStringLiteral("2"), QStringLiteral("AAAA")),
                                           sheet(QStringLiteral("9"), QStringLiteral("AA")),
                                           sheet(QStringLiteral("8"), QStringLiteral("AAAAAAAA"))};
    const RunOutcome r = runEvaluation({db, table, sheets, scorer, find, &statistics,
                                        {[&](RunObserver::Phase p, long) { phases.push_back(p); },
                                         [&](long n) { steps += n; }}});
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("YENİ 9|9"), QStringLiteral("YENİ 9|7"),
                                           QStringLiteral("YENİ 8|8")}));
    // 1: untouched; 2: 2 + 4; 3: 3 + 2 under the number typed. The mean is 4; ranks over all three.
    const auto got = records();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.at("1"), std::make_tuple(QStringLiteral("ESKİ 1"), 1.0, 3.0, -3.0));
    EXPECT_EQ(std::get<1>(got.at("2")), 6);
    EXPECT_EQ(std::get<2>(got.at("2")), 1);
    EXPECT_EQ(got.at("3"), std::make_tuple(QStringLiteral("YENİ 9"), 5.0, 2.0, 1.0));
    EXPECT_EQ(phases, (std::vector<RunObserver::Phase>{RunObserver::Sheets, RunObserver::Statistics,
                                                       RunObserver::Ranks}));
    EXPECT_EQ(steps, 3 + 2 * 3 + 3);
    EXPECT_TRUE(table.isOpen());
}

TEST_F(Frame, AnyStopLeavesTheTableAsItWasWhateverThePolicy) {
    const auto before = records();
    AboveMean refusing;
    refusing.refuses = true;
    struct Case {
        const char* what;
        RecordPolicy policy;
        std::vector<ReadSheet> sheets;
        Outcome outcome;
        long sheetIndex;
        StatisticsPass* statistics = nullptr;
    } cases[] = {
        {"key error after a found record", FindRecords{QStringLiteral("Numara"), {}},
         {sheet("1", "AAA"), sheet("2", "AQ")}, Outcome::KeyError, 1},
        {"key error after added records", AddRecords{}, {sheet("5", "A"), sheet("6", "A"), sheet("7", "Q")},
         Outcome::KeyError, 2},
        {"a record the table refuses", AddRecords{}, {sheet("5", "A"), sheet("123456789012", "A")},
         Outcome::DatabaseError, -1},
        {"booklets without key", AddRecords{}, {sheet("5", "A", "F"), sheet("6", "A"), sheet("7", "A", "a1")},
         Outcome::BadBooklet, 0},
        {"a statistics pass that refuses the finished table", FindRecords{QStringLiteral("Numara"), {}},
         {sheet("1", "AAA"), sheet("2", "A")}, Outcome::Refused, -1, &refusing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunOutcome r = runEvaluation({db, table, c.sheets, scorer, c.policy, c.statistics});
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.records, 0);
        if (c.outcome != Outcome::DatabaseError) {
            EXPECT_EQ(r.sheetIndex, c.sheetIndex);
        }
        EXPECT_EQ(records(), before);
        EXPECT_TRUE(table.isOpen());
    }
    const RunOutcome refused = runEvaluation(
        {db, table, {sheet("5", "A", "F"), sheet("6", "A"), sheet("7", "A", "a1")}, scorer, AddRecords{}});
    EXPECT_EQ(refused.refusedSheets, (std::vector<long>{0, 2}));
    const RunOutcome keyError = runEvaluation({db, table, {sheet("7", "AAQ", "C")}, scorer, AddRecords{}});
    EXPECT_EQ(keyError.keyError.booklet, 2);
    EXPECT_EQ(keyError.keyError.question, 3);
}

TEST_F(Frame, AStatisticsPassOverOneFieldIsMadeWithTheRanksAndTheirTiesFromItsValues) {
    db.appendField(QStringLiteral("deneme"), {QStringLiteral("eksira"), dao::FieldType::Single, 0});
    db.createIndex(QStringLiteral("deneme"), {QStringLiteral("ek"), {QStringLiteral("ek")}});
    table = db.openTable(QStringLiteral("deneme"));
    auto ekRanks = [&] {
        std::map<QString, double> out;
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out[rs.text(QStringLiteral("no"))] = rs.number(QStringLiteral("eksira"));
        return out;
    };
    RankingAboveMean ranking;
    const std::vector<ReadSheet> sheets = {sheet(QStringLiteral("1"), QStringLiteral("AA"))};

    AboveMeanOfOneField refusing;
    refusing.refuses = true;
    const auto before = records();
    const RunOutcome refused = runEvaluation({db, table, sheets, ranking, FindRecords{QStringLiteral("Numara"), {}}, &refusing});
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(records(), before);

    AboveMeanOfOneField statistics;
    long steps = 0;
    std::vector<RunObserver::Phase> phases;
    const RunOutcome r = runEvaluation({db, table, sheets, ranking, FindRecords{QStringLiteral("Numara"), {}}, &statistics,
                                        {[&](RunObserver::Phase p, long) { phases.push_back(p); },
                                         [&](long n) { steps += n; }}});
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    // puan 3, 2, 3: the mean is 8/3. Of the two equal scores the later record ranks first, in puan
    // as in ek.
    const auto got = records();
    const double third = static_cast<float>(3 - 8.0 / 3);
    EXPECT_EQ(got.at("1"), std::make_tuple(QStringLiteral("YENİ 1"), 3.0, 2.0, third));
    EXPECT_EQ(got.at("2"), std::make_tuple(QStringLiteral("ESKİ 2"), 2.0, 3.0, double(static_cast<float>(2 - 8.0 / 3))));
    EXPECT_EQ(got.at("3"), std::make_tuple(QStringLiteral("ESKİ 3"), 3.0, 1.0, third));
    EXPECT_EQ(ekRanks(), (std::map<QString, double>{{"1", 2}, {"2", 3}, {"3", 1}}));
    EXPECT_EQ(phases, (std::vector<RunObserver::Phase>{RunObserver::Sheets, RunObserver::Statistics,
                                                       RunObserver::Ranks}));
    EXPECT_EQ(steps, 1 + 2 * 3 + 2 * 3);
}

// The order in which a statistics pass is given the records: a sum in single precision depends on it.
class OrderOfOneField : public FieldStatistics {
public:
    OrderOfOneField() : FieldStatistics(QStringLiteral("puan"), QStringLiteral("ek")) {}
    mutable std::vector<double> seen;
    std::optional<std::vector<QVariant>> outputs(const std::vector<QVariant>& inputs) const override {
        for (const QVariant& v : inputs) seen.push_back(v.toDouble());
        return std::vector<QVariant>(inputs.size(), QVariant(0.0));
    }
};

class OrderOfTheWalk : public StatisticsPass {
public:
    std::vector<double> seen;
    long steps(long records) const override { return records; }
    bool run(dao::Recordset& t, const std::function<void(long)>& advance) override {
        for (t.moveFirst(); !t.eof(); t.moveNext()) {
            advance(1);
            seen.push_back(t.number(QStringLiteral("puan")));
        }
        return true;
    }
};

// A run that finds the candidates by number hands them to its statistics in the order of that index,
// whichever way the pass is made; ranks of equal scores still follow the order the records were added.
TEST_F(Frame, AStatisticsPassSeesTheRecordsInTheOrderTheRunFoundThemBy) {
    // Added in the order 1, 2, 3, 0: "0" comes first by number, and its 3 ties with that of "3",
    // added before it.
    auto refill = [&] {
        db.deleteAllRecords(QStringLiteral("deneme"));
        dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
        for (const auto& [no, puan] : std::vector<std::pair<QString, double>>{{"1", 1}, {"2", 2}, {"3", 3}, {"0", 3}}) {
            rs.addNew();
            rs.setValue(QStringLiteral("no"), no);
            rs.setValue(QStringLiteral("puan"), puan);
            rs.update();
        }
        table = db.openTable(QStringLiteral("deneme"));
    };
    OrderOfOneField alongside;
    OrderOfTheWalk walked;
    struct Case {
        const char* what;
        StatisticsPass* statistics;
        const std::vector<double>& seen;
    } cases[] = {
        {"a pass over one field, made with the ranks", &alongside, alongside.seen},
        {"a pass that walks the table", &walked, walked.seen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refill();
        const RunOutcome r = runEvaluation(
            {db, table, {sheet(QStringLiteral("2"), QStringLiteral("AAA"))}, scorer, FindRecords{QStringLiteral("Numara"), {}}, c.statistics});
        ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
        EXPECT_EQ(c.seen, (std::vector<double>{3, 1, 5, 3})) << "0, 1, 2, 3 by number";
        const auto got = records();
        EXPECT_EQ(std::get<2>(got.at("2")), 1);
        EXPECT_EQ(std::get<2>(got.at("0")), 2) << "the later of the two 3s ranks first";
        EXPECT_EQ(std::get<2>(got.at("3")), 3);
        EXPECT_EQ(std::get<2>(got.at("1")), 4);
    }

    // Numbers that are not digits alone: the order of the index, letters after digits and without
    // regard to case, is worked out the same way as the index walks it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.deleteAllRecords(QStringLiteral("deneme"));
        {
            dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
            for (const auto& [no, puan] : std::vector<std::pair<QString, double>>{{"b", 1}, {"A", 2}, {"10", 3}, {"9", 4}}) {
                rs.addNew();
                rs.setValue(QStringLiteral("no"), no);
                rs.setValue(QStringLiteral("puan"), puan);
                rs.update();
            }
        }
        table = db.openTable(QStringLiteral("deneme"));
        alongside.seen.clear();
        walked.seen.clear();
        const RunOutcome r = runEvaluation(
            {db, table, {sheet(QStringLiteral("9"), QStringLiteral("A"))}, scorer, FindRecords{QStringLiteral("Numara"), {}}, c.statistics});
        ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
        EXPECT_EQ(c.seen, (std::vector<double>{3, 5, 2, 1})) << "10, 9, A, b";
    }

    // A run that adds the records gives them in the order they were added.
    alongside.seen.clear();
    const RunOutcome added = runEvaluation({db, table,
                                            {sheet(QStringLiteral("9"), QStringLiteral("AA")), sheet(QStringLiteral("8"), QStringLiteral("A"))},
                                            scorer, AddRecords{}, &alongside});
    ASSERT_EQ(added.outcome, Outcome::Done) << added.error.toStdString();
    EXPECT_EQ(alongside.seen, (std::vector<double>{2, 1}));
}

// Writes the candidate's number, a name, a group (a number, or a letter for every third candidate)
// and the count of "A"s as the score; ranks by the plan it is given.
class PlanScorer : public Scorer {
public:
    explicit PlanScorer(std::vector<RankPass> plan) : plan_(std::move(plan)) {}
    void prepare(const dao::TableDef& t) override {
        no_ = fieldIndex(t, QStringLiteral("no"));
        ad_ = fieldIndex(t, QStringLiteral("ad"));
        grup_ = fieldIndex(t, QStringLiteral("grup"));
        puan_ = fieldIndex(t, QStringLiteral("puan"));
    }
    std::optional<KeyErrorPlace> judge(const ReadSheet& sheet, int) override {
        count_ = sheet.E_CevSos.count(QLatin1Char('A'));
        return std::nullopt;
    }
    void write(const ReadSheet& sheet, const QString& number, ResultRecord& r) override {
        const int n = number.toInt();
        r.set(no_, number);
        r.set(ad_, sheet.E_Adi);
        r.set(grup_, n % 3 == 0 ? QStringLiteral("B") : QString::number(n % 3));
        r.set(puan_, static_cast<double>(count_));
    }
    std::vector<RankPass> rankPlan() const override { return plan_; }

private:
    std::vector<RankPass> plan_;
    int no_ = 0, ad_ = 0, grup_ = 0, puan_ = 0;
    qsizetype count_ = 0;
};

// The table of a run over several rank plans: a group, two more rank fields and an index of each
// kind a pass may walk.
void addRankPlanFields(dao::Database& db) {
    const QString t = QStringLiteral("deneme");
    db.appendField(t, {QStringLiteral("grup"), dao::FieldType::Text, 5});
    db.appendField(t, {QStringLiteral("gsira"), dao::FieldType::Single, 0});
    db.appendField(t, {QStringLiteral("sira2"), dao::FieldType::Single, 0});
    db.createIndex(t, {QStringLiteral("ad"), {QStringLiteral("ad")}});
    db.createIndex(t, {QStringLiteral("GrupSira"), {QStringLiteral("grup"), QStringLiteral("sira")}});
    db.createIndex(t, {QStringLiteral("sira"), {QStringLiteral("sira")}});
    db.createIndex(t, {QStringLiteral("PuanNo"), {QStringLiteral("puan"), QStringLiteral("no")}});
}

// Candidates 1..15 with scores and names that tie and run in no order of their own.
void fillWithEarlierResults(dao::Database& db) {
    db.deleteAllRecords(QStringLiteral("deneme"));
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
}

// Twelve sheets in an order unrelated to their numbers, names or scores.
std::vector<ReadSheet> sheetsOfManyRanks() {
    std::vector<ReadSheet> out;
    for (int k = 0; k < 12; ++k) {
        ReadSheet s;
        const int n = (k * 5) % 12 + 1;
        s.E_GrNO = QString::number(n);
        s.E_Adi = QStringLiteral("ÇAĞ") + QChar(u'Z' - (k * 7) % 12);
        s.E_CevSos = QString(n % 4, QLatin1Char('A')) + QStringLiteral("BB");
        s.E_Kit = QStringLiteral("A");
        out.push_back(s);
    }
    return out;
}

// no -> (sira, gsira, sira2) of every record.
std::map<QString, std::tuple<double, double, double>> ranksOfManyPlans(dao::Database& db) {
    std::map<QString, std::tuple<double, double, double>> out;
    dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out[rs.text(QStringLiteral("no"))] = {rs.number(QStringLiteral("sira")), rs.number(QStringLiteral("gsira")),
                                             rs.number(QStringLiteral("sira2"))};
    return out;
}

// The ranks a run works out in memory, whichever passes of its plan it takes there, are the ranks a
// walk of every pass's index over the finished table gives: over the sheets alone (records added)
// and over the stored keys (records found by number).
TEST_F(Frame, EveryRankPlanGivesTheRanksOfWalkingEachPassOverTheFinishedTable) {
    addRankPlanFields(db);
    const RankPass top{QStringLiteral("puan"), QStringLiteral("sira"), {}};
    const RankPass inGroups{QStringLiteral("GrupSira"), QStringLiteral("gsira"), QStringLiteral("grup")};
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
            if (found) fillWithEarlierResults(db);
            else db.deleteAllRecords(QStringLiteral("deneme"));
            table = db.openTable(QStringLiteral("deneme"));
            PlanScorer planned(c.plan);
            const RecordPolicy policy = found ? RecordPolicy(FindRecords{QStringLiteral("Numara"), {}}) : AddRecords{};
            const RunOutcome r = runEvaluation({db, table, sheetsOfManyRanks(), planned, policy});
            ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
            const auto run = ranksOfManyPlans(db);

            dao::Recordset rs = db.openTable(QStringLiteral("deneme"));
            writeRanksByWalking(rs, c.plan);
            EXPECT_EQ(run, ranksOfManyPlans(db));
        }
    }
}

}  // namespace
