// Databases, table definitions, transactions and compaction.
#include "DaoFixture.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "support/FileAlone.h"
#include "support/UnwritableFile.h"

using namespace dao_test;
using dao::Error;
using dao::FieldType;

namespace {

class DatabaseTest : public DaoTest {};

TEST_F(DatabaseTest, OpeningAMissingFileFailsAndCreatesNothing) {
    const QString missing = path("yok.mdb");
    expectError(Error::FileNotFound, [&] { dao::Database::open(missing); });
    EXPECT_FALSE(QFileInfo::exists(missing));
    expectError(Error::AlreadyExists, [&] { dao::Database::create(path("test.mdb")); });
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseIsCorrupt) {
    QFile f(path("bozuk.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    expectError(Error::Corrupt, [&] { dao::Database::open(path("bozuk.mdb")); });
}

TEST_F(DatabaseTest, ClosingMakesTheDatabaseAndItsRecordsetsUnusable) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    dao::Database copy = db;
    db.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_FALSE(rs.isOpen());
    expectError(Error::NotOpen, [&] { rs.moveFirst(); });
    expectError(Error::NotOpen, [&] { copy.tableNames(); });
}

// ---- The program's last close ------------------------------------------------------------------

// Whether the database file, copied on its own, holds the person.
bool fileAloneHolds(const QString& file, const QString& no) {
    return testing_support::FileAlone(file).holds(QStringLiteral("people"), QStringLiteral("S_NO"), no);
}

TEST_F(DatabaseTest, ClosingEveryConnectionRollsBackWhatIsOpenAndLeavesTheFileAloneWhole) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "KALIR");
    dao::Database other = dao::Database::open(path("test.mdb"));  // a window's own connection
    dao::Recordset seen = other.openTable("people");
    seen.moveFirst();
    db.begin();
    addPerson(rs, "2", "GIDER");  // a run stopped half-way
    ASSERT_TRUE(QFileInfo::exists(path("test.mdb-wal")));

    EXPECT_TRUE(dao::closeAllDatabases().isEmpty());
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(other.isOpen());
    EXPECT_FALSE(QFileInfo::exists(path("test.mdb-wal")));
    EXPECT_TRUE(fileAloneHolds(path("test.mdb"), "1"));
    EXPECT_FALSE(fileAloneHolds(path("test.mdb"), "2"));
}

TEST_F(DatabaseTest, ACloseThatCannotFoldTheLogBackNamesTheFileAndTheTwoFilesKeepTheResults) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "KALIR");
    dao::setFoldLogOnClose(false);
    const QStringList left = dao::closeAllDatabases();
    dao::setFoldLogOnClose(true);
    EXPECT_EQ(left, QStringList{path("test.mdb")});
    EXPECT_TRUE(QFileInfo::exists(path("test.mdb-wal")));
    // Together the two files still hold it; the next close folds the log back.
    dao::Database again = dao::Database::open(path("test.mdb"));
    dao::Recordset found = again.openTable("people");
    EXPECT_EQ(found.recordCount(), 1);
    found.close();
    EXPECT_TRUE(dao::closeAllDatabases().isEmpty());
    EXPECT_TRUE(fileAloneHolds(path("test.mdb"), "1"));
}

TEST_F(DatabaseTest, AFileThatCannotBeWrittenOpensForReadingOnly) {
    makePeople();
    EXPECT_FALSE(db.isReadOnly());
    db.close();
    EXPECT_FALSE(db.isReadOnly());
    testing_support::UnwritableFile unwritable(path("test.mdb"));
    if (!unwritable.made())
        GTEST_SKIP() << "no way to make a file unwritable here";
    dao::Database d = dao::Database::open(path("test.mdb"));
    EXPECT_TRUE(d.isReadOnly());
    dao::Recordset rs = d.openTable("people");
    EXPECT_THROW(addPerson(rs, "1", "YAZILMAZ"), dao::Error);
    d.close();
}

