// Deleting an exam: what each mode deletes, the refusal of the current exam, the exact text, and
// a typed text that can reach nothing but the exam's own result table.
#include "core/Modes.h"
#include "db/Catalogue.h"
#include "db/ExamDeletion.h"
#include "db/Files.h"
#include "db/ResultTables.h"
#include "support/ExamRecords.h"
#include "support/InstallFolder.h"

#include <sqlite3.h>


namespace {

using core::Mode;
using Outcome = db::ExamDeletionResult::Outcome;

class DeletionTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(QLatin1String(db::kSinavDb));
        zoz = dao::Database::open(QLatin1String(db::kZozDb));
        sabit = sinav.openTable(QStringLiteral("sabit"));
        cevap = sinav.openTable(QStringLiteral("Cevap"));
        sabit2 = sinav.openTable(QStringLiteral("sabit2"));
        cevap2 = sinav.openTable(QStringLiteral("cevap2"));
        zozSabit = zoz.openTable(QStringLiteral("sabit"));
        zozCevap = zoz.openTable(QStringLiteral("Cevap"));
    }

    dao::Database& database(Mode m) { return m == Mode::DersBasari ? zoz : sinav; }
    dao::Recordset& constants(Mode m) { return m == Mode::Zova ? sabit : m == Mode::Zova2 ? sabit2 : zozSabit; }
    dao::Recordset& keys(Mode m) { return m == Mode::Zova ? cevap : m == Mode::Zova2 ? cevap2 : zozCevap; }

    static void add(dao::Recordset& rs, const QString& no) { testing_support::addExamRecord(rs, no); }
    static bool holds(dao::Recordset& rs, const QString& no) { return testing_support::holdsExam(rs, no); }

    void makeResultTable(Mode m, const QString& no) {
        const QString name = core::resultTableName(m, no);
        if (m == Mode::Zova)
            db::CreateZovaResultTable(sinav, name);
        else if (m == Mode::Zova2)
            db::CreateZova2ResultTable(sinav, name);
        else
            zoz.createTable({name, {{QStringLiteral("s_no"), dao::FieldType::Text, 4}}, {}});
        dao::Recordset rs = database(m).openTable(name);
        add(rs, no);
    }

    void addExam(Mode m, const QString& no, bool withConstants, bool withKeys, bool withTable) {
        if (withConstants)
            add(constants(m), no);
        if (withKeys)
            add(keys(m), no);
        if (withTable)
            makeResultTable(m, no);
    }

    db::ExamDeletionTarget target(Mode m) {
        db::ExamDeletionTarget t;
        t.mode = m;
        t.database = &database(m);
        t.constants = &constants(m);
        t.keys = &keys(m);
        return t;
    }

    // Every table of both databases with its number of records.
    QMap<QString, long> everything() {
        QMap<QString, long> all;
        for (dao::Database* d : {&sinav, &zoz})
            for (const QString& t : d->tableNames())
                all[d->path().section(QLatin1Char('/'), -1) + QLatin1Char(':') + t] = d->openTable(t).recordCount();
        return all;
    }

    dao::Database sinav, zoz;
    dao::Recordset sabit, cevap, sabit2, cevap2, zozSabit, zozCevap;
};

