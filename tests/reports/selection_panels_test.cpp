// The two selections of the report side that no command reaches: the missed-question panel
// (Frame12) with the record selection it hands to the report cards, and the earlier-exams panel
// (Frame4) with its two lists, its caps and its buttons.
#include "app/Ana.h"
#include "app/Module1.h"
#include "reports/EarlierExamsPanel.h"
#include "reports/MissedQuestionPanel.h"
#include "reports/ReportChoices.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using core::Mode;

// The title, the flag and the selection formula are globals that outlive the main window of one
// test, so this fixture puts them back to empty before each test. A selection left by an earlier
// test could otherwise pass for one made by the test that is running.
class SelectionPanelTest : public testing_support::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        reports::MissedListTitle.clear();
        reports::MissedListFlag = 0;
        reports::ReportSelectionFormula = nullptr;
    }
    void TearDown() override {
        // The formula is emptied before the base fixture runs its own teardown, so no selection
        // stays behind in the global for a later test.
        reports::ReportSelectionFormula = nullptr;
        MainWindowTest::TearDown();
    }
};

// ---- Missed-question panel -----------------------------------------------------------------------

TEST_F(SelectionPanelTest, MissedQuestionPanelShowsInTheFirstModeOnly) {
    // In these two modes the call must leave the frame hidden. They run before the first mode
    // shows it, so the frame cannot be visible from an earlier step.
    for (Mode m : {Mode::Zova2, Mode::DersBasari}) {
        switchTo(m);
        ana->ShowMissedQuestionFrame();
        EXPECT_FALSE(testing_support::control<reports::MissedQuestionPanel>(*ana, "Frame12")->isVisible());
    }
    switchTo(Mode::Zova);
    reports::MissedQuestionPanel* panel = ana->missedQuestionPanel();
    // Both lists are moved off the texts expected below, so the checks after the call prove that
    // showing the panel puts them back to "Sözel" and "A". The question number is treated
    // differently: the typed "12" survives the showing.
    panel->Combo8->setCurrentIndex(1);
    panel->Combo9->setCurrentIndex(3);
    panel->Text1_10->setText("12");
    ana->ShowMissedQuestionFrame();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Combo8->currentText(), "Sözel");
    EXPECT_EQ(panel->Combo9->currentText(), "A");
    EXPECT_EQ(panel->Text1_10->text(), "12");
    EXPECT_EQ(panel->Text1_10->maxLength(), 3);
}

TEST_F(SelectionPanelTest, ListeAcceptsEveryQuestionOfThePartAndNothingElse) {
    switchTo(Mode::Zova);
    ana->ShowMissedQuestionFrame();
    reports::MissedQuestionPanel* panel = testing_support::control<reports::MissedQuestionPanel>(*ana, "Frame12");
    struct Case {
        const char* typed;
        bool accepted;
    };
    // 1 and 120 are the accepted ends of the range and 0 and 121 lie just outside it. The empty,
    // non-numeric and negative entries must be refused in the same way.
    const Case cases[] = {{"0", false}, {"121", false}, {"", false}, {"x", false}, {"-3", false},
                          {"1", true},  {"91", true},   {"120", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted case leaves all three globals set, so they are reset for each entry. The
        // title gets a marker instead of an empty text, which lets a refused entry prove that the
        // old title was not touched.
        reports::MissedListTitle = "önce";
        reports::MissedListFlag = 0;
        reports::ReportSelectionFormula = nullptr;
        panel->Text1_10->setText(c.typed);
        QTest::mouseClick(panel->Command35, Qt::LeftButton);
        EXPECT_EQ(reports::MissedListFlag, c.accepted ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(reports::ReportSelectionFormula), c.accepted);
        // The title is the part's name, three spaces and the number as typed, so 91 gives "Sözel
        // 91".
        EXPECT_EQ(reports::MissedListTitle, c.accepted ? "Sözel   " + QString(c.typed) : QString("önce"));
    }
}

TEST_F(SelectionPanelTest, TheSelectionHoldsTheCandidatesOfTheBookletWhoMissedTheQuestion) {
    switchTo(Mode::Zova);
    ana->ShowMissedQuestionFrame();
    reports::MissedQuestionPanel* panel = testing_support::control<reports::MissedQuestionPanel>(*ana, "Frame12");
    panel->Combo8->setCurrentIndex(1);  // Sayısal
    panel->Combo9->setCurrentIndex(1);  // B
    panel->Text1_10->setText("3");
    reports::RecordSelection handed;
    // The shower stands in for the window that would list the records. It copies the selection it
    // is handed, because the reference is only known to be good during the call and the checks run
    // after the click.
    panel->setListShower([&](const reports::RecordSelection& s) { handed = s; });
    QTest::mouseClick(panel->Command35, Qt::LeftButton);
    ASSERT_TRUE(handed);
    EXPECT_EQ(reports::MissedListTitle, "Sayısal   3");

    // The order of these fields must match the order of the values appended below: booklet, then
    // the marks of the two parts.
    report::Rows rows(QStringList{"E_Kit", "E_CEVSOS", "E_CEVFEN"});
    struct Case {
        const char* name;
        const char* booklet;
        const char* fen;
        bool selected;
    };
    // Question 3 is the third character of E_CEVFEN. A capital there counts as right, so "ABC" is
    // not selected, while the small letter in "ABd", a blank, a "*" or a string of one character
    // counts as missed. The last case has a missed mark and is left out by its booklet alone.
    const Case cases[] = {
        {"right", "B", "ABC", false},
        {"right to a two-choice or X key", "B", "ABD", false},
        {"wrong", "B", "ABd", true},
        {"blank", "B", "AB ", true},
        {"invalid mark", "B", "AB*", true},
        {"string ends before the question", "B", " ", true},
        {"another booklet", "A", "ABd", false},
    };
    // E_CEVSOS holds capitals throughout, so a selection that read the wrong part would find no
    // missed question and fail the cases that expect one.
    for (const Case& c : cases)
        rows.append({QString(c.booklet), QString("AAAAAA"), QString(c.fen)});
    // The copy handed to the shower and the global formula are asked about the same record, since
    // both must give the same answer.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(handed(report::Record(rows, i)), cases[i].selected);
        EXPECT_EQ(reports::ReportSelectionFormula(report::Record(rows, i)), cases[i].selected);
    }
}