TEST_F(DatabaseTest, AReadOnlyConnectionReadsBesideAWriterAndWritesNothing) {
    makePeople();
    {
        dao::Recordset people = db.openTable("people");
        addPerson(people, "1", "Ayşe");
    }
    dao::Database reader = dao::Database::openReadOnly(db.path());
    dao::Recordset rs = reader.openTable("people");
    const long before = rs.recordCount();
    ASSERT_GT(before, 0);
    rs.moveFirst();
    expectError(Error::Sql, [&] {
        rs.edit();
        rs.setValue("E_Adi", QStringLiteral("değişti"));
        rs.update();
    });
    expectError(Error::Sql, [&] { reader.createTable({"yeni", {text("a", 5)}, {}}); });
    EXPECT_FALSE(db.hasTable("yeni"));

    dao::Recordset writer = db.openTable("people");
    addPerson(writer, "2", "Yeni");
    EXPECT_EQ(reader.openTable("people").recordCount(), before + 1);
    expectError(Error::FileNotFound, [&] { dao::Database::openReadOnly(path("yok.mdb")); });
}

TEST_F(DatabaseTest, TablesFieldsAndIndexesKeepCreationOrder) {
    db.createTable({"zeta", {text("b", 5), field("a", FieldType::Double), field("Tarih", FieldType::DateTime)},
                    {{"second", {"a"}}, {"first", {"b", "a"}}}});
    db.createTable({"alpha", {field("m", FieldType::Memo), field("l", FieldType::Long), field("i", FieldType::Integer),
                              field("s", FieldType::Single), field("ok", FieldType::Boolean)},
                    {}});
    EXPECT_EQ(db.tableNames(), QStringList({"zeta", "alpha"}));

    const auto def = db.tableDef("ZETA");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->name, "zeta");
    ASSERT_EQ(def->fields.size(), 3u);
    EXPECT_EQ(def->fields[0].name, "b");
    EXPECT_EQ(def->fields[0].type, FieldType::Text);
    EXPECT_EQ(def->fields[0].size, 5);
    EXPECT_EQ(def->fields[1].type, FieldType::Double);
    EXPECT_EQ(def->fields[2].type, FieldType::DateTime);
    ASSERT_EQ(def->indexes.size(), 2u);
    EXPECT_EQ(def->indexes[0].name, "second");
    EXPECT_EQ(def->indexes[1].name, "first");
    EXPECT_EQ(def->indexes[1].fields, QStringList({"b", "a"}));

    const auto alpha = db.tableDef("alpha");
    ASSERT_TRUE(alpha);
    std::vector<FieldType> types;
    for (const auto& f : alpha->fields)
        types.push_back(f.type);
    EXPECT_EQ(types, (std::vector<FieldType>{FieldType::Memo, FieldType::Long, FieldType::Integer, FieldType::Single,
                                             FieldType::Boolean}));
}

TEST_F(DatabaseTest, CreatingAnExistingTableFailsAndChangesNothing) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "Ali", 5.0);
    rs.close();
    expectError(Error::AlreadyExists, [&] { db.createTable({"PEOPLE", {text("x", 1)}, {{"x", {"x"}}}}); });
    const auto def = db.tableDef("people");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fields.size(), 3u);
    EXPECT_EQ(def->indexes.size(), 3u);
    EXPECT_EQ(db.openTable("people").recordCount(), 1);
}

TEST_F(DatabaseTest, AFailingIndexLeavesNoTableBehind) {
    expectError(Error::FieldNotFound, [&] { db.createTable({"t", {text("a", 3)}, {{"i", {"missing"}}}}); });
    EXPECT_FALSE(db.hasTable("t"));
}

TEST_F(DatabaseTest, AppendFieldAddsAtTheEndWithNullInStoredRecords) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "Ali", 5.0);
    db.appendField("People", text("E_Tel", 10));
    expectError(Error::AlreadyExists, [&] { db.appendField("people", text("e_tel", 3)); });
    expectError(Error::TableNotFound, [&] { db.appendField("nobody", text("E_Tel", 10)); });
    const auto def = db.tableDef("people");
    ASSERT_EQ(def->fields.size(), 4u);
    EXPECT_EQ(def->fields.back().name, "E_Tel");
    EXPECT_EQ(def->fields.back().size, 10);

    dao::Recordset again = db.openTable("people");
    again.moveFirst();
    EXPECT_TRUE(again.isNull("E_TEL"));
    EXPECT_EQ(again.text("E_Adi"), "Ali");
    again.edit();
    again.setValue("e_tel", "5551234");
    again.update();
    EXPECT_EQ(again.text("E_Tel"), "5551234");
}

