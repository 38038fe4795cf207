// The per-exam result tables of the two ZOVA modes: their layouts, creation and upgrades.
#include "LayoutChecks.h"

#include "db/Files.h"
#include "db/ResultTables.h"
#include "support/InstallFolder.h"

#include <sqlite3.h>

using namespace db_test;
using FT = dao::FieldType;

namespace {

const std::vector<F> kZovaFields = {
    {"s_no", FT::Text, 4},      {"E_Adi", FT::Text, 20},    {"E_Grno", FT::Text, 11},
    {"E_GYD", FT::Single},      {"E_GYY", FT::Single},      {"E_GYN", FT::Single},
    {"E_GKD", FT::Single},      {"E_GKY", FT::Single},      {"E_GKN", FT::Single},
    {"E_EBD", FT::Single},      {"E_EBY", FT::Single},      {"E_EBN", FT::Single},
    {"E_GYPUAN", FT::Single},   {"E_GKPUAN", FT::Single},   {"E_EBPUAN", FT::Single},
    {"E_ZOPUAN", FT::Single},
    {"E_TURD", FT::Single},     {"E_TURY", FT::Single},     {"E_TURN", FT::Single},
    {"E_MATD", FT::Single},     {"E_MATY", FT::Single},     {"E_MATN", FT::Single},
    {"E_ITAD", FT::Single},     {"E_ITAY", FT::Single},     {"E_ITAN", FT::Single},
    {"E_COGD", FT::Single},     {"E_COGY", FT::Single},     {"E_COGN", FT::Single},
    {"E_TKUD", FT::Single},     {"E_TKUY", FT::Single},     {"E_TKUN", FT::Single},
    {"E_TYUD", FT::Single},     {"E_TYUY", FT::Single},     {"E_TYUN", FT::Single},
    {"E_GELD", FT::Single},     {"E_GELY", FT::Single},     {"E_GELN", FT::Single},
    {"E_OGRD", FT::Single},     {"E_OGRY", FT::Single},     {"E_OGRN", FT::Single},
    {"E_REHD", FT::Single},     {"E_REHY", FT::Single},     {"E_REHN", FT::Single},
    {"E_PROD", FT::Single},     {"E_PROY", FT::Single},     {"E_PRON", FT::Single},
    {"E_OGYD", FT::Single},     {"E_OGYY", FT::Single},     {"E_OGYN", FT::Single},
    {"E_OLCD", FT::Single},     {"E_OLCY", FT::Single},     {"E_OLCN", FT::Single},
    {"E_ASP", FT::Single},
    {"der_GYE", FT::Single},    {"der_GKU", FT::Single},    {"der_EBI", FT::Single},
    {"der_ZOV", FT::Single},
    {"E_CEVFEN", FT::Text, 120}, {"E_CEVSOS", FT::Text, 120},
    {"tt", FT::Single},         {"E_Kit", FT::Text, 1},     {"E_Tel", FT::Text, 10},
};

const std::vector<I> kZovaIndexes = {
    {"E_Adi", {"E_Adi"}},       {"E_GYPUAN", {"E_GYPUAN"}}, {"E_GKPUAN", {"E_GKPUAN"}},
    {"E_EBPUAN", {"E_EBPUAN"}}, {"E_ZOPUAN", {"E_ZOPUAN"}}, {"der_GYE", {"der_GYE"}},
    {"der_GKU", {"der_GKU"}},   {"der_EBI", {"der_EBI"}},   {"der_ZOV", {"der_ZOV"}},
    {"Numara", {"E_Grno"}},
};

const std::vector<F> kZova2Fields = {
    {"s_no", FT::Text, 4},      {"E_Adi", FT::Text, 20},    {"E_Grno", FT::Text, 11},
    {"E_GYD", FT::Single},      {"E_GYY", FT::Single},      {"E_GYN", FT::Single},
    {"E_GKD", FT::Single},      {"E_GKY", FT::Single},      {"E_GKN", FT::Single},
    {"E_GYPUAN", FT::Single},   {"E_GKPUAN", FT::Single},
    {"E_ZOPUAN1", FT::Single},  {"E_ZOPUAN2", FT::Single},  {"E_ZOPUAN3", FT::Single},
    {"E_TURD", FT::Single},     {"E_TURY", FT::Single},     {"E_TURN", FT::Single},
    {"E_MATD", FT::Single},     {"E_MATY", FT::Single},     {"E_MATN", FT::Single},
    {"E_GEOD", FT::Single},     {"E_GEOY", FT::Single},     {"E_GEON", FT::Single},
    {"E_TARD", FT::Single},     {"E_TARY", FT::Single},     {"E_TARN", FT::Single},
    {"E_COGD", FT::Single},     {"E_COGY", FT::Single},     {"E_COGN", FT::Single},
    {"E_VATD", FT::Single},     {"E_VATY", FT::Single},     {"E_VATN", FT::Single},
    {"der_GYE", FT::Single},    {"der_GKU", FT::Single},
    {"der_ZOV1", FT::Single},   {"der_ZOV2", FT::Single},   {"der_ZOV3", FT::Single},
    {"E_CEVFEN", FT::Text, 120}, {"E_CEVSOS", FT::Text, 120},
    {"tt", FT::Single},         {"E_Kit", FT::Text, 1},     {"E_Tur", FT::Text, 1},
    {"E_Tel", FT::Text, 10},
};

const std::vector<I> kZova2Indexes = {
    {"E_Adi", {"E_Adi"}},         {"E_GYPUAN", {"E_GYPUAN"}},   {"E_GKPUAN", {"E_GKPUAN"}},
    {"E_ZOPUAN1", {"E_ZOPUAN1"}}, {"E_ZOPUAN2", {"E_ZOPUAN2"}}, {"E_ZOPUAN3", {"E_ZOPUAN3"}},
    {"der_GYE", {"der_GYE"}},     {"der_GKU", {"der_GKU"}},     {"der_ZOV1", {"der_ZOV1"}},
    {"der_ZOV2", {"der_ZOV2"}},   {"der_ZOV3", {"der_ZOV3"}},   {"Numara", {"E_Grno"}},
};

// The same layout without the given fields and indexes: a table made by an older layout.
dao::TableDef olderLayout(dao::TableDef def, const QStringList& dropFields, const QStringList& dropIndexes) {
    std::erase_if(def.fields, [&](const dao::FieldDef& f) { return dropFields.contains(f.name); });
    std::erase_if(def.indexes, [&](const dao::IndexDef& i) { return dropIndexes.contains(i.name); });
    return def;
}

void addCandidate(dao::Database& database, const QString& table, const QString& grno, const QString& name) {
    dao::Recordset rs = database.openTable(table);
    rs.addNew();
    rs.setValue("E_Grno", grno);
    rs.setValue("E_Adi", name);
    rs.setValue("E_GYPUAN", 41.5);
    rs.update();
}

class ResultTables : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(db::kSinavDb);
    }
    void TearDown() override {
        sinav.close();
        InstallFolderTest::TearDown();
    }
    dao::Database sinav;
};

