// The older result layouts: the four-subject table, the per-topic fields and the field step.
#include "db/LayoutChecks.h"

#include "db/Files.h"
#include "db/ResultTables.h"
#include "legacy/LegacyLayouts.h"
#include "support/InstallFolder.h"
#include "support/MainWindowTest.h"

#include <sqlite3.h>

#include <optional>

using namespace db_test;
using FT = dao::FieldType;

namespace {

// The expected layout, 90 fields in stored order, with a size given for the text fields. The order
// counts, since the tests compare whole lists and expect later additions behind these. Many of the
// lower-case names, such as mat1d, meet a per-topic name that differs in case alone, which is why
// a later step adds 85 fields here and not 107.
const std::vector<F> kFourSubjectFields = {
    {"s_no", FT::Text, 4},       {"E_Adi", FT::Text, 20},     {"E_Grno", FT::Text, 3},
    {"E_DERNO", FT::Text, 5},    {"E_KT", FT::Text, 1},
    {"E_FD", FT::Single},        {"E_FY", FT::Single},        {"E_FN", FT::Single},
    {"E_MD", FT::Single},        {"E_MY", FT::Single},        {"E_MN", FT::Single},
    {"E_TD", FT::Single},        {"E_TY", FT::Single},        {"E_TN", FT::Single},
    {"E_SD", FT::Single},        {"E_SY", FT::Single},        {"E_SN", FT::Single},
    {"E_FENPUAN", FT::Single},   {"E_MATPUAN", FT::Single},   {"E_TURPUAN", FT::Single},
    {"E_SOSPUAN", FT::Single},   {"E_TOPPUAN", FT::Single},
    {"der_fen", FT::Single},     {"der_mat", FT::Single},     {"der_tur", FT::Single},
    {"der_sos", FT::Single},     {"der_top", FT::Single},
    {"gder_fen", FT::Single},    {"gder_mat", FT::Single},    {"gder_tur", FT::Single},
    {"gder_sos", FT::Single},    {"gder_top", FT::Single},
    {"E_CEVFEN", FT::Text, 30},  {"E_CEVMAT", FT::Text, 30},  {"E_CEVTUR", FT::Text, 30},
    {"E_CEVSOS", FT::Text, 30},
    {"DFEN", FT::Text, 30},      {"DMAT", FT::Text, 30},      {"DTUR", FT::Text, 30},
    {"DSOS", FT::Text, 30},
    {"tt", FT::Single},
    {"fenbas", FT::Single},      {"matbas", FT::Single},      {"turbas", FT::Single},
    {"sosbas", FT::Single},      {"topbas", FT::Single},
    {"E_FENPUANT", FT::Single},  {"E_MATPUANT", FT::Single},  {"E_TURPUANT", FT::Single},
    {"E_SOSPUANT", FT::Single},  {"E_TOPPUANT", FT::Single},
    {"fen1d", FT::Single}, {"fen1y", FT::Single}, {"fen1n", FT::Single}, {"fen2d", FT::Single},
    {"fen2y", FT::Single}, {"fen2n", FT::Single}, {"fen3d", FT::Single}, {"fen3y", FT::Single},
    {"fen3n", FT::Single},
    {"mat1d", FT::Single}, {"mat1y", FT::Single}, {"mat1n", FT::Single}, {"mat2d", FT::Single},
    {"mat2y", FT::Single}, {"mat2n", FT::Single}, {"mat3d", FT::Single}, {"mat3y", FT::Single},
    {"mat3n", FT::Single},
    {"tur1d", FT::Single}, {"tur1y", FT::Single}, {"tur1n", FT::Single}, {"tur2d", FT::Single},
    {"tur2y", FT::Single}, {"tur2n", FT::Single}, {"tur3d", FT::Single}, {"tur3y", FT::Single},
    {"tur3n", FT::Single},
    {"sos1d", FT::Single}, {"sos1y", FT::Single}, {"sos1n", FT::Single}, {"sos2d", FT::Single},
    {"sos2y", FT::Single}, {"sos2n", FT::Single}, {"sos3d", FT::Single}, {"sos3y", FT::Single},
    {"sos3n", FT::Single},
    {"E_Top_Der", FT::Single},   {"E_Top_Gr_Der", FT::Single}, {"GrupAdi", FT::Text, 50},
};

// Each entry is an index name followed by the fields it covers, in key order. Those that lead with
// E_Grno order the records by group first and by rank within it. The index E_Top_Gr_Der covers
// E_Grno and E_Top_Der; the field that shares its name is in no index.
const std::vector<I> kFourSubjectIndexes = {
    {"E_Adi", {"E_Adi"}},           {"E_FENPUAN", {"E_FENPUAN"}}, {"E_MATPUAN", {"E_MATPUAN"}},
    {"E_TURPUAN", {"E_TURPUAN"}},   {"E_SOSPUAN", {"E_SOSPUAN"}}, {"E_TOPPUAN", {"E_TOPPUAN"}},
    {"E_DERNO", {"E_DERNO"}},       {"der_fen", {"der_fen"}},     {"der_mat", {"der_mat"}},
    {"der_tur", {"der_tur"}},       {"der_sos", {"der_sos"}},     {"der_top", {"der_top"}},
    {"GrupFen", {"E_Grno", "der_fen"}}, {"GrupMat", {"E_Grno", "der_mat"}},
    {"GrupTur", {"E_Grno", "der_tur"}}, {"GrupSos", {"E_Grno", "der_sos"}},
    {"GrupTop", {"E_Grno", "der_top"}}, {"E_TOPPUANT", {"E_TOPPUANT"}},
    {"E_Top_Der", {"E_Top_Der"}},   {"E_Top_Gr_Der", {"E_Grno", "E_Top_Der"}},
};

// The per-topic fields as written down, one line per subject.
std::vector<F> topicFieldsWritten() {
    // These five come first, then 102 names from the lines below: 15 each for MAT and TUR, 12 each
    // for the other six, 107 fields in all. The order is the one in which the fields are expected
    // to be appended.
    std::vector<F> out = {{"DFEN", FT::Text, 120}, {"DSOS", FT::Text, 120},
                          {"fenbas", FT::Single},  {"sosbas", FT::Single}, {"eabas", FT::Single}};
    // Static because the entries built below are given c_str() pointers into these strings: the
    // characters have to outlive the call. A plain local list would be destroyed on return, while
    // the caller still holds the result.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const char* line : {
                 "MAT1D MAT1Y MAT1N MAT2D MAT2Y MAT2N MAT3D MAT3Y MAT3N MAT4D MAT4Y MAT4N MAT5D MAT5Y MAT5N",
                 "FIZ1D FIZ1Y FIZ1N FIZ2D FIZ2Y FIZ2N FIZ3D FIZ3Y FIZ3N FIZ4D FIZ4Y FIZ4N",
                 "KIM1D KIM1Y KIM1N KIM2D KIM2Y KIM2N KIM3D KIM3Y KIM3N KIM4D KIM4Y KIM4N",
                 "BIY1D BIY1Y BIY1N BIY2D BIY2Y BIY2N BIY3D BIY3Y BIY3N BIY4D BIY4Y BIY4N",
                 "TUR1D TUR1Y TUR1N TUR2D TUR2Y TUR2N TUR3D TUR3Y TUR3N TUR4D TUR4Y TUR4N TUR5D TUR5Y TUR5N",
                 "TAR1D TAR1Y TAR1N TAR2D TAR2Y TAR2N TAR3D TAR3Y TAR3N TAR4D TAR4Y TAR4N",
                 "COG1D COG1Y COG1N COG2D COG2Y COG2N COG3D COG3Y COG3N COG4D COG4Y COG4N",
                 "FEL1D FEL1Y FEL1N FEL2D FEL2Y FEL2N FEL3D FEL3Y FEL3N FEL4D FEL4Y FEL4N"})
            for (const QString& name : QString::fromLatin1(line).split(' '))
                all.push_back(name.toStdString());
        return all;
    }();
    // Bound by reference on purpose. A copy made for each turn would take its characters with it
    // and leave the pointer just stored dangling.
    for (const std::string& name : names)
        out.push_back({name.c_str(), FT::Single});
    return out;
}