TEST_F(DatabaseTest, CreateIndexChecksNameAndFields) {
    makePeople();
    expectError(Error::AlreadyExists, [&] { db.createIndex("people", {"s_no", {"E_Adi"}}); });
    expectError(Error::FieldNotFound, [&] { db.createIndex("people", {"Numara", {"E_Grno"}}); });
    expectError(Error::TableNotFound, [&] { db.createIndex("nobody", {"Numara", {"E_Grno"}}); });
    db.createIndex("PEOPLE", {"Both", {"E_Adi", "S_NO"}});
    const auto def = db.tableDef("people");
    ASSERT_EQ(def->indexes.size(), 4u);
    EXPECT_EQ(def->indexes.back().name, "Both");
}

TEST_F(DatabaseTest, NamesMatchWithoutRegardToCase) {
    db.createTable({"GeciciCevap", {text("S_NO", 4), text("Sozel_A", 120)}, {{"S_No", {"s_no"}}}});
    EXPECT_TRUE(db.hasTable("gecicicevap"));
    dao::Recordset rs = db.openTable("GECICICEVAP");
    rs.setIndex("S_NO");
    EXPECT_EQ(rs.index(), "S_No");
    rs.addNew();
    rs.setValue("s_no", "12");
    rs.setValue("SOZEL_A", "ABCDE");
    rs.update();
    rs.seek(QVariant("12"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("sozel_a"), "ABCDE");
    EXPECT_EQ(rs.tableName(), "GeciciCevap");
}

TEST_F(DatabaseTest, IndexNamesArePerTable) {
    makePeople("yux1");
    makePeople("zo21");
    db.createTable({"sabit2", {text("S_NO", 4)}, {{"S_NO", {"S_NO"}}}});
    for (const char* t : {"yux1", "zo21", "sabit2"}) {
        const auto def = db.tableDef(t);
        ASSERT_TRUE(def) << t;
        ASSERT_TRUE(def->index("S_NO")) << t;
        EXPECT_EQ(def->index("S_NO")->fields, QStringList({"S_NO"})) << t;
    }
    db.deleteTable("yux1");
    EXPECT_TRUE(db.tableDef("zo21")->index("s_no"));
    dao::Recordset rs = db.openTable("zo21");
    rs.setIndex("S_NO");
    expectError(Error::IndexNotFound, [&] { rs.setIndex("Numara"); });
}

// Typed exam numbers become table names, so no table name and index name may meet in the one
// namespace the engine keeps for both.
TEST_F(DatabaseTest, TypedTableNamesNeverMeetAnotherTablesIndexes) {
    makePeople("yux7");                 // indexes S_NO, E_Adi, Puan
    makePeople("yux7__S_NO");           // a name an exam number "7__S_NO" gives
    makePeople("yux7#S_NO");
    db.createTable({"a", {text("x", 4)}, {{"b__c", {"x"}}}});
    db.createTable({"a__b", {text("x", 4)}, {{"c", {"x"}}}});
    for (const char* t : {"yux7", "yux7__S_NO", "yux7#S_NO"}) {
        const auto def = db.tableDef(t);
        ASSERT_TRUE(def) << t;
        ASSERT_EQ(def->indexes.size(), 3u) << t;
        EXPECT_EQ(def->indexes[0].name, QStringLiteral("S_NO")) << t;
    }
    EXPECT_EQ(db.tableDef("a")->indexes[0].name, QStringLiteral("b__c"));
    EXPECT_EQ(db.tableDef("a__b")->indexes[0].name, QStringLiteral("c"));
    db.deleteTable("yux7__S_NO");
    dao::Recordset rs = db.openTable("yux7");
    rs.setIndex("S_NO");
}

TEST_F(DatabaseTest, SuspendedIndexesComeBackExactlyAsTheyWere) {
    makePeople("yux1");  // indexes S_NO, E_Adi, Puan
    auto indexSql = [&] {
        QStringList out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.handle(), "SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY rowid", -1, &s,
                           nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + " " +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
        return out;
    };
    const QStringList before = indexSql();
    expectError(Error::Sql, [&] { dao::SuspendedIndexes outside(db, "yux1"); });

    {
        dao::Transaction t(db);
        dao::SuspendedIndexes suspended(db, "yux1");
        EXPECT_TRUE(db.tableDef("yux1")->indexes.empty());
        dao::Recordset rs = db.openTable("yux1");
        addPerson(rs, "1", "Şule", 50.0);
        addPerson(rs, "2", "Ali", 70.0);
        suspended.restore({"e_adi"});  // with S_NO before it; Puan stays dropped
        const auto partly = db.tableDef("yux1");
        ASSERT_EQ(partly->indexes.size(), 2u);
        EXPECT_EQ(partly->indexes[1].name, QStringLiteral("E_Adi"));
        rs.setIndex("E_Adi");
        EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"Ali", "Şule"}));
        rs.close();
        suspended.restoreAll();
        t.commit();
    }
    EXPECT_EQ(indexSql(), before);
    dao::Recordset rs = db.openTable("yux1");
    rs.setIndex("E_Adi");
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"Ali", "Şule"}));

    {  // dropped and never restored by hand: back when the scope ends, and a rollback keeps them too
        dao::Transaction t(db);
        dao::SuspendedIndexes suspended(db, "yux1");
    }
    EXPECT_EQ(indexSql(), before);

    // An index kept in place for the bulk edit is sought on meanwhile; built behind the others at
    // the end, the indexes come back in their order, whether built one by one or all at once.
    for (const char* kept : {"S_NO", "E_Adi", "Puan"}) {
        for (bool oneByOne : {false, true}) {
            SCOPED_TRACE(std::string(kept) + (oneByOne ? ", one by one" : ", all at once"));
            dao::Transaction t(db);
            dao::SuspendedIndexes suspended(db, "yux1", {QString::fromLatin1(kept).toLower()});
            const auto during = db.tableDef("yux1");
            ASSERT_EQ(during->indexes.size(), 1u);
            EXPECT_EQ(during->indexes[0].name, QString::fromLatin1(kept));
            dao::Recordset rs = db.openTable("yux1");
            rs.setIndex(QString::fromLatin1(kept));
            addPerson(rs, "3", "Zeki", 60.0);
            if (oneByOne)
                for (const char* index : {"S_NO", "E_Adi", "Puan"}) suspended.restore({QString::fromLatin1(index)});
            suspended.restoreAll();
            rs.close();
            EXPECT_EQ(indexSql(), before);
        }
    }
}

