// "Sınav Sil": the prompt, the refusal of the current exam, the menu lock around it, and the
// checked mode deciding which database loses the exam.
#include "app/Ana.h"
#include "db/Files.h"
#include "db/ResultTables.h"
#include "support/MainWindowTest.h"

#include <sqlite3.h>

#include <QAction>

#include <memory>

namespace {

using core::Mode;

// Runs the exam deletion command in a main window that is not shown, with scripted dialogs, and
// judges the outcome by what the databases still hold. A test adds an exam, scripts the number
// typed into the input box, runs the command and then looks for the constants record, the key
// record and the result table. The menu lock is checked twice: during the dialogs through a flag
// set by the dialog hook, and after the command has returned.
class DeletionCommandTest : public testing_support::MainWindowTest {
protected:
    bool showsWindow() const override { return false; }
    void SetUp() override {
        MainWindowTest::SetUp();
        // The lock has to be sampled while a dialog is up, since it is released again by the time
        // the command returns. Each dialog overwrites the flag, so a test reads the state at the
        // last one asked.
        dlg().onAsk = [this](const testing_support::Asked&) { lockedWhileAsking = ana->menusLocked(); };
    }

    static void add(dao::Recordset& rs, const QString& no) { testing_support::addExamRecord(rs, no); }
    static bool holds(dao::Recordset& rs, const QString& no) { return testing_support::holdsExam(rs, no); }
    // Exam `no` in the first mode and in course achievement, each with its result table.
    void addExams(const QString& no) {
        // Both databases get the same number, so a deletion that reaches into the wrong one shows
        // up as a missing record or table.
        add(ana->databases().constants(Mode::Zova), no);
        add(ana->databases().keys(Mode::Zova), no);
        db::CreateZovaResultTable(ana->databases().database(Mode::Zova), QStringLiteral("yux") + no);
        add(ana->databases().constants(Mode::DersBasari), no);
        add(ana->databases().keys(Mode::DersBasari), no);
        // One column is enough here, as the tests only ask whether this table exists. For exam 5
        // it is named yux5, as in the other database.
        ana->databases().database(Mode::DersBasari).createTable(
            {QStringLiteral("yux") + no, {{QStringLiteral("s_no"), dao::FieldType::Text, 4}}, {}});
    }
    void deleteTyped(const QString& typed) {
        // The answer is queued before the click because the command asks for the number while it
        // runs.
        dlg().inputAnswers.push_back(typed);
        ana->sinavsil_Click();
    }

    bool lockedWhileAsking = false;
};

TEST_F(DeletionCommandTest, EmptyEntryDeletesNothingAndFreesTheMenus) {
    addExams(QStringLiteral("5"));
    // Goes through the menu action found by its object name, so the action's connection to the
    // command is tested too; deleteTyped calls the handler directly.
    ana->findChild<QAction*>(QStringLiteral("sinavsil"))->trigger();  // cancelled: the empty text
    ASSERT_EQ(dlg().asked.size(), 1u);
    EXPECT_EQ(dlg().asked[0].kind, testing_support::Asked::Input);
    EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Silinecek sınav numarasını giriniz"));
    EXPECT_TRUE(dlg().asked[0].title.isEmpty());
    EXPECT_TRUE(dlg().asked[0].defaultText.isEmpty());
    EXPECT_TRUE(lockedWhileAsking);
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_TRUE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("5")));
    EXPECT_TRUE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux5")));
}

TEST_F(DeletionCommandTest, CurrentExamIsRefusedWithTheTwoLineMessage) {
    addExams(QStringLiteral("5"));
    // The first mode is the checked one, so this makes exam 5 the current exam the command has to
    // refuse.
    core::examContext().ZovaExamNo = QStringLiteral("5");
    deleteTyped(QStringLiteral("5"));

    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_EQ(dlg().messages()[0], QStringLiteral("Şu an aktif olan dosyayı silmeye çalıştınız.\rSınav No "
                                                  "Değiştirdikten sonra deneyiniz."));
    EXPECT_EQ(dlg().asked.back().buttons, forms::MsgButtons::Ok);
    EXPECT_EQ(dlg().asked.back().icon, forms::MsgIcon::None);
    // The refusal was the last dialog, so the menus were still locked while it was up, not only
    // during the input box.
    EXPECT_TRUE(lockedWhileAsking);
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_TRUE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("5")));
    EXPECT_TRUE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux5")));
}