struct Layout {
    const char* mode;
    void (*create)(dao::Database&, const QString&);
    void (*upgrade)(dao::Database&, const QString&);
    QString (*tableName)(const QString&);
    const std::vector<F>* fields;
    const std::vector<I>* indexes;
};

const Layout kLayouts[] = {
    {"zova", db::CreateZovaResultTable, db::UpgradeZovaResultTable, db::zovaResultTableName, &kZovaFields,
     &kZovaIndexes},
    {"zova2", db::CreateZova2ResultTable, db::UpgradeZova2ResultTable, db::zova2ResultTableName, &kZova2Fields,
     &kZova2Indexes},
};

}  // namespace

TEST(ResultTableNames, PrefixPlusTheExamNumberExactlyAsConfirmed) {
    EXPECT_EQ(db::zovaResultTableName("12").toStdString(), "yux12");
    EXPECT_EQ(db::zova2ResultTableName(" 05a").toStdString(), "zo2 05a");
}

TEST_F(ResultTables, NewTableHasTheLayoutItsIndexesAndNoRecords) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.mode);
        const QString table = l.tableName("7");
        l.create(sinav, table);
        const dao::TableDef def = storedDef(sinav, table);
        EXPECT_EQ(fieldTexts(def), fieldTexts(*l.fields));
        EXPECT_EQ(indexTexts(def), indexTexts(*l.indexes));
        EXPECT_EQ(recordCount(sinav, table), 0);
        // The layout handed to callers is the one that is stored.
        EXPECT_EQ(fieldTexts(l.mode == std::string("zova") ? db::zovaResultTableDef(table)
                                                           : db::zova2ResultTableDef(table)),
                  fieldTexts(*l.fields));
    }
}

