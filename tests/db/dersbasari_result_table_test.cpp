// The course-achievement result table: its exact layout, which the course lists bind by position and
// name, the order its group index gives, and an existing table left alone.
#include "LayoutChecks.h"

#include "db/DersBasariResultTable.h"
#include "db/Files.h"
#include "support/ZozDatabaseTest.h"

using namespace db_test;
using FT = dao::FieldType;

namespace {

const std::vector<F> kFields = {
    {"s_no", FT::Text, 4},    {"E_Adi", FT::Text, 20},  {"E_Grno", FT::Text, 3},  {"E_DERNO", FT::Text, 5},
    {"E_KT", FT::Text, 1},
    {"E_FD", FT::Single},     {"E_FY", FT::Single},     {"E_FN", FT::Single},
    {"E_SD", FT::Single},     {"E_SY", FT::Single},     {"E_SN", FT::Single},
    {"E_FENPUAN", FT::Single}, {"E_SOSPUAN", FT::Single}, {"E_EAPUAN", FT::Single},
    {"E_MATD", FT::Single},   {"E_MATY", FT::Single},   {"E_MATN", FT::Single},
    {"E_FIZD", FT::Single},   {"E_FIZY", FT::Single},   {"E_FIZN", FT::Single},
    {"E_KIMD", FT::Single},   {"E_KIMY", FT::Single},   {"E_KIMN", FT::Single},
    {"E_BIYD", FT::Single},   {"E_BIYY", FT::Single},   {"E_BIYN", FT::Single},
    {"E_TURD", FT::Single},   {"E_TURY", FT::Single},   {"E_TURN", FT::Single},
    {"E_TARD", FT::Single},   {"E_TARY", FT::Single},   {"E_TARN", FT::Single},
    {"E_COGD", FT::Single},   {"E_COGY", FT::Single},   {"E_COGN", FT::Single},
    {"E_FELD", FT::Single},   {"E_FELY", FT::Single},   {"E_FELN", FT::Single},
    {"der_fen", FT::Single},  {"der_sos", FT::Single},  {"der_ea", FT::Single},
    {"gder_fen", FT::Single}, {"gder_sos", FT::Single}, {"gder_ea", FT::Single},
    {"E_CEVFEN", FT::Text, 100}, {"E_CEVSOS", FT::Text, 100},
    {"tt", FT::Single},       {"E_FENALAN", FT::Single}, {"E_SOSALAN", FT::Single}, {"E_EAALAN", FT::Single},
    {"E_FENAD", FT::Single},  {"E_SOSAD", FT::Single},  {"E_EAAD", FT::Single},
};

const std::vector<I> kIndexes = {
    {"E_Adi", {"E_Adi"}},   {"E_SOSPUAN", {"E_SOSPUAN"}}, {"E_DERNO", {"E_DERNO"}},
    {"der_sos", {"der_sos"}}, {"GrupSos", {"E_Grno", "der_sos"}},
};

class DersBasariResultTable : public testing_support::ZozDatabaseTest {
protected:
    void add(const QString& table, const QString& name, const QString& group, double score, double rank) {
        dao::Recordset rs = zoz.openTable(table);
        rs.addNew();
        rs.setValue("E_Adi", name);
        rs.setValue("E_GrNO", group);
        rs.setValue("E_sospuan", score);
        rs.setValue("der_sos", rank);
        rs.update();
    }
};

}  // namespace

TEST_F(DersBasariResultTable, NewTableHasTheFieldsAndIndexesInOrderAndNoRecords) {
    db::CreateDersBasariResultTable(zoz, "yux12");
    const dao::TableDef def = storedDef(zoz, "yux12");
    EXPECT_EQ(fieldTexts(def), fieldTexts(kFields));
    EXPECT_EQ(indexTexts(def), indexTexts(kIndexes));
    EXPECT_EQ(recordCount(zoz, "yux12"), 0);
    EXPECT_EQ(fieldTexts(db::dersBasariResultTableDef("yux12")), fieldTexts(kFields));
    // The ZOVA database is not touched.
    EXPECT_FALSE(dao::Database::open(db::kSinavDb).hasTable("yux12"));
}

TEST_F(DersBasariResultTable, AnExistingTableIsLeftAsItIs) {
    // An older table of that name with another layout and records of its own.
    zoz.createTable({"yux3", {{"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}}, {{"E_Adi", {"E_Adi"}}}});
    {
        dao::Recordset rs = zoz.openTable("yux3");
        rs.addNew();
        rs.setValue("E_Adi", "ESKİ KAYIT");
        rs.update();
    }
    const std::string before = snapshot(zoz);
    try {
        db::CreateDersBasariResultTable(zoz, "yux3");
        ADD_FAILURE() << "creating over an existing table succeeded";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.code(), dao::Error::AlreadyExists);
    }
    EXPECT_EQ(snapshot(zoz), before);
    EXPECT_FALSE(zoz.inTransaction());
}

TEST_F(DersBasariResultTable, GroupIndexOrdersByGroupThenOverallRankAndKeepsEqualKeys) {
    db::CreateDersBasariResultTable(zoz, "yux4");
    add("yux4", "CEM", "12", 40, 3);
    add("yux4", "ALİ", "03", 55, 1);
    add("yux4", "ALİ", "12", 40, 2);  // same name and score as others: nothing is unique
    add("yux4", "DEMET", "03", 30, 4);
    dao::Recordset rs = zoz.openTable("yux4");
    ASSERT_EQ(rs.recordCount(), 4);
    rs.setIndex("GrupSos");
    std::vector<std::string> order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        order.push_back((rs.text("E_Grno") + "/" + rs.text("der_sos")).toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"03/1", "03/4", "12/2", "12/3"}));
}
