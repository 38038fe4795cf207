// The evaluation run with the second mode's scorer over read sheets, and the ranks it gives.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <map>

#include "db/ResultTables.h"
#include "core/StandardScores.h"
#include "evaluation/Ranking.h"
#include "evaluation/Zova2Scorer.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// Rounds a double to the precision of a Single field. A computed score has more digits than the
// stored one, so both sides go through this before they are compared; without it equal scores
// would seem to differ in their last digits.
float single(double v) { return static_cast<float>(v); }

// Builds a fresh scorer for each call and hands it to the shared run with its default way of
// adding records. The scorer is a local, so it lives just as long as the run. A failure comes back
// in the outcome, so callers must check that before they read the table.
RunOutcome evaluateZova2(dao::Database& db, dao::Recordset& result, const QString& examNo,
                         const Zova2Constants& constants, const Zova2Keys& keys, const std::vector<ReadSheet>& sheets,
                         const RunObserver& observer = {}) {
    Zova2Scorer scorer(examNo, constants, keys);
    return runEvaluation({db, result, sheets, scorer, AddRecords{}, nullptr, observer});
}

}  // namespace

// ---- On a result table ------------------------------------------------------------------------

class Zova2Run : public testing_support::InstallFolderTest {
protected:
    // Leaves an empty result table zo2T1, open in result, with constants for a five-question exam.
    // The table has to be made before the recordset can be opened on it.
    void SetUp() override {
        InstallFolderTest::SetUp();
        db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        db::CreateZova2ResultTable(db, QStringLiteral("zo2T1"));
        result = db.openTable(QStringLiteral("zo2T1"));
        // Four wrong answers take away one right one: 2 right and 2 wrong give 2 - 2/4 = 1.5.
        constants.dy = 4;
        // In order: Türkçe 2, Matematik 2, Geometri 1, then Tarih 2, Coğrafya 1, Vatandaşlık 2.
        // Each test so has 5 questions, and positions 6 to 75 of its strings belong to no subject.
        constants.counts = {2, 2, 1, 2, 1, 2};
        // A blank key position is a cancelled question. Every booklet starts out wholly cancelled,
        // and a test fills in only the keys it needs, with index 0 for booklet A up to 4 for E.
        for (int b = 0; b < 5; ++b) {
            keys.genelYetenek[b] = QString(75, QLatin1Char(' '));
            keys.genelKultur[b] = QString(75, QLatin1Char(' '));
        }
    }

    // Makes a sheet padded as the evaluation gets it: 19 characters for the name, 75 for each
    // answer string. leftJustified only pads here and doesn't cut, so a longer text would stay
    // longer. All sheets share one number and telephone, so the name alone tells the records
    // apart.
    static ReadSheet sheet(const QString& name, const QString& kit, const QString& sos, const QString& fen,
                           const QString& tur = QStringLiteral("A")) {
        ReadSheet s;
        s.E_Adi = name.leftJustified(19, QLatin1Char(' '));
        s.E_GrNO = QStringLiteral("11111111111");
        s.E_Kit = kit;
        s.E_CevSos = sos.leftJustified(75, QLatin1Char(' '));
        s.E_CevFen = fen.leftJustified(75, QLatin1Char(' '));
        s.E_Tur = tur;
        s.E_Tel = QStringLiteral("5551112233");
        return s;
    }

    // A record of the table found by name.
    bool seekName(const QString& name) {
        // Puts result on the record found, so that the checks after it read that record, and
        // leaves the E_Adi index selected. The name must be padded to 19 characters, exactly as
        // sheet() stores it, for the seek to match.
        result.setIndex(QStringLiteral("E_Adi"));
        result.seek(name.leftJustified(19, QLatin1Char(' ')));
        return !result.noMatch();
    }