// A recordset left open on an index over a bulk write keeps that index's order all through, and
// the index is its own again once built.
TEST_F(DatabaseTest, ARecordsetKeepsItsIndexWhileTheIndexesAreSuspended) {
    makePeople("yux1");
    dao::Recordset rs = db.openTable("yux1");
    addPerson(rs, "1", "Şule");
    addPerson(rs, "2", "ılgın");
    rs.setIndex("e_adi");
    dao::Recordset other = db.openTable("yux1");
    other.setIndex("E_Adi");
    const QStringList sorted = {"Ayla", "ılgın", "Zeki"};
    {
        dao::Transaction t(db);
        dao::SuspendedIndexes suspended(db, "yux1");
        addPerson(rs, "3", "Zeki");
        EXPECT_EQ(rs.index(), "E_Adi");
        EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"ılgın", "Şule", "Zeki"}));
        EXPECT_EQ(walk(other, "E_Adi"), QStringList({"ılgın", "Şule", "Zeki"}));
        rs.seek(QVariant("ŞULE"));
        ASSERT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.text("S_NO"), "1");
        rs.edit();  // a key of the dropped index: the record moves in both orders
        rs.setValue("E_Adi", "Ayla");
        rs.update();
        EXPECT_EQ(walk(rs, "E_Adi"), sorted);
        EXPECT_EQ(walk(other, "E_Adi"), sorted);
        suspended.restoreAll();
        EXPECT_EQ(walk(rs, "E_Adi"), sorted);
        t.commit();
    }
    EXPECT_EQ(rs.index(), "E_Adi");
    EXPECT_EQ(walkBack(rs, "E_Adi"), QStringList(sorted.rbegin(), sorted.rend()));
}

TEST_F(DatabaseTest, DeleteTableRemovesOnlyThatTable) {
    makePeople("a");
    makePeople("b");
    db.deleteTable("A");
    EXPECT_EQ(db.tableNames(), QStringList({"b"}));
    expectError(Error::TableNotFound, [&] { db.deleteTable("a"); });
    expectError(Error::TableNotFound, [&] { db.openTable("a"); });
    makePeople("a");  // its indexes went with it, so the names are free again
    EXPECT_EQ(db.tableDef("a")->indexes.size(), 3u);
}