// Compares the part of each text before the first space, which is the field's name, with the given
// names, ignoring case: a text that starts with MAT1D is dropped when names holds mat1d. The list
// is taken by value, so the caller's own stays whole.
std::vector<std::string> withoutNames(std::vector<std::string> texts, const QStringList& names) {
    std::erase_if(texts, [&](const std::string& t) {
        return names.contains(QString::fromStdString(t).section(' ', 0, 0), Qt::CaseInsensitive);
    });
    return texts;
}

// Puts b behind a and keeps both orders, which is how a table should look after fields were
// appended to it.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Opens both databases of the install folder for each test. Most tests work on sinav and keep zoz
// in view to show that a change stayed in the one file.
class LegacyLayoutsTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(path(db::kSinavDb));
        zoz = dao::Database::open(path(db::kZozDb));
    }
    void TearDown() override {
        // Both connections close before the base fixture's teardown, so that neither still holds
        // its file open by then.
        sinav.close();
        zoz.close();
        InstallFolderTest::TearDown();
    }

    // Fills in E_Adi alone, so the table needs a field of that name. One such record is enough to
    // show whether a later step kept the table's contents.
    static void addRecord(dao::Database& database, const QString& table, const QString& name) {
        dao::Recordset rs = database.openTable(table);
        rs.addNew();
        rs.setValue("E_Adi", name);
        rs.update();
    }
    // Both databases as one text, taken before and after a step; equal texts mean that the step
    // changed nothing in either file. The separator keeps the end of one snapshot apart from the
    // start of the next.
    std::string both() const { return snapshot(sinav) + "----\n" + snapshot(zoz); }

    dao::Database sinav, zoz;
};