    // The result table keeps its fields and indexes, whichever way a run ended.
    void expectLayoutKept() {
        // The ASSERT lines leave only this helper when they fail; the calling test goes on.
        const std::optional<dao::TableDef> now = db.tableDef(QStringLiteral("zo2T1"));
        ASSERT_TRUE(now.has_value());
        const dao::TableDef made = db::zova2ResultTableDef(QStringLiteral("zo2T1"));
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(now->fields.size(), made.fields.size());
        for (std::size_t i = 0; i < made.fields.size(); ++i) {
            EXPECT_EQ(now->fields[i].name.toLower(), made.fields[i].name.toLower()) << i;
            EXPECT_EQ(now->fields[i].type, made.fields[i].type) << i;
            EXPECT_EQ(now->fields[i].size, made.fields[i].size) << i;
        }
        // Fields are compared in their order, indexes are not: each becomes a text of its name and
        // fields, and both lists are sorted first. Lower case on both sides makes the spelling of
        // names irrelevant.
        QStringList indexes, expected;
        for (const dao::IndexDef& index : now->indexes) indexes << index.name.toLower() + ":" + index.fields.join(",").toLower();
        for (const dao::IndexDef& index : made.indexes) expected << index.name.toLower() + ":" + index.fields.join(",").toLower();
        indexes.sort();
        expected.sort();
        EXPECT_EQ(indexes, expected);
        // The caller's recordset must still be usable after the run, since the tests go on reading
        // through it.
        EXPECT_TRUE(result.isOpen());
    }

    // Members are destroyed in reverse order, so result goes before the database it was opened on.
    dao::Database db;
    dao::Recordset result;
    Zova2Constants constants;
    Zova2Keys keys;
};