// Result tables are named from typed text; whatever it holds, only that table is touched.
TEST_F(DatabaseTest, TypedTableNamesCannotReachBeyondTheirTable) {
    makePeople("yux1");
    dao::Recordset victim = db.openTable("yux1");
    addPerson(victim, "1", "Ali");
    victim.close();
    const QStringList typed = {"yux1\"; DROP TABLE yux1; --", "yux'1", "yux[1]", "yux1;", "yux \"\"x\"\"",
                               "yux1) ; DELETE FROM yux1", "yux`1`", "yuxİş"};
    for (const QString& name : typed) {
        SCOPED_TRACE(name.toStdString());
        db.createTable({name, {text("S_NO", 4), text("E_Adi", 20)}, {{"S_NO", {"S_NO"}}}});
        ASSERT_TRUE(db.hasTable(name));
        EXPECT_EQ(db.tableDef(name)->name, name);
        EXPECT_TRUE(db.tableDef(name)->index("S_NO"));
        dao::Recordset rs = db.openTable(name);
        rs.addNew();
        rs.setValue("S_NO", "2");
        rs.update();
        rs.setIndex("S_NO");
        rs.seek(QVariant("2"));
        EXPECT_FALSE(rs.noMatch());
        db.appendField(name, text("E_Tel", 10));
        db.createIndex(name, {"E_Adi", {"E_Adi"}});
        rs.close();
        db.deleteTable(name);
        EXPECT_FALSE(db.hasTable(name));
    }
    EXPECT_EQ(db.tableNames(), QStringList({"yux1"}));
    EXPECT_EQ(db.tableDef("yux1")->indexes.size(), 3u);
    EXPECT_EQ(db.openTable("yux1").recordCount(), 1);
}

TEST_F(DatabaseTest, FieldAndIndexNamesAreQuotedToo) {
    const QString f1 = "a\"b", f2 = "c]; DROP TABLE t; --", idx = "i\"x[1]";
    db.createTable({"t", {text(f1, 5), text(f2, 5)}, {{idx, {f1, f2}}}});
    const auto def = db.tableDef("t");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fields[0].name, f1);
    EXPECT_EQ(def->fields[1].name, f2);
    ASSERT_EQ(def->indexes.size(), 1u);
    EXPECT_EQ(def->indexes[0].name, idx);
    EXPECT_EQ(def->indexes[0].fields, QStringList({f1, f2}));
    dao::Recordset rs = db.openTable("t");
    rs.addNew();
    rs.setValue(f1, "x");
    rs.setValue(f2, "y");
    rs.update();
    rs.setIndex(idx);
    rs.seek({QVariant("X"), QVariant("Y")});
    EXPECT_FALSE(rs.noMatch());
    rs.findFirst({f2, dao::Criterion::BeginsWith, QString("y")});
    EXPECT_FALSE(rs.noMatch());
}

TEST_F(DatabaseTest, TransactionsCommitAndRollBack) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    db.begin();
    EXPECT_TRUE(db.inTransaction());
    addPerson(rs, "1", "Ali");
    addPerson(rs, "2", "Veli");
    EXPECT_EQ(rs.recordCount(), 2);
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.moveFirst();
    EXPECT_TRUE(rs.eof());

    {
        dao::Transaction t(db);
        addPerson(rs, "3", "Ayşe");
        t.commit();
    }
    {
        dao::Transaction t(db);  // not committed: rolled back when it goes
        addPerson(rs, "4", "Fatma");
    }
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"Ayşe"}));
    expectError(Error::Sql, [&] { db.commit(); });
    expectError(Error::Sql, [&] { db.rollback(); });
    db.begin();
    expectError(Error::Sql, [&] { db.begin(); });
    db.commit();
}

TEST_F(DatabaseTest, RollbackUndoesDefinitionsToo) {
    db.begin();
    makePeople();
    db.appendField("people", text("E_Tel", 10));
    db.rollback();
    EXPECT_FALSE(db.hasTable("people"));
}

TEST_F(DatabaseTest, DeleteAllRecordsEmptiesOnlyThatTable) {
    makePeople("a");
    makePeople("b");
    dao::Recordset a = db.openTable("a");
    dao::Recordset b = db.openTable("b");
    addPerson(a, "1", "x");
    addPerson(b, "1", "y");
    a.moveFirst();
    db.deleteAllRecords("A");
    EXPECT_EQ(a.recordCount(), 0);
    a.moveFirst();
    EXPECT_TRUE(a.eof() && a.bof());
    EXPECT_EQ(b.recordCount(), 1);
    expectError(Error::TableNotFound, [&] { db.deleteAllRecords("c"); });
}

