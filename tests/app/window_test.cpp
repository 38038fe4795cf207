// The main window's own behaviour: activation, the key filter, the menu lock and closing, the
// modes and the caption, the progress display.
#include "AnaFixture.h"

#include "app/frmIpucu.h"
#include "platform/forms/Twips.h"
#include "reports/EarlierExamsPanel.h"
#include "reports/ReportChoicePanel.h"
#include "support/ExamRecords.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <vector>

namespace app_tests {
namespace {

using WindowTest = AnaTest;

// Closes the next modal window of the program as soon as it is shown.
void closeNextModal() {
    // The zero timer only fires once an event loop runs, so this has to be called before the call
    // that opens the modal window. That window's own loop then runs the lambda.
    QTimer::singleShot(0, [] {
        // The modal window is looked up when the timer fires, not when it is set. If there is none
        // then, or it is not a QDialog, nothing is closed and there is no second try.
        if (QWidget* w = QApplication::activeModalWidget())
            if (auto* d = qobject_cast<QDialog*>(w))
                d->accept();
    });
}

// ---- Activation ----------------------------------------------------------------------------------

struct StartModeCase {
    int startMode;
    core::Mode expected;
};
// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failing case reads "StartMode 7" and not a dump of bytes.
void PrintTo(const StartModeCase& c, std::ostream* os) { *os << "StartMode " << c.startMode; }

class StartModeTest : public AnaTest, public ::testing::WithParamInterface<StartModeCase> {};

TEST_P(StartModeTest, FirstActivationAppliesTheStartModeAndOpensTheChooser) {
    // The setting has to be on disk before shown() brings the window up, because the test looks at
    // what the first activation made of it.
    writeFile(path("sinav.ini"), QStringLiteral("Zivode=%1\r\n").arg(GetParam().startMode).toLatin1());
    Ana& a = shown();
    EXPECT_EQ(a.checkedMode(), GetParam().expected);
    ASSERT_NE(control<QWidget>(a, "Frame13"), nullptr);
    EXPECT_TRUE(control<QWidget>(a, "Frame13")->isVisible());
    // The position is given in twips, 1440 to the inch, and converted. At 96 dots to the inch, 15
    // twips make a pixel and the place is (4, 56).
    EXPECT_EQ(control<QWidget>(a, "Frame13")->pos(), QPoint(forms::twipsToPixels(60), forms::twipsToPixels(840)));
    EXPECT_TRUE(a.windowTitle().endsWith(QStringLiteral(" Sınav no girilmedi")));
}

// Only 3 leads to DersBasari. The values 1 and 2 give Zova, and so do 0, 7 and -3, so a value out
// of range falls back to Zova and not to an error.
INSTANTIATE_TEST_SUITE_P(Modes, StartModeTest,
                         ::testing::Values(StartModeCase{1, core::Mode::Zova}, StartModeCase{2, core::Mode::Zova},
                                           StartModeCase{0, core::Mode::Zova}, StartModeCase{7, core::Mode::Zova},
                                           StartModeCase{-3, core::Mode::Zova},
                                           StartModeCase{3, core::Mode::DersBasari}),
                         [](const ::testing::TestParamInfo<StartModeCase>& i) {
                             // GoogleTest allows no minus sign in a test name, so the sign is
                             // spelled out: -3 becomes "StartModeMinus3" and 7 becomes
                             // "StartMode7".
                             const int m = i.param.startMode;
                             return (m < 0 ? "StartModeMinus" : "StartMode") + std::to_string(m < 0 ? -m : m);
                         });

TEST_F(WindowTest, StartModeIsAppliedAgainWhenAModalWindowOfTheProgramCloses) {
    Ana& a = shown();
    // The mode is changed and the chooser hidden first. Otherwise the state left by the first
    // activation would already meet the expectations at the end.
    a.zova2_Click();
    ASSERT_EQ(a.checkedMode(), core::Mode::Zova2);
    control<QWidget>(a, "Frame13")->hide();
    closeNextModal();
    a.ipucu_Click();
    // The activation arrives through the event loop some time after the window has closed, so the
    // test waits for the mode and does not read it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.checkedMode() == core::Mode::Zova; }));
    EXPECT_TRUE(control<QWidget>(a, "Frame13")->isVisible());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("ZOVA  Sınav no girilmedi"));
}

TEST_F(WindowTest, StartModeIsNotAppliedWhenOnlyAMessageBoxClosed) {
    Ana& a = shown();
    a.zova2_Click();
    // A box takes the focus from the window while it is shown, as a real one does.
    QWidget box;
    // The scripted dialogs call this while message() is still running, so the main window loses
    // the activation in the middle of the question. The ASSERT inside leaves only the lambda, not
    // the test.
    dlg().onAsk = [&](const testing_support::Asked&) {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    };
    forms::dialogs().message(&a, QStringLiteral("Bir kutu"));
    box.hide();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    // Work queued by the activation gets its chance here. Without it the unchanged mode could be
    // read before anything had time to change it.
    QApplication::processEvents();
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova2);