TEST_F(Zova2Run, RecordHoldsCountsGradedStringsNetsScoresAndRanks) {
    // Genel Yetenek: Türkçe 1-2, Matematik 3-4, Geometri 5; positions 6.. lie in no range.
    keys.genelYetenek[1] = QStringLiteral("ABXG ").leftJustified(75, QLatin1Char('C'));
    // Genel Kültür: Tarih 1-2, Coğrafya 3, Vatandaşlık 4-5.
    keys.genelKultur[1] = QStringLiteral("ABCDE").leftJustified(75, QLatin1Char(' '));
    // Mehmet's booklet is a small "b". His figures come out only if it selects the same key as
    // "B", because the other four keys are blank and would cancel all his answers.
    const std::vector<ReadSheet> sheets = {
        // Türkçe A right, C wrong; Matematik X with a blank (right), B wrong on G (A or C);
        // Geometri cancelled; position 6 (key C) answered but outside every range.
        sheet(QStringLiteral("AYŞE"), QStringLiteral("B"), QStringLiteral("AC BDC"), QStringLiteral("ABCDA"),
              QStringLiteral("A")),
        sheet(QStringLiteral("MEHMET"), QStringLiteral("b"), QStringLiteral("AB CA"), QStringLiteral("  C"),
              QStringLiteral("B")),
    };
    const RunOutcome r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, sheets);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_EQ(result.recordCount(), 2);
    expectLayoutKept();

    ASSERT_TRUE(seekName(QStringLiteral("AYŞE")));
    EXPECT_EQ(result.text(QStringLiteral("s_no")), QStringLiteral("T1"));
    EXPECT_EQ(result.text(QStringLiteral("E_Grno")), QStringLiteral("11111111111"));
    EXPECT_EQ(result.text(QStringLiteral("E_Tel")), QStringLiteral("5551112233"));
    EXPECT_EQ(result.number(QStringLiteral("E_TURD")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_TURY")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_MATD")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_MATY")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_GEOD")), 0);
    EXPECT_EQ(result.number(QStringLiteral("E_GYD")), 2);
    EXPECT_EQ(result.number(QStringLiteral("E_GYY")), 2);
    // 1 right and 1 wrong: 1 - 1/4 = 0.75.
    EXPECT_EQ(result.number(QStringLiteral("E_TURN")), 0.75);
    // The test's net comes from its totals, 2 right and 2 wrong: 2 - 2/4 = 1.5.
    EXPECT_EQ(result.number(QStringLiteral("E_GYN")), 1.5);
    EXPECT_EQ(result.number(QStringLiteral("E_GYPUAN")), 1.5);
    // "A" right, "c" wrong, blank under X, "b" wrong, "d" cancelled; position 6 leaves nothing and the
    // blanks after it are unanswered.
    EXPECT_EQ(result.text(QStringLiteral("E_CevSos")), QStringLiteral("Ac bd") + QString(69, QLatin1Char(' ')));
    // Genel Kültür: A, B right (Tarih 2), C right (Coğrafya), D right, A wrong (Vatandaşlık 1/1).
    EXPECT_EQ(result.number(QStringLiteral("E_TARD")), 2);
    EXPECT_EQ(result.number(QStringLiteral("E_COGD")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_VATD")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_VATY")), 1);
    EXPECT_EQ(result.number(QStringLiteral("E_VATN")), 0.75);
    EXPECT_EQ(result.number(QStringLiteral("E_GKD")), 4);
    EXPECT_EQ(result.number(QStringLiteral("E_GKY")), 1);
    // 4 right and 1 wrong: 4 - 1/4 = 3.75.
    EXPECT_EQ(result.number(QStringLiteral("E_GKPUAN")), 3.75);
    EXPECT_EQ(result.text(QStringLiteral("E_CevFen")), QStringLiteral("ABCDa") + QString(70, QLatin1Char(' ')));
    // The arguments are the two nets checked above, the 5 questions of Genel Yetenek (2 + 2 + 1)
    // and the department. A change to the counts in SetUp must be carried over here.
    const auto ayse = core::zova2StandardScores(1.5, 3.75, 5, u"A");
    EXPECT_EQ(single(result.number(QStringLiteral("E_ZOPUAN1"))), single(ayse[0]));
    EXPECT_EQ(single(result.number(QStringLiteral("E_ZOPUAN3"))), single(ayse[2]));
    EXPECT_EQ(result.text(QStringLiteral("E_Tur")), QStringLiteral("A"));
    EXPECT_EQ(result.text(QStringLiteral("E_Kit")), QStringLiteral("B"));  // the booklet judged, for the card
    EXPECT_TRUE(result.isNull(QStringLiteral("tt")));
    // Mehmet has the higher Genel Yetenek net and the lower Genel Kültür net.
    EXPECT_EQ(result.number(QStringLiteral("der_GYE")), 2);
    EXPECT_EQ(result.number(QStringLiteral("der_GKU")), 1);

    ASSERT_TRUE(seekName(QStringLiteral("MEHMET")));
    EXPECT_EQ(result.number(QStringLiteral("E_GYD")), 4);  // A, B right; X at 3; C on G (A or C)
    // The blanks in his strings count as unanswered, not wrong, and the answer to the cancelled
    // fifth question counts as neither right nor wrong.
    EXPECT_EQ(result.number(QStringLiteral("E_GYY")), 0);
    EXPECT_EQ(result.text(QStringLiteral("E_CevSos")), QStringLiteral("AB Ca") + QString(70, QLatin1Char(' ')));
    EXPECT_EQ(result.number(QStringLiteral("E_GKD")), 1);
    EXPECT_EQ(result.number(QStringLiteral("der_GYE")), 1);
    EXPECT_EQ(result.number(QStringLiteral("der_GKU")), 2);
}

// Equal results don't share a rank. IKI has 11 right and comes first; the other three have 10 each
// and take 2, 3 and 4 from the last record added back to the first.
TEST_F(Zova2Run, TiesGetConsecutiveRanksTheLaterRecordFirst) {
    keys.genelYetenek[0] = QString(75, QLatin1Char('A'));
    keys.genelKultur[0] = QString(75, QLatin1Char('A'));
    constants.counts = {37, 34, 4, 37, 23, 15};
    const QString ten = QString(10, QLatin1Char('A'));
    const std::vector<ReadSheet> sheets = {
        sheet(QStringLiteral("BIR"), QStringLiteral("A"), ten, ten),
        sheet(QStringLiteral("IKI"), QStringLiteral("A"), ten + QStringLiteral("A"), ten),
        sheet(QStringLiteral("UC"), QStringLiteral("A"), ten, ten),
        sheet(QStringLiteral("DORT"), QStringLiteral("A"), ten, ten),
    };
    ASSERT_EQ(evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, sheets).outcome,
              Outcome::Done);
    // Listed by rank, not in the order of the sheets. Both ranks must agree because the sheets
    // differ only in Genel Yetenek: the Genel Kültür answers and the department are the same for
    // all.
    struct Expect {
        const char* name;
        double rank;
    } expected[] = {{"IKI", 1}, {"DORT", 2}, {"UC", 3}, {"BIR", 4}};
    for (const Expect& e : expected) {
        ASSERT_TRUE(seekName(QString::fromLatin1(e.name)));
        EXPECT_EQ(result.number(QStringLiteral("der_ZOV1")), e.rank) << e.name;
        EXPECT_EQ(result.number(QStringLiteral("der_GYE")), e.rank) << e.name;
    }
}