TEST_F(DatabaseTest, CompactionCopiesEverythingAndRefusesAnExistingTarget) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    for (int i = 0; i < 50; ++i)
        addPerson(rs, QString::number(i), QStringLiteral("Öğrenci %1").arg(i), i / 3.0);
    rs.close();
    db.close();
    const QString source = path("test.mdb");
    const QByteArray before = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    dao::compactDatabase(source, path("yuxkemo.mdb"));
    expectError(Error::AlreadyExists, [&] { dao::compactDatabase(source, path("yuxkemo.mdb")); });
    expectError(Error::FileNotFound, [&] { dao::compactDatabase(path("yok.mdb"), path("yeni.mdb")); });
    EXPECT_FALSE(QFileInfo::exists(path("yeni.mdb")));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    dao::Database copy = dao::Database::open(path("yuxkemo.mdb"));
    const auto def = copy.tableDef("people");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->indexes.size(), 3u);
    dao::Recordset c = copy.openTable("people");
    EXPECT_EQ(c.recordCount(), 50);
    c.setIndex("S_NO");
    c.seek(QVariant("17"));
    ASSERT_FALSE(c.noMatch());
    EXPECT_EQ(c.text("E_Adi"), "Öğrenci 17");
    EXPECT_DOUBLE_EQ(c.number("Puan"), static_cast<double>(static_cast<float>(17 / 3.0)));
}

// What one connection commits, another's recordset sees at its next move or seek.
TEST_F(DatabaseTest, ASecondConnectionSeesCommittedRowsAtItsNextMove) {
    makePeople();
    dao::Database other = dao::Database::open(path("test.mdb"));
    dao::Recordset mine = db.openTable("people");
    dao::Recordset theirs = other.openTable("people");
    theirs.setIndex("S_NO");
    addPerson(mine, "1", "Ali");
    addPerson(mine, "3", "Can");
    theirs.moveFirst();
    EXPECT_EQ(walk(theirs, "E_Adi"), QStringList({"Ali", "Can"}));

    addPerson(mine, "2", "Berk");
    theirs.seek(QVariant("2"));
    ASSERT_FALSE(theirs.noMatch());
    EXPECT_EQ(theirs.text("E_Adi"), "Berk");
    EXPECT_EQ(theirs.absolutePosition(), 1);
    theirs.moveNext();
    EXPECT_EQ(theirs.text("E_Adi"), "Can");

    // An edit made over there.
    theirs.edit();
    theirs.setValue("E_Adi", "Cem");
    theirs.update();
    mine.moveFirst();
    EXPECT_EQ(walk(mine, "E_Adi"), QStringList({"Ali", "Cem", "Berk"}));

    // A transaction of the other connection is seen only once committed.
    other.begin();
    theirs.addNew();
    theirs.setValue("S_NO", "4");
    theirs.update();
    EXPECT_EQ(mine.recordCount(), 3);
    other.commit();
    EXPECT_EQ(mine.recordCount(), 4);
}

TEST_F(DatabaseTest, ABusyWriterIsReportedAsBusy) {
    makePeople();
    dao::Database other = dao::Database::open(path("test.mdb"));
    sqlite3* raw = other.handle();
    ASSERT_NE(raw, nullptr);
    db.begin();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "Ali");
    // The second writer waits for the busy timeout; a short one keeps the test quick.
    sqlite3_busy_timeout(raw, 50);
    expectError(Error::Busy, [&] { other.begin(); });
    db.commit();
}

TEST_F(DatabaseTest, AFileThatCannotGrowIsReportedAsAFullDiskAndKeepsWhatWasCommitted) {
    makePeople();
    dao::Recordset rs = db.openTable("people");
    addPerson(rs, "1", "Ali");
    // A file held at its present size fails as a full disk does (SQLITE_FULL).
    ASSERT_EQ(sqlite3_exec(db.handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    expectError(Error::DiskFull, [&] {
        dao::Transaction transaction(db);
        for (int i = 0; i < 2000; ++i) addPerson(rs, QString::number(i), QStringLiteral("Kişi %1").arg(i));
        transaction.commit();
    });
    EXPECT_EQ(db.openTable("people").recordCount(), 1);
}

}  // namespace