    // Coming back from a window of the program, not a box, applies it again.
    dlg().onAsk = nullptr;
    // The same steps as before, but with no message() around them. That is the one difference that
    // makes the start mode apply on return.
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    QApplication::processEvents();
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova);
}

TEST_F(WindowTest, RealMessageBoxClosingDoesNotApplyTheStartModeButARealDialogDoes) {
    Ana& a = shown();
    a.zova2_Click();
    forms::setDialogs(nullptr);  // the Qt boxes themselves
    // The timer is set before message(), which returns only when its box is done. The lambda
    // closes the box from inside the box's own loop.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->done(QDialog::Accepted);
    });
    forms::dialogs().message(&a, QStringLiteral("Bir kutu"));
    // A change that must not happen cannot be waited for by a condition, so a fixed time is
    // allowed to pass before the mode is checked.
    QTest::qWait(100);
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova2);

    QDialog own(&a);
    // With `own` as the receiver, the accept is queued now and delivered once exec() runs its
    // loop.
    QTimer::singleShot(0, &own, &QDialog::accept);
    own.exec();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.checkedMode() == core::Mode::Zova; }));
}

TEST_F(WindowTest, OnceAnExamIsConfirmedActivationLeavesTheModeAlone) {
    Ana& a = shown();
    // This stands for a confirmed exam. The same window is opened and closed as in the test above,
    // where the mode went back to Zova; with the flag cleared DersBasari has to stay.
    a.setFirstPass(false);
    a.zoz_Click();
    closeNextModal();
    a.ipucu_Click();
    QApplication::processEvents();
    EXPECT_EQ(a.checkedMode(), core::Mode::DersBasari);
}

// ---- Key filter ----------------------------------------------------------------------------------

TEST_F(WindowTest, KeyFilterUpperCasesAToZPlainlyAndTurkishLettersByCodePage1254) {
    Ana& a = make();
    // "i" must give the key letter "I": "İ" would stop every evaluation with the key-error message.
    const std::pair<int, int> cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'i', 'I'}, {0xFD, 0x49} /* ı -> I */, {0xDD, 0xDD} /* İ */,
        {0xE7, 0xC7} /* ç */, {0xF0, 0xD0} /* ğ */, {0xF6, 0xD6} /* ö */, {0xFE, 0xDE} /* ş */,
        {0xFC, 0xDC} /* ü */, {'5', '5'}, {' ', ' '}, {8, 8}, {13, 13}, {0, 0}, {255, 0x9F} /* ÿ -> Ÿ */};
    // Most accented letters move down by 0x20 like a to z, for example 0xE7 to 0xC7. Two do not:
    // 0xFD less 0x20 would be 0xDD, the dotted capital, so ı goes to 0x49, and ÿ goes from 255 to
    // 0x9F. Digits, the blank, 8, 13 and 0 come back unchanged.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(a.FilterKeyUpperCase(in), out) << in;
    EXPECT_EQ(endCalls(), 0);
    // 27 is the Esc code. None of the codes tried before it, control codes included, may have
    // counted as a request to end.
    a.FilterKeyUpperCase(27);
    EXPECT_EQ(endCalls(), 1);
}