TEST_F(ResultTables, WritersSpellingsLandInTheCreatedFields) {
    db::CreateZova2ResultTable(sinav, "zo21");
    const QString graded75 = QString(74, 'A') + 'b';
    {
        dao::Recordset rs = sinav.openTable("zo21");
        rs.addNew();
        rs.setValue("E_GrNO", "12345678901");
        rs.setValue("E_CevSos", graded75);
        rs.setValue("E_CevFen", graded75.toLower());
        rs.update();
    }
    dao::Recordset rs = sinav.openTable("zo21");
    rs.moveFirst();
    EXPECT_EQ(rs.text("E_Grno").toStdString(), "12345678901");
    // A 75-character graded string is kept as written, with no blanks added.
    EXPECT_EQ(rs.text("E_CEVSOS").toStdString(), graded75.toStdString());
    EXPECT_EQ(rs.text("E_CEVFEN").toStdString(), graded75.toLower().toStdString());
    EXPECT_TRUE(rs.isNull("E_Kit"));
}

TEST_F(ResultTables, CreatingOverAnExistingTableThrowsAndChangesNothing) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.mode);
        const QString table = l.tableName("8");
        l.create(sinav, table);
        addCandidate(sinav, table, "11111111111", "AYŞE");
        const std::string before = snapshot(sinav);
        try {
            l.create(sinav, table);
            ADD_FAILURE() << "creating over an existing table succeeded";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.code(), dao::Error::AlreadyExists);
        }
        EXPECT_EQ(snapshot(sinav), before);
    }
}

TEST_F(ResultTables, UpgradingTheCurrentLayoutChangesNothing) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.mode);
        const QString table = l.tableName("9");
        l.create(sinav, table);
        addCandidate(sinav, table, "22222222222", "ALİ");
        db::AddBookletField(sinav, table);
        const std::string before = snapshot(sinav);
        l.upgrade(sinav, table);
        db::AddBookletField(sinav, table);
        EXPECT_EQ(snapshot(sinav), before);
    }
}

TEST_F(ResultTables, OlderTablesGetWhatTheyLackAndKeepTheirRecords) {
    struct Case {
        const char* what;
        dao::TableDef older;
        void (*upgrade)(dao::Database&, const QString&);
        const char* lastField;
        const char* newIndex;
        QStringList newIndexFields;
    };
    const Case cases[] = {
        {"zova without Numara and E_Tel", olderLayout(db::zovaResultTableDef("yux3"), {"E_Tel"}, {"Numara"}),
         db::UpgradeZovaResultTable, "E_Tel", "Numara", {"E_Grno"}},
        {"zova with Numara, without E_Tel", olderLayout(db::zovaResultTableDef("yux4"), {"E_Tel"}, {}),
         db::UpgradeZovaResultTable, "E_Tel", "Numara", {"E_Grno"}},
        {"zova2 without E_Tel and der_ZOV3 index", olderLayout(db::zova2ResultTableDef("zo23"), {"E_Tel"}, {"der_ZOV3"}),
         db::UpgradeZova2ResultTable, "E_Tel", "der_ZOV3", {"der_ZOV3"}},
        {"zova2 with E_Tel, without der_ZOV3 index", olderLayout(db::zova2ResultTableDef("zo24"), {}, {"der_ZOV3"}),
         db::UpgradeZova2ResultTable, "E_Tel", "der_ZOV3", {"der_ZOV3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sinav.createTable(c.older);
        addCandidate(sinav, c.older.name, "33333333333", "ÇAĞRI");
        c.upgrade(sinav, c.older.name);

        const dao::TableDef def = storedDef(sinav, c.older.name);
        std::vector<std::string> expectedFields = fieldTexts(c.older);
        if (!c.older.field("E_Tel"))
            expectedFields.push_back(fieldText("E_Tel", FT::Text, 10));
        EXPECT_EQ(fieldTexts(def), expectedFields);
        EXPECT_EQ(def.fields.back().name.toStdString(), c.lastField);
        const dao::IndexDef* added = def.index(c.newIndex);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->fields, c.newIndexFields);

        dao::Recordset rs = sinav.openTable(c.older.name);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.text("E_Adi").toStdString(), "ÇAĞRI");
        EXPECT_DOUBLE_EQ(rs.number("E_GYPUAN"), 41.5);
        EXPECT_TRUE(rs.isNull("E_Tel"));
    }
}

TEST_F(ResultTables, BookletFieldIsAddedLastWhenMissing) {
    sinav.createTable(olderLayout(db::zovaResultTableDef("yux5"), {"E_Kit", "E_Tel"}, {}));
    db::AddBookletField(sinav, "yux5");
    db::UpgradeZovaResultTable(sinav, "yux5");
    const dao::TableDef def = storedDef(sinav, "yux5");
    ASSERT_GE(def.fields.size(), 2u);
    EXPECT_EQ(fieldText(def.fields[def.fields.size() - 2].name, def.fields[def.fields.size() - 2].type,
                        def.fields[def.fields.size() - 2].size),
              fieldText("E_Kit", FT::Text, 1));
    EXPECT_EQ(def.fields.back().name.toStdString(), "E_Tel");
}