// ---- The four-subject table ---------------------------------------------------------------------

TEST_F(LegacyLayoutsTest, ANewNameGetsTheWholeLayoutAndNoIndexIsUnique) {
    legacy::CreateFourSubjectResultTable(sinav, "eski1");
    const dao::TableDef def = storedDef(sinav, "eski1");
    EXPECT_EQ(fieldTexts(def), fieldTexts(kFourSubjectFields));
    EXPECT_EQ(indexTexts(def), indexTexts(kFourSubjectIndexes));
    EXPECT_EQ(recordCount(sinav, "eski1"), 0);
    EXPECT_FALSE(zoz.hasTable("eski1"));

    // Two candidates alike in name, score and every rank are both kept.
    dao::Recordset rs = sinav.openTable("eski1");
    // The two records agree in every field that one of the indexes covers, so a unique index would
    // refuse the second update(). Leaving a field out would weaken this, because SQLite does not
    // count nulls as duplicates of each other.
    for (int i = 0; i < 2; ++i) {
        rs.addNew();
        for (const char* field : {"E_Adi", "E_DERNO", "E_Grno"})
            rs.setValue(field, "A1");
        for (const char* field : {"E_FENPUAN", "E_MATPUAN", "E_TURPUAN", "E_SOSPUAN", "E_TOPPUAN", "E_TOPPUANT",
                                  "der_fen", "der_mat", "der_tur", "der_sos", "der_top", "E_Top_Der"})
            rs.setValue(field, 1.0);
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 2);
    // The index has to be set before the seek, and the key values follow its field order: E_Grno,
    // then E_Top_Der. Searching for a1 finds the stored A1, so the index compares text without
    // regard to case.
    rs.setIndex("E_Top_Gr_Der");
    rs.seek({QVariant("a1"), QVariant(1.0)});
    EXPECT_FALSE(rs.noMatch());
}