TEST_F(Zova2Run, ProgressCountsTwoRoundsOverTheSheetsAndOneStepPerRecordAndRankPass) {
    keys.genelYetenek[0] = QString(75, QLatin1Char('A'));
    std::vector<std::pair<RunObserver::Phase, long>> phases;
    long steps = 0;
    // Both callbacks write to locals of this test by reference. The first notes each phase with
    // its announced total, the second adds up the steps whatever their size.
    RunObserver observer{[&](RunObserver::Phase p, long total) { phases.emplace_back(p, total); },
                         [&](long n) { steps += n; }};
    // Three equal sheets are enough, as progress depends on their number and not on what they
    // hold.
    const std::vector<ReadSheet> sheets(3, sheet(QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("A"),
                                                 QString()));
    ASSERT_EQ(evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, sheets, observer).outcome,
              Outcome::Done);
    ASSERT_EQ(phases.size(), 2u);
    // The sheets are judged once for the ranks' keys, then stored with their ranks.
    EXPECT_EQ(phases[0], std::make_pair(RunObserver::Sheets, 6L));
    // Five ranks over three records: 5 * 3 = 15.
    EXPECT_EQ(phases[1], std::make_pair(RunObserver::Ranks, 15L));
    // The steps of both phases together must reach exactly the announced totals, 6 + 15 = 21, or a
    // progress bar would stop short or run over.
    EXPECT_EQ(steps, 6 + 5 * 3);
}