// Sends a character as the text of hand-made key events with no key code, so that letters outside
// ASCII can be typed. sendEvent delivers at once and takes no ownership, which is why the events
// can live on the stack.
void typeChar(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

TEST_F(WindowTest, RegisteredBoxTakesUpperCaseAndEscEndsTheProgram) {
    Ana& a = shown();
    auto* box = new QLineEdit(a.client());
    box->setMaxLength(5);
    a.registerUpperCaseBox(box);
    box->show();
    box->setFocus();
    // The first four characters give "A1 B". Of the four letters sent next only the i still finds
    // room, as the fifth character "I"; the other three are dropped.
    QTest::keyClicks(box, QStringLiteral("a1 b"));
    for (QChar c : QStringLiteral("iışğ"))
        typeChar(box, c);
    EXPECT_EQ(box->text(), QStringLiteral("A1 BI"));  // the box's own length limit still holds
    // Backspace has to keep its editing meaning although every key press in this box passes the
    // filter.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("A1 B"));
    // The box is emptied because the next five letters fill its length of 5 exactly.
    box->clear();
    for (QChar c : QStringLiteral("ığşöç"))
        typeChar(box, c);
    EXPECT_EQ(box->text(), QStringLiteral("IĞŞÖÇ"));
    EXPECT_EQ(endCalls(), 0);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(endCalls(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("IĞŞÖÇ"));
}

TEST_F(WindowTest, EscInAnOrdinaryControlOfTheWindowDoesNotEndTheProgram) {
    Ana& a = shown();
    // Neither control is handed to registerUpperCaseBox, which is what sets them apart from the
    // box in the test above. The client area, as their parent, deletes them.
    auto* button = new QPushButton(QStringLiteral("x"), a.client());
    auto* plain = new QLineEdit(a.client());
    button->show();
    plain->show();
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(plain)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    }
    EXPECT_EQ(endCalls(), 0);
    // The letters stay lower case, so the conversion too is limited to registered boxes.
    QTest::keyClicks(plain, QStringLiteral("ab"));
    EXPECT_EQ(plain->text(), QStringLiteral("ab"));
}

TEST_F(WindowTest, KeyReachingTheWindowItselfGoesThroughTheFilter) {
    Ana& a = shown();
    // With no control holding the focus the window's own key handler sees the key: Esc ends the
    // program, a letter does nothing.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    // If a control still had the focus, the rest of the test would be about that control's
    // handling of keys and not the window's.
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&a, Qt::Key_A);
    EXPECT_EQ(endCalls(), 0);
    QTest::keyClick(&a, Qt::Key_Escape);
    EXPECT_EQ(endCalls(), 1);

    // Esc that went down in a box (which closed on it) comes up in the window: not the window's.
    QTest::keyRelease(&a, Qt::Key_Escape);
    // The count is still the 1 from the press above: a release with no press of its own in the
    // window adds nothing.
    EXPECT_EQ(endCalls(), 1);

    // The status bar takes the focus: an Esc that it passes on to the window is not the window's.
    control<QFrame>(a, "Picture1")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control<QFrame>(a, "Picture1"));
    // The key is sent to the focused status bar and not to the window, so the window can see it
    // only as an event passed up from its child.
    QTest::keyClick(control<QFrame>(a, "Picture1"), Qt::Key_Escape);
    EXPECT_EQ(endCalls(), 1);
}

// ---- Menu lock and closing -----------------------------------------------------------------------

TEST_F(WindowTest, LockHasNoCountAndClosingIsRefusedWhileItIsHeld) {
    Ana& a = shown();
    EXPECT_FALSE(a.menusLocked());
    // Two locks are taken here and a single EnableMainMenus follows further down. A counting lock
    // would still be held after that one release; this one has to be free.
    Module1::DisableMainMenus();
    Module1::DisableMainMenus();
    EXPECT_TRUE(a.menusLocked());
    for (QMenu* m : {control<QMenu>(a, "bilgi"), control<QMenu>(a, "sinav"), control<QMenu>(a, "raporlar1")})
        EXPECT_FALSE(m->menuAction()->isEnabled());
    EXPECT_FALSE(control<QToolBar>(a, "Toolbar1")->isEnabled());
    // QWidget::close() returns false when the close event is refused, and the window then stays
    // visible.
    EXPECT_FALSE(a.close());
    EXPECT_TRUE(a.isVisible());
    // The flag starts as false, so a true afterwards can only have been set by Form_QueryUnload
    // itself.
    bool cancel = false;
    a.Form_QueryUnload(cancel, 0);
    EXPECT_TRUE(cancel);

    Module1::EnableMainMenus();
    EXPECT_FALSE(a.menusLocked());
    for (QMenu* m : {control<QMenu>(a, "bilgi"), control<QMenu>(a, "sinav"), control<QMenu>(a, "raporlar1")})
        EXPECT_TRUE(m->menuAction()->isEnabled());
    EXPECT_TRUE(control<QToolBar>(a, "Toolbar1")->isEnabled());
    Module1::EnableMainMenus();  // releasing a free lock changes nothing
    EXPECT_FALSE(a.menusLocked());
    EXPECT_TRUE(a.close());
    EXPECT_FALSE(a.isVisible());
    // Closing the window goes through without a call to end the program, unlike Esc and the exit
    // item.
    EXPECT_EQ(endCalls(), 0);
}

