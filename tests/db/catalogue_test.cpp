// The fresh databases of an installation: every table start-up and the other subsystems need, wide
// enough for what their writers store, and the working-key record they must hold.
#include "LayoutChecks.h"

#include "db/Catalogue.h"
#include "db/Files.h"
#include "db/ResultTables.h"
#include "db/Schema.h"
#include "support/InstallFolder.h"

#include <QDate>

using namespace db_test;

namespace {

// A text of n characters with Turkish letters in it, so widths count characters.
QString letters(int n) {
    static const QString pool = QStringLiteral("ÇĞİÖŞÜçğıöşü ABCDEFGHIJKLMNOPRSTUVYZ");
    QString s;
    for (int i = 0; i < n; ++i)
        s += pool[i % pool.size()];
    return s;
}

class FreshInstallation : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(db::kSinavDb);
        zoz = dao::Database::open(db::kZozDb);
    }
    void TearDown() override {
        sinav.close();
        zoz.close();
        InstallFolderTest::TearDown();
    }
    dao::Database& database(const char* file) { return QString(file) == db::kSinavDb ? sinav : zoz; }

    dao::Database sinav;
    dao::Database zoz;
};

}  // namespace

TEST_F(FreshInstallation, EveryTableStartUpOpensIsThere) {
    const std::pair<const char*, const char*> tables[] = {
        {db::kSinavDb, "sabit"},    {db::kSinavDb, "sabit2"},   {db::kZozDb, "sabit"},
        {db::kSinavDb, "cevap"},    {db::kSinavDb, "cevap2"},   {db::kZozDb, "Cevap"},
        {db::kSinavDb, "gecicicevap"}, {db::kZozDb, "gecicicevap"},
        {db::kSinavDb, "Frekans"},  {db::kSinavDb, "Frekans1"}, {db::kZozDb, "Frekans"},
        {db::kZozDb, "Frekans1"},   {db::kSinavDb, "yuxgenel"}, {db::kZozDb, "yuxgenel"},
        {db::kSinavDb, "YUGECICI"}, {db::kSinavDb, "ZOGECICI2"}, {db::kZozDb, "YUGECICI"},
        {db::kZozDb, "Ogrenci"},    {db::kSinavDb, "Gruplar"},  {db::kSinavDb, "frekansF"},
    };
    for (const auto& [file, table] : tables) {
        SCOPED_TRACE(std::string(file) + " " + table);
        EXPECT_NO_THROW(database(file).openTable(table).recordCount());
    }
}

TEST_F(FreshInstallation, NeedsNoUpgradeAtTheFirstStart) {
    const std::string sinavBefore = snapshot(sinav);
    const std::string zozBefore = snapshot(zoz);
    db::AddBookletField(sinav, "YUGECICI");
    db::UpgradeDatabaseSchema(sinav);
    db::CreateOgrenciTable(zoz);
    EXPECT_EQ(snapshot(sinav), sinavBefore);
    EXPECT_EQ(snapshot(zoz), zozBefore);
}