TEST_F(LegacyLayoutsTest, ANameThatIsTakenOrReservedChangesNothing) {
    db::CreateZovaResultTable(sinav, "yux5");
    addRecord(sinav, "yux5", "Ali");
    legacy::CreateFourSubjectResultTable(sinav, "eski1");
    addRecord(sinav, "eski1", "Veli");
    // Taken after the records were added, so a refused call that emptied or replaced yux5 or eski1
    // would show up as well as one that left a new table behind.
    const std::string before = both();
    struct Case {
        const char* name;
        dao::Error::Code code;
    } cases[] = {
        {"yux5", dao::Error::AlreadyExists},     // a result table with its records
        {"eski1", dao::Error::AlreadyExists},    // a rerun
        {"ESKI1", dao::Error::AlreadyExists},    // names match without regard to case
        {"sabit", dao::Error::Sql},              // a table of the catalogue
        {"Ogrenci", dao::Error::Sql},            // of the catalogue, though not in this file
        {"4#yux5#E_Adi", dao::Error::Sql},       // the layer's own name for an index of yux5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand because the error code matters too: a taken name gives AlreadyExists, a
        // reserved one gives Sql. ADD_FAILURE is reached only when the call returns normally.
        try {
            legacy::CreateFourSubjectResultTable(sinav, c.name);
            ADD_FAILURE() << "no error";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
        }
        EXPECT_EQ(both(), before);
    }
}

TEST_F(LegacyLayoutsTest, AHostileNameIsOnlyEverATableName) {
    // If the name were pasted into SQL without doubling its quote, the quote would end the
    // identifier and the rest would run as a statement that drops sabit.
    const QString name = "eski\"; DROP TABLE sabit; --";
    const std::string before = snapshot(sinav);
    legacy::CreateFourSubjectResultTable(sinav, name);
    const dao::TableDef def = storedDef(sinav, name);
    EXPECT_EQ(def.name, name);
    EXPECT_EQ(indexTexts(def), indexTexts(kFourSubjectIndexes));
    // Adding fields puts the same name into other statements, so the quoting is tried there too.
    // The table ends with 90 fields of its own and 85 added ones, 175 together.
    legacy::AddTopicFieldsToResultTable(sinav, name);
    EXPECT_EQ(storedDef(sinav, name).fields.size(), 90u + 85u);
    sinav.deleteTable(name);
    // With the oddly named table deleted, the database reads as it did at the start, so sabit and
    // its contents are still there.
    EXPECT_EQ(snapshot(sinav), before);
}

// ---- The per-topic fields -----------------------------------------------------------------------