struct Case {
    const char* name;
    Mode mode;
    bool constants, keys, table;  // what the exam "5" has
    const char* typed;
    const char* current;
    Outcome outcome;
    bool constantsLeft, keysLeft, tableLeft;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DeletionCaseTest : public DeletionTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DeletionCaseTest, DeletesWhatTheModeDeletes) {
    const Case& c = GetParam();
    const QString no = QStringLiteral("5");
    addExam(c.mode, no, c.constants, c.keys, c.table);
    addExam(c.mode, QStringLiteral("6"), true, true, true);  // a neighbour that must survive

    const auto r = db::deleteExam(target(c.mode), QString::fromUtf8(c.typed), QString::fromUtf8(c.current));

    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(holds(constants(c.mode), no), c.constantsLeft);
    EXPECT_EQ(holds(keys(c.mode), no), c.keysLeft);
    EXPECT_EQ(database(c.mode).hasTable(core::resultTableName(c.mode, no)), c.tableLeft);
    EXPECT_TRUE(holds(constants(c.mode), QStringLiteral("6")));
    EXPECT_TRUE(holds(keys(c.mode), QStringLiteral("6")));
    EXPECT_TRUE(database(c.mode).hasTable(core::resultTableName(c.mode, QStringLiteral("6"))));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DeletionCaseTest, ::testing::Values(
    Case{"ZovaWhole",            Mode::Zova,       true,  true,  true,  "5",  "",   Outcome::Done,           false, false, false},
    Case{"ZovaKeysOnly",         Mode::Zova,       false, true,  false, "5",  "",   Outcome::Done,           false, false, false},
    Case{"ZovaNeverEvaluated",   Mode::Zova,       true,  true,  false, "5",  "",   Outcome::Done,           false, false, false},
    Case{"ZovaTableWithoutConstants", Mode::Zova,  false, true,  true,  "5",  "",   Outcome::Done,           false, false, true},
    Case{"Zova2Whole",           Mode::Zova2,      true,  true,  true,  "5",  "",   Outcome::Done,           false, false, false},
    Case{"Zova2KeysOnly",        Mode::Zova2,      false, true,  false, "5",  "",   Outcome::Done,           false, false, false},
    Case{"CourseWhole",          Mode::DersBasari, true,  true,  true,  "5",  "",   Outcome::Done,           false, false, false},
    Case{"CourseKeysOnly",       Mode::DersBasari, false, true,  true,  "5",  "",   Outcome::Done,           false, true,  true},
    Case{"CurrentRefused",       Mode::Zova,       true,  true,  true,  "5",  "5",  Outcome::RefusedCurrent, true,  true,  true},
    Case{"CurrentRefusedCourse", Mode::DersBasari, true,  true,  true,  "5",  "5",  Outcome::RefusedCurrent, true,  true,  true},
    Case{"LeadingZeroIsAnother", Mode::Zova,       true,  true,  true,  "05", "5",  Outcome::Done,           true,  true,  true},
    Case{"TrailingBlankIsAnother", Mode::Zova2,    true,  true,  true,  "5 ", "",   Outcome::Done,           true,  true,  true},
    Case{"AnotherCurrentExam", Mode::Zova2,        true,  true,  true,  "5",  "6",  Outcome::Done,           false, false, false},
    Case{"EmptyText",            Mode::Zova,       true,  true,  true,  "",   "",   Outcome::NothingTyped,   true,  true,  true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(DeletionTest, CaseVariantOfTheCurrentExamIsRefused) {
    for (Mode m : {Mode::Zova, Mode::DersBasari}) {
        SCOPED_TRACE(int(m));
        addExam(m, QStringLiteral("7i"), true, true, true);
        const auto before = everything();
        // Records are found without regard to case (Turkish rules: i and İ are one letter).
        EXPECT_EQ(db::deleteExam(target(m), QStringLiteral("7İ"), QStringLiteral("7i")).outcome, Outcome::RefusedCurrent);
        EXPECT_EQ(everything(), before);
        // The same text is no bar when another exam is current.
        EXPECT_EQ(db::deleteExam(target(m), QStringLiteral("7İ"), QStringLiteral("7")).outcome, Outcome::Done);
        EXPECT_FALSE(holds(constants(m), QStringLiteral("7i")));
    }
}

TEST_F(DeletionTest, EachModeDropsOnlyItsOwnResultTable) {
    // The same number in all three modes, each with its table.
    for (Mode m : {Mode::Zova, Mode::Zova2, Mode::DersBasari})
        addExam(m, QStringLiteral("7"), true, true, true);

    ASSERT_EQ(db::deleteExam(target(Mode::Zova2), QStringLiteral("7"), {}).outcome, Outcome::Done);
    EXPECT_FALSE(sinav.hasTable(QStringLiteral("zo27")));
    EXPECT_TRUE(sinav.hasTable(QStringLiteral("yux7")));
    EXPECT_TRUE(zoz.hasTable(QStringLiteral("yux7")));
    EXPECT_TRUE(holds(sabit, QStringLiteral("7")));

    ASSERT_EQ(db::deleteExam(target(Mode::DersBasari), QStringLiteral("7"), {}).outcome, Outcome::Done);
    EXPECT_FALSE(zoz.hasTable(QStringLiteral("yux7")));
    EXPECT_TRUE(sinav.hasTable(QStringLiteral("yux7")));
    EXPECT_TRUE(holds(sabit, QStringLiteral("7")) && holds(cevap, QStringLiteral("7")));

    ASSERT_EQ(db::deleteExam(target(Mode::Zova), QStringLiteral("7"), {}).outcome, Outcome::Done);
    EXPECT_FALSE(sinav.hasTable(QStringLiteral("yux7")));
}

TEST_F(DeletionTest, QuotesAndBracketsReachNothingElse) {
    addExam(Mode::Zova, QStringLiteral("1"), true, true, true);
    for (const char* weird : {"1\"", "1]", "1'", "[1]", "\";--"}) {
        SCOPED_TRACE(weird);
        const auto before = everything();
        EXPECT_EQ(db::deleteExam(target(Mode::Zova), QString::fromUtf8(weird), {}).outcome, Outcome::Done);
        EXPECT_EQ(everything(), before);
    }

    // An exam stored under such a text is deleted with its own table, and nothing else.
    const QString odd = QStringLiteral("a]\"'");
    addExam(Mode::Zova, odd, true, true, true);
    ASSERT_TRUE(sinav.hasTable(QStringLiteral("yux") + odd));
    auto expected = everything();
    expected.remove(QStringLiteral("sinav.mdb:yux") + odd);
    expected[QStringLiteral("sinav.mdb:sabit")] -= 1;
    expected[QStringLiteral("sinav.mdb:Cevap")] -= 1;
    EXPECT_EQ(db::deleteExam(target(Mode::Zova), odd, {}).outcome, Outcome::Done);
    EXPECT_EQ(everything(), expected);
}

TEST_F(DeletionTest, CatalogueTableIsNeverDropped) {
    for (const char* name : {"yuxgenel", "YUXGENEL", "sabit", "gecicicevap", "Gruplar", "cevap2", "Ogrenci"})
        EXPECT_TRUE(db::isCatalogueTable(QLatin1String(name))) << name;
    EXPECT_FALSE(db::isCatalogueTable(QStringLiteral("yux12")));

    // A constants table whose numbers are wider than the shipped ones lets "genel" name yuxgenel.
    sinav.createTable({QStringLiteral("sabitgenis"),
                       {{QStringLiteral("s_no"), dao::FieldType::Text, 10}},
                       {{QStringLiteral("S_NO"), {QStringLiteral("s_no")}}}});
    dao::Recordset wide = sinav.openTable(QStringLiteral("sabitgenis"));
    add(wide, QStringLiteral("genel"));
    db::ExamDeletionTarget t = target(Mode::Zova);
    t.constants = &wide;

    const auto r = db::deleteExam(t, QStringLiteral("genel"), {});
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_FALSE(r.tableDropped);
    EXPECT_TRUE(sinav.hasTable(QStringLiteral("yuxgenel")));
    EXPECT_FALSE(holds(wide, QStringLiteral("genel")));
}

TEST_F(DeletionTest, ResultRecordsetOnTheTableIsClosedBeforeTheDrop) {
    addExam(Mode::Zova, QStringLiteral("8"), true, true, true);
    dao::Recordset result = sinav.openTable(QStringLiteral("yux8"));
    result.setIndex(QStringLiteral("E_Adi"));
    result.moveFirst();
    dao::Recordset other = sinav.openTable(QStringLiteral("Gruplar"));
    db::ExamDeletionTarget t = target(Mode::Zova);
    t.resultRecordsets = {&result, &other};

    const auto r = db::deleteExam(t, QStringLiteral("8"), {});
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_TRUE(r.tableDropped);
    EXPECT_FALSE(sinav.hasTable(QStringLiteral("yux8")));
    EXPECT_FALSE(result.isOpen());
    EXPECT_TRUE(other.isOpen());
}

TEST_F(DeletionTest, TableThatCannotBeDroppedStopsTheDeletion) {
    addExam(Mode::Zova, QStringLiteral("9"), true, true, true);
    // Another connection writing holds the database: the drop cannot be made.
    dao::Database writer = dao::Database::open(QLatin1String(db::kSinavDb));
    sqlite3_busy_timeout(sinav.handle(), 50);  // no need to wait the writer out here
    writer.begin();
    {
        dao::Recordset rs = writer.openTable(QStringLiteral("Gruplar"));
        rs.addNew();
        rs.setValue(QStringLiteral("E_GrNO"), QStringLiteral("001"));
        rs.update();
    }

    const auto r = db::deleteExam(target(Mode::Zova), QStringLiteral("9"), {});
    writer.rollback();
    EXPECT_EQ(r.outcome, Outcome::DropFailed);
    EXPECT_FALSE(r.detail.isEmpty());
    EXPECT_TRUE(sinav.hasTable(QStringLiteral("yux9")));
    EXPECT_TRUE(holds(sabit, QStringLiteral("9")));
    EXPECT_TRUE(holds(cevap, QStringLiteral("9")));
}

}  // namespace