TEST_F(Zova2Run, StopsLeaveThePreviousResultsUntouched) {
    // Earlier results of the exam.
    keys.genelYetenek[0] = QString(75, QLatin1Char('A'));
    // This run stores the single record, ESKI with rank 1, that must survive the three failing
    // runs below.
    ASSERT_EQ(evaluateZova2(db, result, QStringLiteral("T1"), constants, keys,
                                  {sheet(QStringLiteral("ESKI"), QStringLiteral("A"), QStringLiteral("A"), QString())})
                  .outcome,
              Outcome::Done);
    ASSERT_EQ(result.recordCount(), 1);

    // Goes ahead of the faulty sheet in each run, so that the run has already met a sheet it could
    // store when it has to stop.
    const ReadSheet good = sheet(QStringLiteral("YENI"), QStringLiteral("A"), QStringLiteral("A"), QString());
    // A key letter without verdict at an answered position in the second sheet.
    Zova2Keys badKeys = keys;
    // The letter matters only where a sheet answers it: the second sheet uses booklet B and has
    // "C" at position 1, right on the "P".
    badKeys.genelYetenek[1] = QStringLiteral("P").leftJustified(75, QLatin1Char('A'));
    RunOutcome r = evaluateZova2(db, result, QStringLiteral("T1"), constants, badKeys,
                                           {good, sheet(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C"), QString())});
    EXPECT_EQ(r.outcome, Outcome::KeyError);
    // Sheets are numbered from 0, so 1 is the second sheet.
    EXPECT_EQ(r.sheetIndex, 1);

    // A booklet letter that names no key, after good sheets.
    r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys,
                            {good, good, sheet(QStringLiteral("Z"), QStringLiteral("Q"), QStringLiteral("A"), QString())});
    EXPECT_EQ(r.outcome, Outcome::BadBooklet);
    EXPECT_EQ(r.sheetIndex, 2);

    // A record that the table refuses (a telephone longer than its field).
    ReadSheet tooLong = good;
    tooLong.E_Tel = QStringLiteral("55511122334455");
    // Both sheets can be judged, so this failure comes from storing and not from scoring. Whatever
    // the run did with the first sheet must be undone as well.
    r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, {good, tooLong});
    EXPECT_EQ(r.outcome, Outcome::DatabaseError);

    expectLayoutKept();
    // Reads through a newly opened recordset, so the check doesn't depend on where the runs left
    // result.
    dao::Recordset check = db.openTable(QStringLiteral("zo2T1"));
    // The count must hold before moveFirst, which needs a record to stand on.
    ASSERT_EQ(check.recordCount(), 1);
    check.moveFirst();
    EXPECT_EQ(check.text(QStringLiteral("E_Adi")).trimmed(), QStringLiteral("ESKI"));
    EXPECT_EQ(check.number(QStringLiteral("der_ZOV1")), 1);
}

// The schema of a table and its indexes as the file stores it, and where the table stands among
// the others: what a run must leave exactly as it found it.
std::vector<std::string> storedSchema(dao::Database& db, const char* table) {
    // Each row becomes one text with "|" after every column, so two snapshots can be compared as
    // plain lists.
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    // tbl_name is the owning table for a table and for its indexes alike, so one query finds them
    // all. Were the statement not prepared, the loop would end at once and the list stay empty;
    // the caller's check on the number of rows catches that.
    sqlite3_prepare_v2(db.handle(),
                       "SELECT rowid, type, name, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE "
                       "ORDER BY rowid",
                       -1, &s, nullptr);
    // SQLITE_STATIC makes SQLite use the caller's text without a copy, so it must stay valid until
    // the statement is finalized.
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The table's own place counts; its indexes count by their order alone, since the run builds
        // them anew over the finished records.
        const bool isTable = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == "table";
        std::string row;
        // Column 0 is the rowid. A table's row includes it, an index's row starts at the type, so
        // an index may get a new rowid as long as the order stays.
        for (int c = isTable ? 0 : 1; c < 4; ++c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            row += (t ? reinterpret_cast<const char*>(t) : "NULL") + std::string("|");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
}

TEST_F(Zova2Run, AnUpgradedOlderTableWithFieldsOfItsOwnKeepsItsExactLayout) {
    // The layout of an older program: no telephone field and no index on der_ZOV3; then upgraded,
    // and given a field and an index that this program never makes.
    result.close();
    db.deleteTable(QStringLiteral("zo2T1"));
    dao::TableDef older = db::zova2ResultTableDef(QStringLiteral("zo2T1"));
    // Both entries are taken out of the definition before the table is made, so the table really
    // lacks them and the upgrade has something to add.
    std::erase_if(older.fields, [](const dao::FieldDef& f) { return f.name == QStringLiteral("E_Tel"); });
    std::erase_if(older.indexes, [](const dao::IndexDef& i) { return i.name == QStringLiteral("der_ZOV3"); });
    db.createTable(older);
    // A table made after zo2T1. If a run dropped zo2T1 and made it again, it would land behind
    // this one and the comparison of table order would fail.
    db.createTable({QStringLiteral("sonraki"), {{QStringLiteral("a"), dao::FieldType::Long, 0}}, {}});
    db::UpgradeZova2ResultTable(db, QStringLiteral("zo2T1"));
    db.appendField(QStringLiteral("zo2T1"), {QStringLiteral("Notlar"), dao::FieldType::Memo, 0});
    // Plain SQL gives the table a column and a mixed unique index that don't come from the
    // program's own table definition.
    ASSERT_EQ(sqlite3_exec(db.handle(), "ALTER TABLE zo2T1 ADD COLUMN Okul REAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both sheets below carry the same E_Grno. They still fit this unique index because the run
    // leaves Okul Null, and SQLite treats Nulls in a unique index as different from each other.
    ASSERT_EQ(sqlite3_exec(db.handle(), "CREATE UNIQUE INDEX okul_sirasi ON zo2T1 (Okul, E_Grno)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Closing and opening again makes the snapshot show what the file holds, not what an open
    // connection remembers.
    db.close();
    db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    const std::string tables = db.tableNames().join(QLatin1Char(',')).toStdString();
    const std::vector<std::string> before = storedSchema(db, "zo2T1");
    // Guards the comparisons below: two empty lists would be equal and prove nothing.
    ASSERT_GE(before.size(), 13u);
    result = db.openTable(QStringLiteral("zo2T1"));

    constants.counts = {37, 34, 4, 37, 23, 15};
    keys.genelYetenek[0] = QString(75, QLatin1Char('A'));
    RunOutcome r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys,
                                           {sheet(QStringLiteral("BIR"), QStringLiteral("A"), QStringLiteral("AA"), QString()),
                                            sheet(QStringLiteral("IKI"), QStringLiteral("A"), QStringLiteral("A"), QString())});
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_EQ(storedSchema(db, "zo2T1"), before);
    EXPECT_EQ(db.tableNames().join(QLatin1Char(',')).toStdString(), tables);
    ASSERT_TRUE(seekName(QStringLiteral("IKI")));
    // IKI has 1 right against 2 for BIR. The rank is read from the very field whose index the
    // older layout lacked.
    EXPECT_EQ(result.number(QStringLiteral("der_ZOV3")), 2);
    EXPECT_EQ(result.text(QStringLiteral("E_Tel")), QStringLiteral("5551112233"));

    // A stop keeps the layout as well.
    keys.genelYetenek[0] = QStringLiteral("P").leftJustified(75, QLatin1Char('A'));
    r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys,
                            {sheet(QStringLiteral("UC"), QStringLiteral("A"), QStringLiteral("A"), QString())});
    EXPECT_EQ(r.outcome, Outcome::KeyError);
    EXPECT_EQ(storedSchema(db, "zo2T1"), before);
    EXPECT_EQ(db.tableNames().join(QLatin1Char(',')).toStdString(), tables);
    // The two records of the successful run are still there, and UC was not added.
    EXPECT_EQ(result.recordCount(), 2);
}

TEST_F(Zova2Run, AResultTableThatIsNotOpenIsAFailureNotACrash) {
    dao::Recordset closed;
    // The run must report the closed recordset through its outcome, without throwing or ending the
    // process.
    const RunOutcome r = evaluateZova2(db, closed, QStringLiteral("T1"), constants, keys,
                                                 {sheet(QStringLiteral("A"), QStringLiteral("A"), QString(), QString())});
    EXPECT_EQ(r.outcome, Outcome::DatabaseError);
}

TEST_F(Zova2Run, AnEmptyBookletKeyCancelsTheWholeTest) {
    keys.genelYetenek[2] = QString(75, QLatin1Char('A'));
    const std::vector<ReadSheet> sheets = {
        sheet(QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("AB"), QStringLiteral("Ab D"))};
    ASSERT_EQ(evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, sheets).outcome,
              Outcome::Done);
    result.moveFirst();
    // The answers become small letters although positions 1, 2 and 4 lie inside subjects, and the
    // one given as a small "b" stays as it is. The blank between them remains.
    EXPECT_EQ(result.text(QStringLiteral("E_CevFen")), QStringLiteral("ab d") + QString(71, QLatin1Char(' ')));
    EXPECT_EQ(result.number(QStringLiteral("E_GKD")), 0);
    EXPECT_EQ(result.number(QStringLiteral("E_GKN")), 0);
    // Only the Genel Kültür key is blank for this booklet: "A" is right and "B" wrong on the key
    // of A's, so the other test is judged as usual.
    EXPECT_EQ(result.number(QStringLiteral("E_GYD")), 1);
}

TEST_F(Zova2Run, AnEmptyTableOfSheetsLeavesAnEmptyResultTable) {
    // Puts one record in the table, so that the second run has something to remove.
    ASSERT_EQ(evaluateZova2(db, result, QStringLiteral("T1"), constants, keys,
                                  {sheet(QStringLiteral("A"), QStringLiteral("A"), QString(), QString())})
                  .outcome,
              Outcome::Done);
    // No sheets is a valid input, not an error, and the new result, empty as it is, replaces the
    // old one.
    const RunOutcome r = evaluateZova2(db, result, QStringLiteral("T1"), constants, keys, {});
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(result.recordCount(), 0);
}

TEST_F(Zova2Run, RankWalkOfAMissingIndexKeepsTheOrderItHad) {
    dao::Recordset rs = db.openTable(QStringLiteral("zo2T1"));
    for (double v : {3.0, 1.0, 2.0}) {
        rs.addNew();
        rs.setValue(QStringLiteral("E_GYPUAN"), v);
        rs.update();
    }
    const RankPass passes[] = {{QStringLiteral("E_GYPUAN"), QStringLiteral("der_GYE"), {}},
                               {QStringLiteral("nosuchindex"), QStringLiteral("der_GKU"), {}}};
    // The result is the number of records, 3, and not the 6 writes of both passes.
    EXPECT_EQ(writeRanksByWalking(rs, passes), 3);
    // With no index selected the records come in the order they were added, which is the order of
    // the expected pairs.
    rs.setIndex(QString());
    std::vector<std::pair<double, double>> got;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        got.emplace_back(rs.number(QStringLiteral("der_GYE")), rs.number(QStringLiteral("der_GKU")));
    // By value 3, 1, 2 -> ranks 1, 3, 2; the second walk stays on E_GYPUAN's order.
    EXPECT_EQ(got, (std::vector<std::pair<double, double>>{{1, 1}, {3, 3}, {2, 2}}));
}

// The ranks of one backward index walk per pass, each stored before the next pass: the rule every
// other way of ranking must give exactly.
std::vector<double> ranksOfOneWalk(dao::Recordset& rs, const QString& index) {
    // The walk meets the records from the highest value down, while the map hands them back by
    // bookmark. The ranks so come out in the order the records were added, whatever the index, and
    // position i belongs to record i.
    std::map<dao::Bookmark, double> byRecord;
    rs.setIndex(index);
    double rank = 1;
    for (rs.moveLast(); !rs.bof(); rs.movePrevious()) byRecord[rs.bookmark()] = rank++;
    std::vector<double> out;
    for (const auto& [bookmark, r] : byRecord) out.push_back(r);
    return out;
}

TEST_F(Zova2Run, RanksInMemoryAndByWalkingEqualTheBackwardWalkOfEachIndex) {
    // Values with many ties, in an order unrelated to the values, Nulls and Single rounding among
    // them: 70.1 and 70.1000001 are one value in a Single field.
    dao::Recordset rs = db.openTable(QStringLiteral("zo2T1"));
    const QString fields[] = {QStringLiteral("E_GYPUAN"), QStringLiteral("E_GKPUAN"), QStringLiteral("E_ZOPUAN1")};
    // One list of keys per field, filled beside the table with the same values; these keys hide
    // the fixture's member of the same name.
    std::array<std::vector<RankKey>, 3> keys;
    // The first field takes only the values 0 to 4, each 12 times. The second is Null in 7 records
    // (4, 13, 22 and so on to 58). The third has three distinct values once rounded to Single.
    for (int i = 0; i < 60; ++i) {
        const std::array<QVariant, 3> values = {
            QVariant((i * 7) % 5), i % 9 == 4 ? QVariant() : QVariant((i * 11) % 13 / 2.0),
            QVariant(70.0 + (i % 3) * 0.1 + (i % 2) * 1e-7)};
        rs.addNew();
        for (int f = 0; f < 3; ++f) {
            rs.setValue(fields[f], values[f]);
            // The cast repeats the rounding of the Single field. Without it 70.1 and 70.1000001
            // would be two values in memory but a tie in the table, and the ranks would differ.
            keys[f].push_back(values[f].isNull() ? RankKey{} : RankKey{false, static_cast<float>(values[f].toDouble())});
        }
        rs.update();
    }
    const std::vector<RankPass> passes = {{fields[0], QStringLiteral("der_GYE"), {}},
                                          {fields[1], QStringLiteral("der_GKU"), {}},
                                          {fields[2], QStringLiteral("der_ZOV1"), {}}};
    long steps = 0;
    EXPECT_EQ(writeRanksByWalking(rs, passes, [&](long n) { steps += n; }), 60);
    // Every pass reports a step for each record, while the return value above counts the records
    // once.
    EXPECT_EQ(steps, 3 * 60);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(fields[f].toStdString());
        const std::vector<double> walked = ranksOfOneWalk(rs, fields[f]);
        const std::vector<long> inMemory = ranksFromTheTop(keys[f]);
        std::vector<double> stored;
        // The reference walk has just left its index selected; it must be cleared so that the
        // stored ranks are read in the order of adding, like the other two lists.
        rs.setIndex(QString());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) stored.push_back(rs.number(passes[f].rankField));
        EXPECT_EQ(stored, walked);
        // The ranks in memory are whole numbers of type long and are turned into doubles only for
        // this comparison.
        EXPECT_EQ(std::vector<double>(inMemory.begin(), inMemory.end()), walked);
    }
    // The later of two equal values ranks first.
    const std::vector<double> gy = ranksOfOneWalk(rs, fields[0]);
    // 57 * 7 = 399 leaves 4 when divided by 5, the highest value; records 58 and 59 give 1 and 3.
    // Record 52 gives 364, again 4, and so comes second.
    EXPECT_EQ(gy[57], 1) << "the last record added with the highest value";
    EXPECT_EQ(gy[52], 2);
}

TEST_F(Zova2Run, RanksWithinGroupsRestartWhereTheGroupNumberChanges) {
    // Groups by number: "01" and "1" are one group; within a group the order of the index.
    db.createTable({QStringLiteral("grupsirasi"),
                    {{QStringLiteral("grup"), dao::FieldType::Text, 3},
                     {QStringLiteral("sira"), dao::FieldType::Single, 0},
                     {QStringLiteral("gsira"), dao::FieldType::Single, 0}},
                    {{QStringLiteral("GrupSira"), {QStringLiteral("grup"), QStringLiteral("sira")}}}});
    dao::Recordset rs = db.openTable(QStringLiteral("grupsirasi"));
    // Added out of order on purpose, so that ranks by order of adding could not pass for ranks by
    // index.
    const std::pair<const char*, double> records[] = {{"2", 1}, {"1", 4}, {"01", 2}, {"2", 3}, {"3", 5}, {"1", 6}};
    for (const auto& [group, order] : records) {
        rs.addNew();
        rs.setValue(QStringLiteral("grup"), QString::fromLatin1(group));
        rs.setValue(QStringLiteral("sira"), order);
        rs.update();
    }
    // The third entry names the group field, which the other tests leave empty. With it the ranks
    // run up the index from the lowest value, not down from the highest.
    const RankPass pass{QStringLiteral("GrupSira"), QStringLiteral("gsira"), QStringLiteral("grup")};
    EXPECT_EQ(writeRanksByWalking(rs, std::span<const RankPass>(&pass, 1)), 6);
    rs.setIndex(QString());
    std::vector<double> got;
    // In the order of adding, the records of group 1 stand at places 2, 3 and 6 and get 2, 1 and
    // 3. If the groups were compared as text, "1"/4 would start again at 1.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) got.push_back(rs.number(QStringLiteral("gsira")));
    // Index order: "01"/2, "1"/4, "1"/6 (group 1), "2"/1, "2"/3 (group 2), "3"/5.
    EXPECT_EQ(got, (std::vector<double>{1, 2, 1, 2, 1, 3}));
}

TEST(Zova2Constants, LookUpRefusesEmptyValues) {
    // Covered on the database in the window's tests; here the rounding of the counts.
    Zova2Constants c;
    c.counts = {37, 34, 4, 37.5, 22.5, 15};
    // Whole counts pass through unchanged.
    EXPECT_EQ(c.genelYetenekCounts(), (std::array<int, 3>{37, 34, 4}));
    // Halves go to the even neighbour: 37.5 becomes 38 but 22.5 becomes 22. Rounding halves up
    // would give 23 and a sum of 76 in place of 75.
    EXPECT_EQ(c.genelKulturCounts(), (std::array<int, 3>{38, 22, 15}));
    EXPECT_EQ(c.questionTotal(), 75);
}