TEST_F(FreshInstallation, WorkingKeyTablesHoldOneRecordThatTheWritersEdit) {
    struct Case {
        const char* file;
        QStringList keyFields;
        int width;
    };
    const Case cases[] = {
        {db::kSinavDb,
         {"sozel_a", "sozel_b", "sozel_c", "sozel_d", "sozel_e", "sayisal_a", "sayisal_b", "sayisal_c", "sayisal_d",
          "sayisal_e"},
         120},
        {db::kZozDb, {"sozel_a", "sozel_b", "sozel_c", "sozel_d", "sozel_e"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dao::Recordset rs = database(c.file).openTable("GeciciCevap");
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        rs.edit();
        for (const QString& field : c.keyFields)
            rs.setValue(field, letters(c.width));
        rs.update();
        EXPECT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        for (const QString& field : c.keyFields)
            EXPECT_EQ(rs.text(field).toStdString(), letters(c.width).toStdString()) << field.toStdString();
    }
}

TEST_F(FreshInstallation, WorkingKeyOfTheZovaModesFollowsTheReportCardsDataDefinition) {
    // The report cards bind this table as their second data table with these fields.
    EXPECT_EQ(fieldTexts(storedDef(sinav, "gecicicevap")),
              fieldTexts(std::vector<F>{{"s_no", FieldType::Text, 4},
                                        {"Sayisal_A", FieldType::Text, 120}, {"Sozel_A", FieldType::Text, 120},
                                        {"Sayisal_B", FieldType::Text, 120}, {"Sozel_B", FieldType::Text, 120},
                                        {"Sayisal_C", FieldType::Text, 120}, {"Sozel_C", FieldType::Text, 120},
                                        {"Sayisal_D", FieldType::Text, 120}, {"Sozel_D", FieldType::Text, 120},
                                        {"Sayisal_E", FieldType::Text, 120}, {"Sozel_E", FieldType::Text, 120}}));
}

// The widest value each writer stores must fit; a too narrow field loses the write.
TEST_F(FreshInstallation, FieldsHoldTheWidestValuesTheirWritersStore) {
    struct Write {
        const char* file;
        const char* table;
        std::vector<std::pair<const char*, QVariant>> values;
    };
    const QDate day(2026, 12, 26);
    const std::vector<Write> writes = {
        {db::kSinavDb, "sabit",
         {{"s_no", "9999"}, {"tarih", day}, {"der_adi", letters(50)}, {"dy", 4}, {"aoobp", 84}, {"turss", 30},
          {"matss", 30}, {"itass", 25}, {"cogss", 20}, {"tkuss", 5}, {"tyuss", 10}, {"gelss", 12}, {"ogrss", 30},
          {"rehss", 18}, {"pross", 12}, {"ogyss", 30}, {"olcss", 18}}},
        {db::kSinavDb, "Cevap",
         {{"s_no", "9999"}, {"sozel_a", letters(120)}, {"sozel_e", letters(120)}, {"sayisal_a", letters(120)},
          {"sayisal_e", letters(120)}}},
        {db::kSinavDb, "YUGECICI",
         {{"E_Adi", letters(20)}, {"E_GrNO", "12345678901"}, {"E_CevSos", letters(120)}, {"E_CevFen", letters(120)},
          {"E_Kit", "A"}, {"E_Tel", "5321234567"}}},
        {db::kSinavDb, "ZOGECICI2",
         {{"E_Adi", letters(19)}, {"E_GrNo", "12345678901"}, {"E_CevSos", letters(75)}, {"E_CevFen", letters(75)},
          {"E_Kit", "B"}, {"E_Tur", "S"}, {"E_Tel", "5321234567"}}},
        {db::kSinavDb, "sabit2",
         {{"S_NO", "9999"}, {"TARIH", day}, {"DER_ADI", letters(50)}, {"DY", 4}, {"TURSS", 37}, {"AOOBP", 84}}},
        {db::kSinavDb, "cevap2", {{"S_No", "9999"}, {"Sozel_A", letters(75)}, {"Sayisal_E", letters(75)}}},
        {db::kSinavDb, "Gruplar", {{"E_GrNO", "01A"}, {"E_GrAd", letters(50)}}},
        {db::kSinavDb, "Frekans",
         {{"Kitap", "E"}, {"sozelsayisal", "Sayısal"}, {"soruno", 120}, {"dogru", "X"}, {"a", 1}, {"gecersiz", 3},
          {"yuzdeA", 100.0 / 3}, {"yuzdeG", 12.5}}},
        {db::kSinavDb, "Frekans1",
         {{"Kitap", "A"}, {"grup", "12345678901"}, {"sozelsayisal", "Sözel"}, {"soruno", 120}, {"dogru", " "},
          {"bos", 2}, {"yuzdeBos", 100.0}}},
        {db::kZozDb, "sabit",
         {{"s_no", "9999"}, {"tarih", day}, {"der_adi", letters(50)}, {"dy", 3}, {"SOZ_SAP", 1.25}, {"sosss", 100},
          {"Ders1", letters(10)}}},
        {db::kZozDb, "Cevap", {{"s_no", "9999"}, {"sozel_a", letters(100)}, {"sozel_e", letters(100)}}},
        {db::kZozDb, "YUGECICI",
         {{"E_Adi", letters(20)}, {"E_GrNO", "12A"}, {"E_DERNO", "12345"}, {"E_Kt", "C"}, {"E_CevSos", letters(100)}}},
        {db::kZozDb, "Frekans1", {{"Kitap", "A"}, {"grup", "12A"}, {"sozelsayisal", letters(10)}, {"soruno", 100}}},
        {db::kZozDb, "Ogrenci", {{"s_no", "9999"}, {"E_Adi", letters(20)}, {"E_Grno", "12A"}, {"E_DERNO", "12345"}}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(std::string(w.file) + " " + w.table);
        dao::Database& d = database(w.file);
        {
            dao::Recordset rs = d.openTable(w.table);
            rs.addNew();
            for (const auto& [field, value] : w.values)
                EXPECT_NO_THROW(rs.setValue(field, value)) << field;
            EXPECT_NO_THROW(rs.update());
        }
        dao::Recordset rs = d.openTable(w.table);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        for (const auto& [field, value] : w.values) {
            if (value.typeId() == QMetaType::QString)
                EXPECT_EQ(rs.text(field).toStdString(), value.toString().toStdString()) << field;
            else if (value.typeId() == QMetaType::QDate)
                EXPECT_EQ(rs.value(field).toDate(), value.toDate()) << field;
            else
                EXPECT_DOUBLE_EQ(rs.number(field), value.toDouble()) << field;
        }
    }
}

TEST_F(FreshInstallation, CourseNameFitsTheFrequencyTablesPartName) {
    const int course = storedDef(zoz, "sabit").field("Ders1")->size;
    EXPECT_GE(storedDef(zoz, "Frekans").field("sozelsayisal")->size, course);
    EXPECT_GE(storedDef(zoz, "Frekans1").field("sozelsayisal")->size, course);
}

TEST_F(FreshInstallation, IndexesTheOperationsSelectByNameExist) {
    struct Case {
        const char* file;
        const char* table;
        const char* index;
        QStringList fields;
    };
    const Case cases[] = {
        {db::kSinavDb, "sabit", "S_NO", {"s_no"}},
        {db::kSinavDb, "sabit", "TARIH", {"tarih"}},
        {db::kZozDb, "sabit", "S_NO", {"s_no"}},
        {db::kZozDb, "sabit", "TARIH", {"tarih"}},
        {db::kSinavDb, "Cevap", "S_No", {"s_no"}},
        {db::kZozDb, "Cevap", "S_No", {"s_no"}},
        {db::kSinavDb, "Frekans", "Kitap", {"Kitap", "sozelsayisal", "soruno"}},
        {db::kZozDb, "Frekans", "Kitap", {"Kitap", "sozelsayisal", "soruno"}},
        {db::kSinavDb, "Frekans1", "Kitap", {"Kitap", "grup", "sozelsayisal", "soruno"}},
        {db::kZozDb, "Frekans1", "Kitap", {"Kitap", "grup", "sozelsayisal", "soruno"}},
        {db::kSinavDb, "Gruplar", "E_Grno", {"E_GrNO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table + " " + c.index);
        const dao::TableDef def = storedDef(database(c.file), c.table);
        const dao::IndexDef* index = def.index(c.index);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->fields, c.fields);
    }
}

TEST_F(FreshInstallation, FrequencyRowsAreFoundByTheirWholeKey) {
    {
        dao::Recordset rs = sinav.openTable("Frekans");
        for (int q : {1, 2}) {
            rs.addNew();
            rs.setValue("Kitap", "A");
            rs.setValue("sozelsayisal", "Sözel");
            rs.setValue("soruno", q);
            rs.update();
        }
    }
    dao::Recordset rs = sinav.openTable("Frekans");
    rs.setIndex("Kitap");
    rs.seek({QVariant(QString("A")), QVariant(QString("Sözel")), QVariant(2)});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.number("soruno"), 2);
    rs.seek({QVariant(QString("A")), QVariant(QString("Sayısal")), QVariant(2)});
    EXPECT_TRUE(rs.noMatch());
}

// The writers and the seekers of an exam's records spell the number field and its index each their
// own way; every exam table is found by its number as text, whatever the spelling.
TEST_F(FreshInstallation, ExamRecordsAreFoundByTheirNumberWhateverTheSpelling) {
    struct Case {
        const char* file;
        const char* table;
        const char* writtenAs;
        const char* indexAs;
    };
    const Case cases[] = {
        {db::kSinavDb, "sabit", "S_NO", "s_no"},   {db::kSinavDb, "SABIT2", "s_no", "S_No"},
        {db::kSinavDb, "Cevap", "S_No", "S_NO"},   {db::kSinavDb, "cevap2", "s_no", "S_NO"},
        {db::kZozDb, "sabit", "S_No", "S_NO"},     {db::kZozDb, "CEVAP", "s_NO", "s_no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table);
        dao::Database& d = database(c.file);
        for (const char* number : {"12", "012", " 12"}) {
            dao::Recordset rs = d.openTable(c.table);
            rs.addNew();
            rs.setValue(c.writtenAs, number);
            rs.update();
        }
        dao::Recordset rs = d.openTable(c.table);
        rs.setIndex(c.indexAs);
        rs.seek(QVariant(QString("012")));
        ASSERT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.text("s_no").toStdString(), "012");
        rs.seek(QVariant(QString("12 ")));
        EXPECT_TRUE(rs.noMatch());
    }
}

TEST_F(FreshInstallation, SubstituteDatabaseHoldsThePanelsRecordSources) {
    dao::Database gecici = dao::Database::open(db::kGeciciDb);
    for (const char* table : {"YUGECICI", "cevap2", "Cevap"})
        EXPECT_TRUE(gecici.hasTable(table)) << table;
}