TEST_F(SelectionPanelTest, KapatHidesThePanelAndLeavesALockItDidNotTake) {
    switchTo(Mode::Zova);
    Module1::DisableMainMenus();  // another screen holds the lock
    ana->ShowMissedQuestionFrame();
    QTest::mouseClick(testing_support::control<reports::MissedQuestionPanel>(*ana, "Frame12")->Command36,
                      Qt::LeftButton);
    EXPECT_FALSE(testing_support::control<reports::MissedQuestionPanel>(*ana, "Frame12")->isVisible());
    EXPECT_TRUE(ana->menusLocked());
    // The test took this lock itself, so it also gives it back.
    Module1::EnableMainMenus();
}

// ---- Earlier-exams panel -------------------------------------------------------------------------

class EarlierExamsTest : public SelectionPanelTest {
protected:
    // Exams 1..count of the first mode, exam k dated k days after a start, entered in reverse
    // date order so the list must follow the date index.
    void addExams(int count) {
        // The records go in through the main window's own recordset. With a count of 5, exam 5
        // dated 06.01.2026 is entered first and exam 1 dated 02.01.2026 last.
        dao::Recordset& sabit = ana->databases().SabitRs;
        for (int k = count; k >= 1; --k) {
            sabit.addNew();
            sabit.setValue("s_no", QString::number(k));
            sabit.setValue("tarih", QDate(2026, 1, 1).addDays(k));
            sabit.update();
        }
    }
    // Both values are variants so that a test can leave one out: a default QVariant stands for a
    // record without a date.
    void addExam(const QVariant& no, const QVariant& date) {
        ana->databases().SabitRs.addNew();
        ana->databases().SabitRs.setValue("s_no", no);
        ana->databases().SabitRs.setValue("tarih", date);
        ana->databases().SabitRs.update();
    }
    reports::EarlierExamsPanel* open() {
        ana->ShowExamSelectionFrame();
        return testing_support::control<reports::EarlierExamsPanel>(*ana, "Frame4");
    }
    static QStringList lines(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The row is made current and also selected, so it counts as chosen under either notion. It
    // must exist, because item() returns null for a row outside the list.
    static void choose(QListWidget* list, int row) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }
    reports::ReportChoices& choices() { return *ana->findChild<reports::ReportChoices*>(); }
};

TEST_F(EarlierExamsTest, ListsFiftyOtherExamsInDateOrder) {
    switchTo(Mode::Zova);
    addExams(55);
    addExam(QString(), QDate(2025, 1, 1));  // no exam number
    addExam(QString("77"), QVariant());     // no date, and the latest in no order
    core::examContext().ZovaExamNo = "2";
    reports::EarlierExamsPanel* panel = open();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ana->menusLocked());
    const QStringList l = lines(panel->List1);
    // Of the 57 records, the one without a number and the current exam drop out, which leaves 55.
    // The cap therefore decides the size. The check is an assertion because fixed rows are read
    // next.
    ASSERT_EQ(l.size(), reports::kListedExams);
    // Null dates come first in the date index.
    EXPECT_EQ(l[0], "  77" + QString(10, u' '));
    // The number is right-aligned in four places. Two spaces and the date follow, or ten spaces
    // when there is no date.
    EXPECT_EQ(l[1], "   1  02.01.2026");
    EXPECT_EQ(l[2], "   3  04.01.2026");  // the current exam 2 is left out
    // Exam 77 takes row 0 and exam 1 row 1. With exam 2 missing, each later row n holds exam n +
    // 1, so row 49 is exam 50.
    EXPECT_EQ(l[49], "  50  " + QDate(2026, 1, 1).addDays(50).toString("dd.MM.yyyy"));
    EXPECT_TRUE(panel->List2->count() == 0);
    EXPECT_TRUE(panel->Command8->isEnabled());
    EXPECT_TRUE(panel->Command7->isEnabled());
    EXPECT_FALSE(panel->Command6->isEnabled());
}