// A button pressed by its access letter clicks a moment later, as it shows itself pressed.
bool pressLetterUntil(Ana& a, Qt::Key key, const std::function<bool()>& done) {
    // Presses Alt with the letter, then handles events until `done` holds or two seconds have
    // passed. The result is false on a timeout, so callers must check it.
    QTest::keyClick(&a, key, Qt::AltModifier);
    return QTest::qWaitFor(done, 2000);
}

// The locked menu bar must not keep the letters of its disabled menus ("&Bilgi", "&Sınav",
// "&Raporlar") to itself: a panel's button with the same letter is pressed by it.
TEST_F(WindowTest, WhileTheLockIsHeldAPanelsAccessLettersReachItsButtons) {
    Ana& a = shown();
    control<QWidget>(a, "Frame13")->hide();
    std::vector<reports::Report> opened;
    a.karneliste_Click();
    ASSERT_TRUE(a.menusLocked());
    reports::ReportChoicePanel* panel = a.reportPanel(core::Mode::Zova);
    ASSERT_TRUE(panel->isVisible());
    // The opener only notes which report was asked for. It captures the local vector by reference,
    // so `opened` has to live as long as letters are pressed in this panel.
    panel->setReportOpener([&](reports::Report r) {
        opened.push_back(r);
        // Qt keeps override cursors on a stack, so one restore might not be enough. The loop
        // removes them until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });

    const struct {
        Qt::Key key;
        reports::Report report;
    } letters[] = {{Qt::Key_B, reports::Report::PreEBListe},
                   {Qt::Key_S, reports::Report::PreIsimListe},
                   {Qt::Key_N, reports::Report::PreKarne}};
    // B and S are also the letters of two disabled menus, while N belongs to none of the three
    // named above, so both the contested and the plain case are tried.
    for (const auto& c : letters) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Without this the report of the round before would satisfy the wait at once and the new
        // key press would prove nothing.
        opened.clear();
        ASSERT_TRUE(pressLetterUntil(a, c.key, [&] { return !opened.empty(); }));
        // Comparing the whole vector also shows that one key press opened one report and not two.
        EXPECT_EQ(opened, std::vector<reports::Report>{c.report});
        EXPECT_TRUE(a.menusLocked());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened
    }
    // Closing the panel by its own button also gives back the lock that karneliste_Click took.
    EXPECT_TRUE(pressLetterUntil(a, Qt::Key_K, [&] { return !panel->isVisible(); }));  // "&Kapat"
    EXPECT_FALSE(a.menusLocked());

    // The earlier-exam panel's "<< Çıka&r" shares its letter with "&Raporlar".
    testing_support::addExamRecord(a.databases().SabitRs, QStringLiteral("3"));
    // The panel is opened only after the exam record has been added, since the checks below count
    // on finding it in List1.
    a.ShowExamSelectionFrame();
    ASSERT_TRUE(a.menusLocked());
    reports::EarlierExamsPanel* earlier = a.earlierExamsPanel();
    ASSERT_EQ(earlier->List1->count(), 1);
    earlier->List1->setCurrentRow(0);
    ASSERT_TRUE(pressLetterUntil(a, Qt::Key_E, [&] { return earlier->List2->count() == 1; }));  // "&Ekle >>"
    earlier->List2->setCurrentRow(0);
    EXPECT_TRUE(pressLetterUntil(a, Qt::Key_R, [&] { return earlier->List2->count() == 0; }));
    // Having been added to List2 and taken out again, the exam is in List1 once: neither lost nor
    // doubled.
    EXPECT_EQ(earlier->List1->count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Once the lock is free the letters open the menus again.
TEST_F(WindowTest, AfterTheLockIsReleasedTheMenuLettersOpenTheMenus) {
    Ana& a = shown();
    Module1::DisableMainMenus();
    Module1::EnableMainMenus();
    QTest::keyClick(&a, Qt::Key_B, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, control<QMenu>(a, "bilgi"));
    // An open popup takes the input for itself, so it is closed before the test ends.
    popup->close();
}

TEST_F(WindowTest, ExitItemEndsTheProgramAtOnce) {
    Ana& a = started();
    control<QAction>(a, "cikis")->trigger();
    EXPECT_EQ(endCalls(), 1);
    // The item ends the program without putting any question or message to the user.
    EXPECT_TRUE(dlg().asked.empty());
}

// ---- Modes and the caption -----------------------------------------------------------------------

struct ModeCase {
    // One switch of mode. `select` is the handler to call on the window, `examNo` and `caption`
    // are UTF-8 text, and `colour` has blue in its highest byte, so 0xC00000 is a dark blue and
    // 0xC0C000 a teal.
    const char* name;
    void (Ana::*select)();
    core::Mode mode;
    const char* examNo;
    const char* caption;
    std::uint32_t colour;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTest : public AnaTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, SwitchChecksItsItemAndSetsCaptionAndColour) {
    const ModeCase& c = GetParam();
    Ana& a = shown();
    // The number has to be in the context before the handler runs, because the switch builds the
    // caption and decides about the chooser from it.
    core::examContext().examNo(c.mode) = QString::fromUtf8(c.examNo);
    (a.*c.select)();
    // Each of the three items is compared with the mode, so exactly one may be checked after the
    // switch.
    EXPECT_EQ(control<QAction>(a, "YUX")->isChecked(), c.mode == core::Mode::Zova);
    EXPECT_EQ(control<QAction>(a, "zova2")->isChecked(), c.mode == core::Mode::Zova2);
    EXPECT_EQ(control<QAction>(a, "zoz")->isChecked(), c.mode == core::Mode::DersBasari);
    EXPECT_EQ(a.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(a.client()->palette().color(QPalette::Window), forms::colorFromBgr(c.colour));
    ASSERT_NE(control<QWidget>(a, "Frame13"), nullptr);
    // The chooser is open exactly when the mode has no number. The number " 7" is not empty, so it
    // counts as entered.
    EXPECT_EQ(control<QWidget>(a, "Frame13")->isVisible(), QString::fromUtf8(c.examNo).isEmpty());
}

// The numbers are shown as they were stored. " 7" keeps its blank, which gives two blanks after
// the colon, and "007" keeps its zeros, so the text is neither trimmed nor turned into a number.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTest,
    ::testing::Values(
        ModeCase{"ZovaNone", &Ana::YUX_Click, core::Mode::Zova, "", "ZOVA  Sınav no girilmedi", 0x808080},
        ModeCase{"ZovaBlankSeven", &Ana::YUX_Click, core::Mode::Zova, " 7", "ZOVA  Sınav no:  7", 0x808080},
        ModeCase{"Zova2None", &Ana::zova2_Click, core::Mode::Zova2, "", "ZOVA2  Sınav no girilmedi", 0xC00000},
        ModeCase{"Zova2Twelve", &Ana::zova2_Click, core::Mode::Zova2, "12", "ZOVA2  Sınav no: 12", 0xC00000},
        ModeCase{"ZozNone", &Ana::zoz_Click, core::Mode::DersBasari, "", "ZOZ  Sınav no girilmedi", 0xC0C000},
        ModeCase{"ZozLeadingZero", &Ana::zoz_Click, core::Mode::DersBasari, "007", "ZOZ  Sınav no: 007", 0xC0C000}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(WindowTest, EachModeKeepsItsOwnExamAcrossSwitches) {
    Ana& a = shown();
    // Only the second mode gets a number. The other two stay without one, so each switch below has
    // to look up its own mode's exam.
    core::examContext().Zova2ExamNo = QStringLiteral("5");
    a.zoz_Click();
    EXPECT_TRUE(control<QWidget>(a, "Frame13")->isVisible());
    a.zova2_Click();  // has an exam: hides the chooser opened for the other mode
    EXPECT_FALSE(control<QWidget>(a, "Frame13")->isVisible());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("ZOVA2  Sınav no: 5"));
    control<QAction>(a, "YUX")->trigger();  // the menu item runs the same switch
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova);
    EXPECT_FALSE(control<QAction>(a, "zova2")->isChecked());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("ZOVA  Sınav no girilmedi"));
}

// ---- Progress display ----------------------------------------------------------------------------

TEST_F(WindowTest, ProgressShowsTwoDigitsOfTheWholePercentBelowHundred) {
    Ana& a = shown();
    struct Step {
        long total;
        double done;
        int tens, units;
    };
    // The order matters. 0.29 × 100 in doubles is 28.999…, whose whole part is 28, and 57 gives 56
    // in the same way. At 100 percent or more the digits stay as they were: 99 remains after 100
    // and 150 of 100, and 66 remains after 3 of 3.
    const Step steps[] = {
        {100, 7, 0, 7}, {100, 29, 2, 8}, {100, 57, 5, 6}, {100, 99, 9, 9}, {100, 100, 9, 9}, {100, 150, 9, 9},
        {3, 1, 3, 3},   {3, 2, 6, 6},    {3, 3, 6, 6},
    };
    for (const Step& s : steps) {
        // ShowProgress is called only when the total changes, so steps with the same total follow
        // each other on one display and can show that the last digits are kept.
        if (s.total != a.job().ProgressTotal) {
            a.job().ProgressTotal = s.total;
            a.ShowProgress();
        }
        a.job().ProgressDone = s.done;
        a.UpdateProgress();
        EXPECT_EQ(a.progressTensDigit(), s.tens) << s.total << " " << s.done;
        EXPECT_EQ(a.progressUnitsDigit(), s.units) << s.total << " " << s.done;
    }
    // The shown pictures are the digit pictures themselves.
    const QImage six = control<QLabel>(a, "Image13_6")->pixmap().toImage();
    // The last step left the display at 66, which is why both digit places are compared with the
    // one picture of the six.
    EXPECT_EQ(control<QLabel>(a, "Image13_11")->pixmap().toImage(), six);
    EXPECT_EQ(control<QLabel>(a, "Image13_10")->pixmap().toImage(), six);
}

TEST_F(WindowTest, ProgressWithoutATotalStaysAtZeroZero) {
    Ana& a = shown();
    // A total of zero has no percentage. The updates must neither fail nor move the digits, and
    // the panel is shown all the same.
    a.job().ProgressTotal = 0;
    a.ShowProgress();
    for (int done = 1; done <= 5; ++done) {
        a.job().ProgressDone = done;
        a.UpdateProgress();
    }
    EXPECT_EQ(a.progressTensDigit(), 0);
    EXPECT_EQ(a.progressUnitsDigit(), 0);
    EXPECT_TRUE(control<QFrame>(a, "Frame5")->isVisible());
}

TEST_F(WindowTest, ProgressPanelTakesTheColourOfTheModeCheckedWhenShown) {
    Ana& a = shown();
    EXPECT_FALSE(control<QFrame>(a, "Frame5")->isVisible());
    EXPECT_EQ(control<QFrame>(a, "Frame5")->geometry(), forms::twipsRect(120, 5640, 1815, 1695));
    // The display is first brought to 40 percent and hidden. The zeros expected in the loop below
    // then show that ShowProgress resets the digits.
    a.job().ProgressTotal = 10;
    a.ShowProgress();
    a.job().ProgressDone = 4;
    a.UpdateProgress();
    a.HideProgress();
    EXPECT_FALSE(control<QFrame>(a, "Frame5")->isVisible());
    // The window starts in Zova, so the list begins with another mode and ends with Zova; each
    // entry is a real change of colour.
    const std::pair<void (Ana::*)(), std::uint32_t> modes[] = {
        {&Ana::zova2_Click, 0xC00000}, {&Ana::zoz_Click, 0xC0C000}, {&Ana::YUX_Click, 0x808080}};
    for (const auto& [select, colour] : modes) {
        (a.*select)();
        // The panel is not hidden between rounds, so from the second round on this also has to
        // recolour a panel that is already visible.
        a.ShowProgress();
        EXPECT_TRUE(control<QFrame>(a, "Frame5")->isVisible());
        EXPECT_EQ(control<QFrame>(a, "Frame5")->palette().color(QPalette::Window), forms::colorFromBgr(colour));
        EXPECT_EQ(a.progressTensDigit(), 0);
        EXPECT_EQ(a.progressUnitsDigit(), 0);
    }
}

TEST_F(WindowTest, StatusTextShowsOnTheStatusLine) {
    Ana& a = shown();
    a.setStatus(QStringLiteral("Değerlendiriliyor...."));
    EXPECT_EQ(control<QLabel>(a, "staLabel")->text(), QStringLiteral("Değerlendiriliyor...."));
    EXPECT_EQ(a.status(), QStringLiteral("Değerlendiriliyor...."));
    EXPECT_EQ(a.findChild<QLabel*>(QStringLiteral("Label33"))->text(), QStringLiteral("Sürüm 2.11"));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the status bar
    // ends flush with the client area.
    EXPECT_EQ(control<QFrame>(a, "Picture1")->geometry().bottom(), a.client()->height() - 1);
}

}  // namespace
}  // namespace app_tests