TEST_F(ResultTables, UpgradingAnExamNeverEvaluatedMakesNoTable) {
    const std::string before = snapshot(sinav);
    db::UpgradeZovaResultTable(sinav, "yux99");
    db::UpgradeZova2ResultTable(sinav, "zo299");
    db::AddBookletField(sinav, "yux99");
    EXPECT_FALSE(sinav.hasTable("yux99"));
    EXPECT_FALSE(sinav.hasTable("zo299"));
    EXPECT_EQ(snapshot(sinav), before);
}

TEST_F(ResultTables, NoIndexIsUniqueSoEqualKeysAreKept) {
    db::CreateZovaResultTable(sinav, "yux6");
    addCandidate(sinav, "yux6", "44444444444", "BİRİNCİ");
    addCandidate(sinav, "yux6", "44444444444", "İKİNCİ");
    dao::Recordset rs = sinav.openTable("yux6");
    EXPECT_EQ(rs.recordCount(), 2);
    rs.setIndex("Numara");
    rs.seek(QVariant(QString("44444444444")));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi").toStdString(), "BİRİNCİ");
    rs.setIndex("E_GYPUAN");
    rs.moveFirst();
    rs.moveNext();
    EXPECT_FALSE(rs.eof());
}

// An exam number is typed text: whatever it holds, it names one table and only that one.
TEST_F(ResultTables, TypedExamNumbersNameExactlyTheirOwnTable) {
    const QString numbers[] = {"1'",          "2\"",        "[3]",  "4]",   "5;DROP TABLE sabit", "6' OR '1'='1",
                               "7 -- yorum",  "8`",         " 9 ",  "10%",  "ğ1"};
    db::CreateZovaResultTable(sinav, "yux1");  // a neighbour that must survive everything below
    addCandidate(sinav, "yux1", "55555555555", "KOMŞU");
    const QStringList tablesBefore = sinav.tableNames();

    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(l.mode);
            const QString table = l.tableName(number);
            l.create(sinav, table);
            ASSERT_TRUE(sinav.hasTable(table));
            l.upgrade(sinav, table);
            db::AddBookletField(sinav, table);
            EXPECT_EQ(fieldTexts(storedDef(sinav, table)), fieldTexts(*l.fields));

            addCandidate(sinav, table, "66666666666", "KENDİ");
            {
                dao::Recordset rs = sinav.openTable(table);
                rs.setIndex("Numara");
                rs.seek(QVariant(QString("66666666666")));
                EXPECT_FALSE(rs.noMatch());
                EXPECT_EQ(rs.recordCount(), 1);
            }
            QStringList expected = tablesBefore;
            expected << table;
            EXPECT_EQ(sinav.tableNames(), expected);

            sinav.deleteTable(table);
            EXPECT_FALSE(sinav.hasTable(table));
            EXPECT_EQ(sinav.tableNames(), tablesBefore);
        }
    }
    EXPECT_EQ(recordCount(sinav, "yux1"), 1);
    EXPECT_TRUE(sinav.hasTable("sabit"));
}

// A crash must never leave a result table stored without its indexes: every later run would open
// it as complete and its rankings would fail for good. So a creation reaches the file in one commit.
TEST_F(ResultTables, CreationReachesTheFileInOneCommit) {
    int commits = 0;
    sqlite3_commit_hook(
        sinav.handle(), [](void* counter) { ++*static_cast<int*>(counter); return 0; }, &commits);
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.mode);
        commits = 0;
        const QString table = l.tableName("10");
        l.create(sinav, table);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(indexTexts(storedDef(sinav, table)), indexTexts(*l.indexes));

        // Inside a caller's transaction the creation is the caller's to keep or undo.
        const QString undone = l.tableName("11");
        sinav.begin();
        l.create(sinav, undone);
        EXPECT_TRUE(sinav.hasTable(undone));
        sinav.rollback();
        EXPECT_FALSE(sinav.hasTable(undone));
        EXPECT_FALSE(sinav.inTransaction());
    }
    sqlite3_commit_hook(sinav.handle(), nullptr, nullptr);
}

TEST_F(ResultTables, AFailedCreationLeavesNoTransactionOpen) {
    db::CreateZovaResultTable(sinav, "yux12");
    EXPECT_THROW(db::CreateZovaResultTable(sinav, "yux12"), dao::Error);
    EXPECT_FALSE(sinav.inTransaction());
    // The next long run can take its transaction.
    EXPECT_NO_THROW(sinav.begin());
    sinav.rollback();
}
