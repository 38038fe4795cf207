// Deleting a field of a stored table, and whether a table's definition can be changed.
#include "DaoFixture.h"

#include <sqlite3.h>

using namespace dao_test;
using dao::Error;
using dao::FieldType;

namespace {

class FieldDeletionTest : public DaoTest {
protected:
    // Every table's fields as "table.field" in order.
    std::string layout() const {
        std::string s;
        for (const QString& name : db.tableNames()) {
            const std::optional<dao::TableDef> def = db.tableDef(name);
            for (const dao::FieldDef& f : def->fields)
                s += (name + "." + f.name + " ").toStdString();
        }
        return s;
    }
};

TEST_F(FieldDeletionTest, TheFieldGoesAndEveryOtherValueAndPositionStays) {
    db.createTable({"t", {text("S_NO", 4), text("Not", 10), field("Puan", FieldType::Single)}, {{"S_NO", {"S_NO"}}}});
    dao::Recordset rs = db.openTable("t");
    for (const char* no : {"1", "2", "3"}) {
        rs.addNew();
        rs.setValue("S_NO", no);
        rs.setValue("Not", QString("n") + no);
        rs.setValue("Puan", 1.5);
        rs.update();
    }
    rs.setIndex("S_NO");
    rs.seek(QVariant("2"));
    const dao::Bookmark second = rs.bookmark();

    db.deleteField("T", "not");  // names match without regard to case

    const auto def = db.tableDef("t");
    ASSERT_TRUE(def);
    ASSERT_EQ(def->fields.size(), 2u);
    EXPECT_EQ(def->fields[0].name, "S_NO");
    EXPECT_EQ(def->fields[1].name, "Puan");
    ASSERT_EQ(def->indexes.size(), 1u);
    // The open recordset follows the new layout and still finds its records.
    rs.setBookmark(second);
    EXPECT_EQ(rs.text("S_NO"), "2");
    EXPECT_EQ(rs.number("Puan"), 1.5);
    expectError(Error::FieldNotFound, [&] { rs.value("Not"); });
    rs.seek(QVariant("3"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.recordCount(), 3);
    // The name is free again, for a field of another type.
    db.appendField("t", field("Not", FieldType::Double));
    rs.moveFirst();
    EXPECT_TRUE(rs.isNull("Not"));
}

TEST_F(FieldDeletionTest, WhatCannotBeDeletedFailsAndChangesNothing) {
    db.createTable({"t", {text("S_NO", 4), text("E_Adi", 20), text("E_Grno", 3), field("der", FieldType::Single)},
                    {{"Ad", {"E_Adi"}}, {"Grup", {"E_Grno", "der"}}}});
    db.createTable({"tek", {text("S_NO", 4)}, {}});
    const std::string before = layout();
    struct Case {
        const char* table;
        const char* field;
        Error::Code code;
    } cases[] = {
        {"t", "yok", Error::FieldNotFound},
        {"yok", "S_NO", Error::TableNotFound},
        {"t", "e_adi", Error::Sql},   // its own index, named apart from the field
        {"t", "der", Error::Sql},     // second field of a two-field index
        {"t", "E_GRNO", Error::Sql},  // first field of it
        {"tek", "S_NO", Error::Sql},  // a table keeps at least one field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        expectError(c.code, [&] { db.deleteField(c.table, c.field); });
    }
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(db.tableDef("t")->indexes.size(), 2u);
}

TEST_F(FieldDeletionTest, AnotherTablesIndexOnTheSameNameIsNoObstacle) {
    // Index names are per table here and global in the engine: "t" must not take the index "E_Adi"
    // of "T2" for one of its own, nor lose it.
    db.createTable({"t", {text("S_NO", 4), text("E_Adi", 20)}, {}});
    db.createTable({"T2", {text("S_NO", 4), text("E_Adi", 20)}, {{"E_Adi", {"E_Adi"}}}});
    db.deleteField("t", "E_Adi");
    EXPECT_FALSE(db.tableDef("t")->field("E_Adi"));
    EXPECT_TRUE(db.tableDef("T2")->index("E_Adi"));
    expectError(Error::Sql, [&] { db.deleteField("t2", "E_ADI"); });
}

TEST_F(FieldDeletionTest, HostileTableAndFieldNamesReachOnlyTheirField) {
    const QString table = "yux1\"; DROP TABLE keep; --", victim = "a\" TEXT); DROP TABLE keep; --";
    db.createTable({"keep", {text("S_NO", 4)}, {}});
    db.createTable({table, {text("S_NO", 4), text(victim, 5), text("b", 5)}, {{"S_NO", {"S_NO"}}}});
    db.deleteField(table, victim);
    const auto def = db.tableDef(table);
    ASSERT_TRUE(def);
    ASSERT_EQ(def->fields.size(), 2u);
    EXPECT_EQ(def->fields[1].name, "b");
    EXPECT_EQ(db.tableNames(), QStringList({"keep", table}));
}

TEST_F(FieldDeletionTest, OnlyTheEnginesOwnTablesCannotBeChanged) {
    makePeople();
    EXPECT_TRUE(db.tableUpdatable("PEOPLE"));
    ASSERT_EQ(sqlite3_exec(db.handle(), "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(db.tableUpdatable("sqlite_stat1"));
    expectError(Error::TableNotFound, [&] { db.tableUpdatable("nobody"); });
    db.close();
    expectError(Error::NotOpen, [&] { db.tableUpdatable("people"); });
}

}  // namespace
