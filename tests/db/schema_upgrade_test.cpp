// The start-up upgrades: the second mode's tables and the phone and booklet fields of sinav.mdb,
// and the student register of zoz.mdb.
#include "LayoutChecks.h"

#include "db/Catalogue.h"
#include "db/Files.h"
#include "db/ResultTables.h"
#include "db/Schema.h"
#include "db/TableBuilding.h"
#include "support/InstallFolder.h"

using namespace db_test;
using FT = dao::FieldType;

namespace {

const std::vector<F> kSabit2Fields = {
    {"TURSS", FT::Double},   {"MATSS", FT::Double}, {"GEOSS", FT::Double},    {"TARSS", FT::Double},
    {"COGSS", FT::Double},   {"VATSS", FT::Double}, {"DY", FT::Double},       {"B", FT::Double},
    {"DER_ADI", FT::Text, 50}, {"TARIH", FT::DateTime}, {"S_NO", FT::Text, 4}, {"AOOBP", FT::Double},
};

const std::vector<F> kCevap2Fields = {
    {"S_No", FT::Text, 4},
    {"Sayisal_A", FT::Text, 75}, {"Sozel_A", FT::Text, 75}, {"Sayisal_B", FT::Text, 75}, {"Sozel_B", FT::Text, 75},
    {"Sayisal_C", FT::Text, 75}, {"Sozel_C", FT::Text, 75}, {"Sayisal_D", FT::Text, 75}, {"Sozel_D", FT::Text, 75},
    {"Sayisal_E", FT::Text, 75}, {"Sozel_E", FT::Text, 75},
};

const std::vector<F> kZogecici2Fields = {
    {"S_No", FT::Text, 4},      {"E_Adi", FT::Text, 20}, {"E_GrNo", FT::Text, 11}, {"E_CevSos", FT::Text, 75},
    {"E_CevFen", FT::Text, 75}, {"E_Kit", FT::Text, 1},  {"E_Tur", FT::Text, 1},   {"E_Tel", FT::Text, 10},
};

const std::vector<F> kOgrenciFields = {
    {"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}, {"E_Grno", FT::Text, 3}, {"E_DERNO", FT::Text, 5}};
const std::vector<I> kOgrenciIndexes = {
    {"E_DERNO", {"E_DERNO"}}, {"E_Adi", {"E_Adi"}}, {"E_Grno", {"E_Grno", "E_DERNO"}}};

dao::TableDef without(dao::TableDef def, const QStringList& fields) {
    std::erase_if(def.fields, [&](const dao::FieldDef& f) { return fields.contains(f.name); });
    return def;
}

// A database file as an installation of an older release shipped it: the shipped tables without
// the newer ones, and a first-mode read-sheet table without the booklet and phone fields.
class OlderDatabases : public testing_support::InstallFolderTest {
protected:
    bool wantsDatabases() const override { return false; }

    dao::Database olderSinav() {
        dao::Database d = dao::Database::create(db::kSinavDb);
        for (const dao::TableDef& def : db::shippedTables(db::ShippedDb::Sinav))
            d.createTable(def.name == "YUGECICI" ? without(def, {"E_Kit", "E_Tel"}) : def);
        return d;
    }

    // What start-up does to sinav.mdb before it opens its recordsets.
    static void startUp(dao::Database& sinav) {
        db::AddBookletField(sinav, "YUGECICI");
        db::UpgradeDatabaseSchema(sinav);
    }
};

}  // namespace

TEST_F(OlderDatabases, OneStartMakesTheSecondModesTablesAndTheNewFields) {
    dao::Database sinav = olderSinav();
    const QStringList before = sinav.tableNames();
    startUp(sinav);
    EXPECT_EQ(sinav.tableNames(), (before + QStringList{"sabit2", "cevap2", "ZOGECICI2"}));

    const dao::TableDef sabit2 = storedDef(sinav, "sabit2");
    EXPECT_EQ(fieldTexts(sabit2), fieldTexts(kSabit2Fields));
    EXPECT_EQ(indexTexts(sabit2), indexTexts(std::vector<I>{{"S_NO", {"S_NO"}}, {"TARIH", {"TARIH"}}}));

    const dao::TableDef cevap2 = storedDef(sinav, "cevap2");
    EXPECT_EQ(fieldTexts(cevap2), fieldTexts(kCevap2Fields));
    EXPECT_EQ(indexTexts(cevap2), indexTexts(std::vector<I>{{"S_No", {"S_No"}}}));

    const dao::TableDef zogecici2 = storedDef(sinav, "ZOGECICI2");
    EXPECT_EQ(fieldTexts(zogecici2), fieldTexts(kZogecici2Fields));
    EXPECT_TRUE(zogecici2.indexes.empty());

    const dao::TableDef yugecici = storedDef(sinav, "YUGECICI");
    ASSERT_GE(yugecici.fields.size(), 2u);
    EXPECT_EQ(fieldText(yugecici.fields[yugecici.fields.size() - 2].name, yugecici.fields[yugecici.fields.size() - 2].type,
                        yugecici.fields[yugecici.fields.size() - 2].size),
              fieldText("E_Kit", FT::Text, 1));
    EXPECT_EQ(fieldText(yugecici.fields.back().name, yugecici.fields.back().type, yugecici.fields.back().size),
              fieldText("E_Tel", FT::Text, 10));

    // A second start changes nothing.
    const std::string afterFirst = snapshot(sinav);
    startUp(sinav);
    EXPECT_EQ(snapshot(sinav), afterFirst);
}

TEST_F(OlderDatabases, ExistingTablesOfAnOlderLayoutAreLeftAsTheyAre) {
    dao::Database sinav = olderSinav();
    sinav.createTable({"sabit2", {{"S_NO", FT::Text, 4}, {"DY", FT::Double, 0}}, {}});
    sinav.createTable({"cevap2", {{"S_No", FT::Text, 4}, {"Sozel_A", FT::Text, 60}}, {{"Eski", {"Sozel_A"}}}});
    {
        dao::Recordset rs = sinav.openTable("sabit2");
        rs.addNew();
        rs.setValue("S_NO", "12");
        rs.setValue("DY", 4);
        rs.update();
    }
    const dao::TableDef sabit2Before = storedDef(sinav, "sabit2");
    const dao::TableDef cevap2Before = storedDef(sinav, "cevap2");
    startUp(sinav);

    EXPECT_EQ(fieldTexts(storedDef(sinav, "sabit2")), fieldTexts(sabit2Before));
    EXPECT_EQ(indexTexts(storedDef(sinav, "sabit2")), indexTexts(sabit2Before));
    EXPECT_EQ(fieldTexts(storedDef(sinav, "cevap2")), fieldTexts(cevap2Before));
    EXPECT_EQ(indexTexts(storedDef(sinav, "cevap2")), indexTexts(cevap2Before));
    EXPECT_EQ(recordCount(sinav, "sabit2"), 1);
    // The steps after them still ran.
    EXPECT_EQ(fieldTexts(storedDef(sinav, "ZOGECICI2")), fieldTexts(kZogecici2Fields));
}

TEST_F(OlderDatabases, AnOlderReadSheetTableOfTheSecondModeGetsThePhoneLast) {
    dao::Database sinav = olderSinav();
    dao::TableDef older = db::zogecici2Table();
    older.fields.pop_back();  // the layout before the phone number was read
    ASSERT_EQ(older.fields.size(), 7u);
    sinav.createTable(older);
    {
        dao::Recordset rs = sinav.openTable("ZOGECICI2");
        rs.addNew();
        rs.setValue("E_Adi", "ŞÜKRÜ ÖZ");
        rs.setValue("E_Tur", "S");
        rs.update();
    }
    startUp(sinav);

    EXPECT_EQ(fieldTexts(storedDef(sinav, "ZOGECICI2")), fieldTexts(kZogecici2Fields));
    dao::Recordset rs = sinav.openTable("ZOGECICI2");
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.text("E_Adi").toStdString(), "ŞÜKRÜ ÖZ");
    EXPECT_EQ(rs.text("E_Tur").toStdString(), "S");
    EXPECT_TRUE(rs.isNull("E_Tel"));
}

TEST_F(OlderDatabases, AReadSheetTableWithTheNewFieldsKeepsThemWhereTheyAre) {
    dao::Database sinav = olderSinav();
    sinav.deleteTable("YUGECICI");
    // The phone before the booklet: the order an installation may have, which the upgrade keeps.
    sinav.createTable({"YUGECICI",
                       {{"E_Adi", FT::Text, 20}, {"E_Tel", FT::Text, 10}, {"E_GrNO", FT::Text, 11},
                        {"E_Kit", FT::Text, 1}},
                       {}});
    const dao::TableDef before = storedDef(sinav, "YUGECICI");
    startUp(sinav);
    EXPECT_EQ(fieldTexts(storedDef(sinav, "YUGECICI")), fieldTexts(before));
}

TEST_F(OlderDatabases, MissingReadSheetTableIsNotMadeAndTheRestStillRuns) {
    dao::Database sinav = dao::Database::create(db::kSinavDb);
    startUp(sinav);
    EXPECT_FALSE(sinav.hasTable("YUGECICI"));
    EXPECT_TRUE(sinav.hasTable("sabit2"));
    EXPECT_TRUE(sinav.hasTable("cevap2"));
    EXPECT_EQ(fieldTexts(storedDef(sinav, "ZOGECICI2")), fieldTexts(kZogecici2Fields));
}

TEST_F(OlderDatabases, StudentRegisterIsMadeOnceAndThenLeftAlone) {
    dao::Database zoz = dao::Database::create(db::kZozDb);
    for (const dao::TableDef& def : db::shippedTables(db::ShippedDb::Zoz))
        zoz.createTable(def);
    db::CreateOgrenciTable(zoz);
    const dao::TableDef ogrenci = storedDef(zoz, "Ogrenci");
    EXPECT_EQ(fieldTexts(ogrenci), fieldTexts(kOgrenciFields));
    EXPECT_EQ(indexTexts(ogrenci), indexTexts(kOgrenciIndexes));

    const std::string afterFirst = snapshot(zoz);
    db::CreateOgrenciTable(zoz);
    EXPECT_EQ(snapshot(zoz), afterFirst);
}

TEST_F(OlderDatabases, AnotherStudentRegisterIsNotTouched) {
    dao::Database zoz = dao::Database::create(db::kZozDb);
    zoz.createTable({"Ogrenci", {{"E_Adi", FT::Text, 30}}, {}});
    {
        dao::Recordset rs = zoz.openTable("Ogrenci");
        rs.addNew();
        rs.setValue("E_Adi", "ESKİ KAYIT");
        rs.update();
    }
    const std::string before = snapshot(zoz);
    db::CreateOgrenciTable(zoz);
    EXPECT_EQ(snapshot(zoz), before);
}

TEST_F(OlderDatabases, SecondModeConstantsAcceptTwoRecordsOfOneExam) {
    dao::Database sinav = olderSinav();
    startUp(sinav);
    dao::Recordset rs = sinav.openTable("sabit2");
    for (int i = 0; i < 2; ++i) {
        rs.addNew();
        rs.setValue("S_NO", "5");
        rs.setValue("DY", 4);
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 2);
    rs.setIndex("s_no");  // names compare without regard to case
    rs.seek(QVariant(QString("5")));
    EXPECT_FALSE(rs.noMatch());
}

// Tables are stored with their fields before any index is built, so an index that cannot be made
// leaves the table with its fields and the indexes made before it; the error reaches the caller.
TEST_F(OlderDatabases, AFailingIndexLeavesTheTableWithTheIndexesBeforeIt) {
    dao::Database zoz = dao::Database::create(db::kZozDb);
    dao::TableDef def = db::ogrenciTable();
    def.indexes.insert(def.indexes.begin() + 1, {"Bozuk", {"E_Yok"}});
    try {
        db::build::createTableThenIndexes(zoz, def);
        ADD_FAILURE() << "an index over a missing field was made";
    } catch (const dao::Error&) {
    }
    const dao::TableDef stored = storedDef(zoz, "Ogrenci");
    EXPECT_EQ(fieldTexts(stored), fieldTexts(kOgrenciFields));
    EXPECT_EQ(indexTexts(stored), indexTexts(std::vector<I>{{"E_DERNO", {"E_DERNO"}}}));

    // Start-up's own creation then finds the table there and leaves it as it is.
    const std::string before = snapshot(zoz);
    db::CreateOgrenciTable(zoz);
    EXPECT_EQ(snapshot(zoz), before);
}

// Start-up goes on to its "file deleted" message when a database could not be opened, so the
// upgrades must skip their steps on it.
TEST(UpgradesOnADatabaseNotOpen, SkipEveryStep) {
    dao::Database notOpen;
    EXPECT_NO_THROW(db::AddBookletField(notOpen, "YUGECICI"));
    EXPECT_NO_THROW(db::UpgradeDatabaseSchema(notOpen));
    EXPECT_NO_THROW(db::CreateOgrenciTable(notOpen));
    EXPECT_NO_THROW(db::UpgradeZovaResultTable(notOpen, "yux1"));
    EXPECT_NO_THROW(db::UpgradeZova2ResultTable(notOpen, "zo21"));
    EXPECT_FALSE(notOpen.isOpen());
}