TEST_F(LegacyLayoutsTest, ATableWithoutThemGetsAllAfterItsOwnAndASecondRunAddsNone) {
    const std::vector<F> own = {{"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}};
    sinav.createTable({"yux3", {{"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}}, {{"E_Adi", {"E_Adi"}}}});
    addRecord(sinav, "yux3", "Ali");
    legacy::AddTopicFieldsToResultTable(sinav, "yux3");
    // The two fields the table had keep their places and the 107 topic fields follow, 109 in all;
    // the record already in it survives.
    EXPECT_EQ(fieldTexts(storedDef(sinav, "yux3")), joined(fieldTexts(own), fieldTexts(topicFieldsWritten())));
    EXPECT_EQ(recordCount(sinav, "yux3"), 1);

    const std::string after = both();
    legacy::AddTopicFieldsToResultTable(sinav, "yux3");
    EXPECT_EQ(both(), after);
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(LegacyLayoutsTest, OnAFourSubjectTableOnlyTheMissingOnesAreAdded) {
    legacy::CreateFourSubjectResultTable(sinav, "eski1");
    addRecord(sinav, "eski1", "Veli");
    legacy::AddTopicFieldsToResultTable(sinav, "eski1");

    // A topic field meets a field of the table when the names differ in case alone (MAT1D and
    // mat1d): that one, like DFEN of 30 characters, stays as it was.
    QStringList present;
    for (const F& f : kFourSubjectFields)
        present << QString::fromLatin1(f.name);
    // Of the 107 topic fields 22 are there already: DFEN, DSOS, fenbas and sosbas, nine MAT fields
    // and nine TUR fields for topics 1 to 3. That leaves 85, among them eabas, topics 4 and 5 of
    // MAT and TUR, and all of the other six groups.
    const std::vector<std::string> added = withoutNames(fieldTexts(topicFieldsWritten()), present);
    EXPECT_EQ(added.size(), 85u);
    const dao::TableDef def = storedDef(sinav, "eski1");
    EXPECT_EQ(fieldTexts(def), joined(fieldTexts(kFourSubjectFields), added));
    EXPECT_EQ(indexTexts(def), indexTexts(kFourSubjectIndexes));
    EXPECT_EQ(recordCount(sinav, "eski1"), 1);

    const std::string after = both();
    legacy::AddTopicFieldsToResultTable(sinav, "eski1");
    EXPECT_EQ(both(), after);
}

TEST_F(LegacyLayoutsTest, OnlyATableOfSinavOutsideTheCatalogueIsReached) {
    zoz.createTable({"yux7", {{"s_no", FT::Text, 4}}, {}});  // a course-achievement result table
    const std::string before = both();
    // yux7 exists only in the other database and yok in neither. Unlike creating a table under a
    // bad name, these calls are passed over quietly: an exception would end the test as a failure.
    for (const char* name : {"yux7", "yok", "sabit", "YUGECICI", "gecicicevap"}) {
        SCOPED_TRACE(name);
        legacy::AddTopicFieldsToResultTable(sinav, name);
        EXPECT_EQ(both(), before);
    }
    // A second connection to the same file, so closing it leaves sinav open for the snapshot that
    // follows.
    dao::Database closed = dao::Database::open(path(db::kSinavDb));
    closed.close();
    legacy::AddTopicFieldsToResultTable(closed, "yux7");
    EXPECT_EQ(both(), before);
}

// ---- Appending or deleting one field --------------------------------------------------------------

class FieldStepTest : public LegacyLayoutsTest {
protected:
    // Gives the field step a small table with one record. The index Ad covers E_Adi while Puan is
    // in no index, so the tests have one field that may be deleted and one that may not.
    void SetUp() override {
        LegacyLayoutsTest::SetUp();
        sinav.createTable({"eski1",
                           {{"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}, {"Puan", FT::Single}},
                           {{"Ad", {"E_Adi"}}}});
        addRecord(sinav, "eski1", "Ali");
    }
    // Leaves out type and size as empty optionals when a test gives none, which is a different
    // request from any real type or size. The definition may be null.
    void run(const legacy::StoredTableDef* tdf, const QString& command, const QString& name,
             std::optional<FT> type = std::nullopt, std::optional<int> size = std::nullopt) {
        legacy::AppendDeleteField(dlg(), nullptr, tdf, command, name, type, size);
    }
};

TEST_F(FieldStepTest, AppendAddsTheFieldAsGivenAndDeleteRemovesIt) {
    // The table was created as eski1 and the field below as Puan; ESKI1 and puan reach them all
    // the same, since names match without regard to case.
    const legacy::StoredTableDef tdf{sinav, "ESKI1"};
    run(&tdf, "APPEND", "E_Tel", FT::Text, 10);
    run(&tdf, "APPEND", "Tarih", FT::DateTime);
    run(&tdf, "APPEND", "Not", FT::Text);  // no size: the largest text
    run(&tdf, "DELETE", "puan");
    // New fields stand at the end in the order of the calls, and Puan is gone from the third
    // place. The text field given no size was stored with 255.
    EXPECT_EQ(fieldTexts(storedDef(sinav, "eski1")),
              fieldTexts(std::vector<F>{{"s_no", FT::Text, 4}, {"E_Adi", FT::Text, 20}, {"E_Tel", FT::Text, 10},
                                        {"Tarih", FT::DateTime}, {"Not", FT::Text, 255}}));
    dao::Recordset rs = sinav.openTable("eski1");
    rs.moveFirst();
    EXPECT_EQ(rs.text("E_Adi"), "Ali");

    // Either database: the definition says which.
    zoz.createTable({"eski2", {{"s_no", FT::Text, 4}}, {}});
    const legacy::StoredTableDef other{zoz, "eski2"};
    run(&other, "APPEND", "E_Adi", FT::Text, 20);
    EXPECT_TRUE(storedDef(zoz, "eski2").field("E_Adi"));
    EXPECT_FALSE(sinav.hasTable("eski2"));
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(FieldStepTest, AnyOtherCommandTextDoesNothing) {
    const legacy::StoredTableDef tdf{sinav, "eski1"};
    const std::string before = both();
    for (const char* command : {"append", "Append", "delete", "Delete", " APPEND", "APPEND ", " DELETE", "DELETE ",
                                "\tDELETE", "", "APPENDX", "ADD", "DROP"}) {
        SCOPED_TRACE(command);
        // One call that would succeed as an APPEND and one that would succeed as a DELETE, Puan
        // being in no index. A command text wrongly accepted as either would therefore change the
        // snapshot.
        run(&tdf, command, "Yeni", FT::Text, 5);
        run(&tdf, command, "Puan");
        EXPECT_EQ(both(), before);
    }
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(FieldStepTest, AFailingStepIsPassedOverWithoutAMessage) {
    // Three targets: an ordinary table, and a catalogue table in each of the two databases.
    const legacy::StoredTableDef tdf{sinav, "eski1"}, sabit{sinav, "sabit"}, keys{zoz, "Cevap"};
    const std::string before = both();
    struct Case {
        const legacy::StoredTableDef* tdf;
        const char* command;
        const char* name;
        std::optional<FT> type;
        std::optional<int> size;
    } cases[] = {
        {&tdf, "APPEND", "e_adi", FT::Single, std::nullopt},  // a field of that name is there
        {&tdf, "APPEND", "Yeni", std::nullopt, 5},            // no type
        {&tdf, "APPEND", "Yeni", FT::Text, 300},              // a text longer than any
        {&tdf, "APPEND", "", FT::Text, 5},                    // no name
        {&tdf, "DELETE", "yok", std::nullopt, std::nullopt},  // no such field
        {&tdf, "DELETE", "E_Adi", std::nullopt, std::nullopt},  // an index covers it
        {&sabit, "DELETE", "tarih", std::nullopt, std::nullopt},  // tables of the catalogue keep their layout
        {&sabit, "APPEND", "Yeni", FT::Text, 5},
        {&keys, "DELETE", "sozel_a", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.name);
        // Nothing is thrown and nothing is reported: the caller cannot tell a failed step from a
        // successful one except by reading the layout again. The unchanged snapshot shows that no
        // step was left half done.
        run(c.tdf, c.command, c.name, c.type, c.size);
        EXPECT_EQ(both(), before);
    }
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(FieldStepTest, ADefinitionThatCannotBeChangedGetsTheMessageWhateverTheCommand) {
    // ANALYZE makes SQLite create sqlite_stat1, a table that belongs to the engine. It runs before
    // the snapshot is taken, so the new table does not count as a change.
    ASSERT_EQ(sqlite3_exec(sinav.handle(), "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    dao::Database closed = dao::Database::open(path(db::kSinavDb));
    closed.close();
    // Building a definition checks nothing: it can name a table that does not exist or refer to a
    // closed database. The trouble appears only when the field step uses it.
    const legacy::StoredTableDef engines{sinav, "sqlite_stat1"}, gone{sinav, "silindi"}, ofClosed{closed, "eski1"};
    const std::string before = both();
    struct Definition {
        const char* what;
        const legacy::StoredTableDef* tdf;
    } definitions[] = {{"none", nullptr}, {"the engine's own", &engines}, {"a table gone", &gone},
                       {"a closed database", &ofClosed}};
    // Every definition is tried with every command. Even append and the empty text, which do
    // nothing on an ordinary table, bring the message here, so the definition is judged before the
    // command is looked at.
    for (const Definition& d : definitions)
        for (const char* command : {"APPEND", "DELETE", "append", ""}) {
            SCOPED_TRACE(std::string(d.what) + " / " + command);
            // Cleared on each turn so that the size of 1 below counts this call's box alone.
            dlg().asked.clear();
            // tbl is a real column of sqlite_stat1, so the DELETE would have something to remove
            // if the engine's table were let through.
            run(d.tdf, command, "tbl", FT::Text, 5);
            ASSERT_EQ(dlg().asked.size(), 1u);
            const testing_support::Asked& box = dlg().asked[0];
            EXPECT_EQ(box.kind, testing_support::Asked::Message);
            EXPECT_EQ(box.text, "TableDef not Updatable! Unable to complete task.");
            EXPECT_EQ(box.buttons, forms::MsgButtons::Ok);
            EXPECT_EQ(box.title, QString());  // the application's own caption
            EXPECT_EQ(both(), before);
        }
}

TEST_F(FieldStepTest, AHostileFieldNameIsOnlyEverAFieldName) {
    const QString name = "a\" TEXT); DROP TABLE sabit; --";
    const legacy::StoredTableDef tdf{sinav, "eski1"};
    const std::string before = both();
    // Unless its quote is doubled, this name would close the column's identifier and go on as SQL
    // of its own.
    run(&tdf, "APPEND", name, FT::Text, 5);
    const dao::TableDef def = storedDef(sinav, "eski1");
    ASSERT_EQ(def.fields.size(), 4u);
    EXPECT_EQ(def.fields.back().name, name);
    EXPECT_EQ(def.fields.back().size, 5);
    run(&tdf, "DELETE", name);
    // Deleting the field under the same name brings back the very snapshot taken at the start, so
    // neither step touched sabit.
    EXPECT_EQ(both(), before);
}

// ---- Through the main window --------------------------------------------------------------------

class AnaLegacyTest : public testing_support::MainWindowTest {
protected:
    bool showsWindow() const override { return false; }
};

TEST_F(AnaLegacyTest, TheTableOperationsWorkOnSinavAndTheFieldStepOnTheDefinitionGiven) {
    // The same table name in the other database, with a single field. Since yux8 then exists in
    // both, the field counts tell which database an operation reached.
    ana->databases().database(core::Mode::DersBasari).createTable({"yux8", {{"s_no", FT::Text, 4}}, {}});
    ana->CreateFourSubjectResultTable("yux8");
    EXPECT_EQ(fieldTexts(storedDef(ana->databases().database(core::Mode::Zova), "yux8")), fieldTexts(kFourSubjectFields));
    // The second call finds the name taken in the Zova database, and the window lets the error
    // through to its caller. The first call succeeded although the other database already had a
    // yux8.
    EXPECT_THROW(ana->CreateFourSubjectResultTable("yux8"), dao::Error);
    ana->AddTopicFieldsToResultTable("yux8");
    EXPECT_EQ(storedDef(ana->databases().database(core::Mode::Zova), "yux8").fields.size(), 90u + 85u);
    // Still one field here against 175 in the Zova database: adding the topic fields did not stray
    // into the table of the same name.
    EXPECT_EQ(storedDef(ana->databases().database(core::Mode::DersBasari), "yux8").fields.size(), 1u);

    // The field step has no database of its own choosing; the definition carries it, so this
    // append lands in the DersBasari table.
    const legacy::StoredTableDef tdf{ana->databases().database(core::Mode::DersBasari), "yux8"};
    ana->AppendDeleteField(&tdf, "APPEND", "E_Tel", FT::Text, 10);
    EXPECT_TRUE(storedDef(ana->databases().database(core::Mode::DersBasari), "yux8").field("E_Tel"));
    dlg().asked.clear();
    // Without a definition there is no table to work on: the message is the whole effect, and the
    // E_Tel appended above stays.
    ana->AppendDeleteField(nullptr, "DELETE", "E_Tel");
    EXPECT_EQ(dlg().messages(), std::vector<QString>{legacy::kNotUpdatableMessage});
    EXPECT_TRUE(storedDef(ana->databases().database(core::Mode::DersBasari), "yux8").field("E_Tel"));
}

}  // namespace
