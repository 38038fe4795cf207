/*
 * Writes three records to a new database, reads them back through an index with
 * rowsFromRecordset() and checks order, column names and a null. The records are added in another
 * order than their ranks, so the index alone can explain the order that comes out.
 */
#include "platform/dao/Dao.h"
#include "platform/report/RecordsetRows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(RecordsetRows, ReadsEveryRecordInIndexOrderWithNullsAndEveryField) {
    QTemporaryDir dir;
    dao::Database db = dao::Database::create(dir.filePath("sinav.mdb"));
    db.createTable({"yux7", {{"E_Adi", dao::FieldType::Text, 20}, {"E_ZOPUAN", dao::FieldType::Single, 0},
                             {"der_ZOV", dao::FieldType::Long, 0}},
                    {{"derece", {"der_ZOV"}}}});
    {
        // The inner block ends this recordset before the table is opened again for reading.
        dao::Recordset rs = db.openTable("yux7");
        // Ranks 2, 3 and 1 in order of entry must come back as Ali, Can, Ece. Ece has no score.
        const struct {
            const char* name;
            QVariant score;
            int rank;
        } people[] = {{"Can", 70.25, 2}, {"Ece", QVariant(), 3}, {"Ali", 91.5, 1}};
        for (const auto& p : people) {
            rs.addNew();
            rs.setValue("E_Adi", QString::fromUtf8(p.name));
            rs.setValue("E_ZOPUAN", p.score);
            rs.setValue("der_ZOV", p.rank);
            rs.update();
        }
    }
    // The table name is given in another case on purpose, as is the field name e_adi below.
    dao::Recordset rs = db.openTable("YUX7");
    rs.setIndex("derece");
    const report::Rows rows = report::rowsFromRecordset(rs);
    EXPECT_EQ(rows.columns(), (QStringList{"E_Adi", "E_ZOPUAN", "der_ZOV"}));
    ASSERT_EQ(rows.size(), 3u);
    const int name = rows.column("e_adi"), score = rows.column("E_ZOPUAN");
    EXPECT_EQ(rows.at(0, name).toString(), "Ali");
    EXPECT_EQ(rows.at(1, name).toString(), "Can");
    EXPECT_EQ(rows.at(2, name).toString(), "Ece");
    EXPECT_DOUBLE_EQ(rows.at(1, score).toDouble(), 70.25);
    // A null stays an invalid QVariant, so it can be told from a score of 0.
    EXPECT_FALSE(rows.at(2, score).isValid());
    // Reading moves the caller's own recordset, which is left at its end.
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rows.column("E_Tel"), -1);
}

}  // namespace