TEST_F(DeletionCommandTest, CheckedModeDecidesWhatIsDeleted) {
    addExams(QStringLiteral("5"));
    core::examContext().DersBasariExamNo = QStringLiteral("5");  // another mode's current exam is no bar

    deleteTyped(QStringLiteral("5"));  // the first mode is checked
    EXPECT_TRUE(dlg().messages().empty());
    EXPECT_FALSE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("5")));
    EXPECT_FALSE(holds(ana->databases().keys(Mode::Zova), QStringLiteral("5")));
    EXPECT_FALSE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux5")));
    EXPECT_TRUE(holds(ana->databases().constants(Mode::DersBasari), QStringLiteral("5")));
    EXPECT_TRUE(ana->databases().database(Mode::DersBasari).hasTable(QStringLiteral("yux5")));
    EXPECT_EQ(core::examContext().DersBasariExamNo, QStringLiteral("5"));

    // Exam 5 stays current in course achievement, so typing 6 after the mode change is not
    // refused. The first mode's copy of exam 6 must now be the one that survives.
    addExams(QStringLiteral("6"));
    ana->zoz_Click();
    deleteTyped(QStringLiteral("6"));
    EXPECT_FALSE(holds(ana->databases().constants(Mode::DersBasari), QStringLiteral("6")));
    EXPECT_FALSE(holds(ana->databases().keys(Mode::DersBasari), QStringLiteral("6")));
    EXPECT_FALSE(ana->databases().database(Mode::DersBasari).hasTable(QStringLiteral("yux6")));
    EXPECT_TRUE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("6")));
    EXPECT_TRUE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux6")));
    EXPECT_FALSE(ana->menusLocked());
}

TEST_F(DeletionCommandTest, EvaluationsResultRecordsetDoesNotKeepTheTable) {
    addExams(QStringLiteral("8"));
    // Leaves a recordset open on the exam's own result table. SQLite refuses to drop a table while
    // a statement on the same connection is still reading it, so an open recordset must not stand
    // in the way of the deletion.
    ana->databases().resultTable(Mode::Zova) = ana->databases().database(Mode::Zova).openTable(QStringLiteral("yux8"));
    ana->databases().resultTable(Mode::Zova).setIndex(QStringLiteral("E_ZOPUAN"));
    ana->databases().resultTable(Mode::Zova).moveFirst();

    deleteTyped(QStringLiteral("8"));
    EXPECT_TRUE(dlg().messages().empty());
    EXPECT_FALSE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux8")));
    EXPECT_FALSE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("8")));
}

TEST_F(DeletionCommandTest, TableThatCannotBeDroppedIsReportedAndNothingIsDeleted) {
    addExams(QStringLiteral("9"));
    dao::Database writer = dao::Database::open(QLatin1String(db::kSinavDb));
    sqlite3_busy_timeout(ana->databases().database(Mode::Zova).handle(), 50);  // no need to wait the writer out here
    // SQLite allows one writer at a time. The uncommitted record written below keeps the write
    // lock with this second connection, so the window's own connection cannot drop the table.
    writer.begin();
    {
        dao::Recordset rs = writer.openTable(QStringLiteral("Gruplar"));
        rs.addNew();
        rs.setValue(QStringLiteral("E_GrNO"), QStringLiteral("001"));
        rs.update();
    }
    deleteTyped(QStringLiteral("9"));
    // Comes after the command, because ending the transaction sooner would free the lock and let
    // the deletion succeed. It also discards the group record.
    writer.rollback();

    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("silinmedi")));
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_TRUE(ana->databases().database(Mode::Zova).hasTable(QStringLiteral("yux9")));
    // The records must outlive the failed drop as well; otherwise yux9 would remain without the
    // constants and keys that belong to it.
    EXPECT_TRUE(holds(ana->databases().constants(Mode::Zova), QStringLiteral("9")));
    EXPECT_TRUE(holds(ana->databases().keys(Mode::Zova), QStringLiteral("9")));
}

}  // namespace