TEST_F(EarlierExamsTest, PicksUpToThreeAndMovesThemBack) {
    switchTo(Mode::Zova);
    addExams(5);
    addExam(QString("7"), QVariant());
    reports::EarlierExamsPanel* panel = open();
    ASSERT_EQ(panel->List1->count(), 6);

    QTest::mouseClick(panel->Command8, Qt::LeftButton);  // nothing chosen: nothing moves
    EXPECT_EQ(choices().PickedExamCount, 0);

    choose(panel->List1, 0);  // exam 7, no date
    QTest::mouseClick(panel->Command8, Qt::LeftButton);
    // The picked numbers and dates are counted from 1, so the first pick is in element 1.
    EXPECT_EQ(choices().PickedExamNos[1], "7");
    EXPECT_EQ(choices().PickedExamDates[1], "");
    EXPECT_TRUE(panel->Command6->isEnabled());
    choose(panel->List1, 0);  // exam 1
    QTest::mouseClick(panel->Command8, Qt::LeftButton);
    // A picked line leaves List1 and the rows below move up. With exams 7 and 1 gone the list
    // reads 2, 3, 4, 5, so row 1 is exam 3.
    choose(panel->List1, 1);  // exam 3
    QTest::mouseClick(panel->Command8, Qt::LeftButton);
    EXPECT_EQ(choices().PickedExamCount, 3);
    // The third pick reaches the cap, which disables the button until a line goes back.
    EXPECT_FALSE(panel->Command8->isEnabled());
    EXPECT_EQ(lines(panel->List2), (QStringList{"   7          ", "   1  02.01.2026", "   3  04.01.2026"}));
    EXPECT_EQ(choices().PickedExamNos[3], "3");
    EXPECT_EQ(choices().PickedExamDates[3], "04.01.2026");

    choose(panel->List2, 0);  // exam 7 goes back, to the end of List1
    QTest::mouseClick(panel->Command6, Qt::LeftButton);
    EXPECT_EQ(lines(panel->List1).last(), "   7          ");
    EXPECT_EQ(choices().PickedExamCount, 2);
    // Giving back the first pick closes the gap: 7, 1, 3 becomes 1, 3 and an empty third element,
    // so the numbers keep matching the lines of List2.
    EXPECT_EQ(choices().PickedExamNos[1], "1");
    EXPECT_EQ(choices().PickedExamNos[2], "3");
    EXPECT_EQ(choices().PickedExamNos[3], "");
    EXPECT_TRUE(panel->Command8->isEnabled());
    for (int i = 0; i < 2; ++i) {
        choose(panel->List2, 0);
        QTest::mouseClick(panel->Command6, Qt::LeftButton);
    }
    EXPECT_EQ(choices().PickedExamCount, 0);
    EXPECT_FALSE(panel->Command6->isEnabled());
    EXPECT_EQ(panel->List1->count(), 6);
}

TEST_F(EarlierExamsTest, TamamLeavesTheDefaultPointerAndKapatReleasesTheLock) {
    switchTo(Mode::Zova);
    addExams(3);
    reports::EarlierExamsPanel* panel = open();
    choose(panel->List1, 0);
    QTest::mouseClick(panel->Command8, Qt::LeftButton);
    QTest::mouseClick(panel->Command7, Qt::LeftButton);
    // A null pointer here means that no override cursor is left on the application's stack after
    // Command7.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(panel->Command9, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_EQ(choices().PickedExamNos[1], "1");  // kept until the panel opens again

    // The pointer from the first opening is used again below, so the test relies on Command9
    // hiding the panel without destroying it. Opening must rebuild List1 with all three exams and
    // drop the earlier pick.
    open();
    EXPECT_EQ(panel->List1->count(), 3);
    EXPECT_EQ(panel->List2->count(), 0);
    EXPECT_EQ(choices().PickedExamCount, 0);
    EXPECT_FALSE(panel->Command6->isEnabled());
}

TEST_F(EarlierExamsTest, OutsideTheFirstModeBothListsAreEmpty) {
    // Exams are stored first, so the empty lists below come from the mode and not from an empty
    // table.
    addExams(3);
    for (Mode m : {Mode::Zova2, Mode::DersBasari}) {
        SCOPED_TRACE(int(m));
        switchTo(m);
        reports::EarlierExamsPanel* panel = open();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->List1->count(), 0);
        EXPECT_EQ(panel->List2->count(), 0);
        // Closing releases the menu lock before the loop switches to the next mode.
        QTest::mouseClick(panel->Command9, Qt::LeftButton);
    }
}

}  // namespace
