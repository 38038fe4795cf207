// The commands that open the constants windows and the group-codes window.
#include "db/ExamRecords.h"
#include "setup/ConstantsWindow.h"
#include "setup/frmGruplar.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

using core::Mode;

// Adds to the main-window fixture a way to find the constants window, which the command opens
// without handing it back, and a way to put a settings file in place before it opens.
class SetupCommandsTest : public testing_support::MainWindowTest {
protected:
    // Searches the application's top-level widgets and gives null when none fits. Hidden ones are
    // passed over, so a window that was closed but still exists does not count as open.
    setup::ConstantsWindow* constantsWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<setup::ConstantsWindow*>(w); c && c->isVisible())
                return c;
        return nullptr;
    }
    // Texts must keep to Latin-1: "Ö" has the same byte there as in code page 1254, but "ş" and
    // "ı" have no Latin-1 code and would be lost.
    void writeSettings(const QStringList& lines) {
        QFile f(path(QStringLiteral("sinav.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    // A failed ASSERT leaves a test early with its window still open. It is deleted here, before
    // the base class tears down, so that it cannot be found by the next test.
    void TearDown() override {
        if (setup::ConstantsWindow* w = constantsWindow())
            delete w;
        MainWindowTest::TearDown();
    }
};

TEST_F(SetupCommandsTest, ConstantsOpenOnlyForAChosenExamAndHoldTheLockUntilClosed) {
    const std::pair<Mode, const char*> modes[] = {
        {Mode::Zova, "frmSABITLER"}, {Mode::Zova2, "frmSABIT2"}, {Mode::DersBasari, "frmSABITd"}};
    for (const auto& [mode, name] : modes) {
        switchTo(mode);
        ana->Command45_Click();  // leave the chooser
        core::examContext().examNo(mode).clear();
        // A leftover text, so that the empty status after the click shows that the command cleared
        // it.
        ana->setStatus(QStringLiteral("eski"));
        ana->sabit_Click();
        EXPECT_EQ(ana->status(), QString());
        EXPECT_FALSE(ana->menusLocked()) << name;
        EXPECT_EQ(constantsWindow(), nullptr) << name;

        core::examContext().examNo(mode) = QStringLiteral("12");
        ana->sabit_Click();
        setup::ConstantsWindow* w = constantsWindow();
        ASSERT_NE(w, nullptr) << name;
        // The three modes open windows of one class, so the object name is what tells them apart.
        EXPECT_EQ(w->objectName(), QString::fromLatin1(name));
        EXPECT_TRUE(ana->menusLocked());
        w->close();
        EXPECT_FALSE(ana->menusLocked()) << name;
    }
}

TEST_F(SetupCommandsTest, ASavedRecordIsSeenAtOnceThroughTheMainWindowsRecordset) {
    switchTo(Mode::DersBasari);
    core::examContext().DersBasariExamNo = QStringLiteral("3");
    ana->sabit_Click();
    setup::ConstantsWindow* w = constantsWindow();
    ASSERT_NE(w, nullptr);
    w->box(0)->setText(QStringLiteral("TARİH"));
    w->box(5)->setText(QStringLiteral("40"));
    // Saving also closes the matter for the main window: the lock is gone right after the click.
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(ana->menusLocked());
    // The lookup runs on the recordset the main window already had open, without reopening it. It
    // is an ASSERT because the field checks below need the record of exam 3.
    ASSERT_EQ(db::lookUpExam(ana->databases().constants(Mode::DersBasari), QStringLiteral("3")), db::ExamLookup::Found);
    EXPECT_EQ(ana->databases().constants(Mode::DersBasari).text(QStringLiteral("Ders1")), QStringLiteral("TARİH"));
    EXPECT_EQ(ana->databases().constants(Mode::DersBasari).number(QStringLiteral("sosss")), 40);
    EXPECT_EQ(core::examContext().DersBasariCourse, QStringLiteral("TARİH"));
}

TEST_F(SetupCommandsTest, ANewCourseExamProposesLineThirteenOfTheSettingsOnly) {
    switchTo(Mode::DersBasari);
    struct Case {
        QStringList lines;
        QString proposed;
    } cases[] = {
        {{QStringLiteral("Zivode=1")}, QString()},  // never the start-mode line
        {QStringList(12, QStringLiteral("x")) << QStringLiteral("ÖZEL KURS") << QStringList(5, QStringLiteral("y")),
         QStringLiteral("ÖZEL KURS")},
    };
    // Each case gets a number of its own, 20 and then 21, so that the exam is new and the window
    // proposes a text.
    int exam = 20;
    for (const Case& c : cases) {
        writeSettings(c.lines);
        core::examContext().DersBasariExamNo = QString::number(exam++);
        ana->sabit_Click();
        setup::ConstantsWindow* w = constantsWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->box(12)->text(), c.proposed);
        // Closed before the next round, or constantsWindow() could return this window again.
        w->close();
    }
}

TEST_F(SetupCommandsTest, GroupCodesOpenModallyInEveryModeWithoutTheLockCentredOnTheScreen) {
    // The main window stands in a corner, so that centred on it is not centred on the screen.
    ana->move(0, 0);
    const QPoint screenCentre = ana->screen()->availableGeometry().center();
    for (Mode mode : {Mode::Zova, Mode::DersBasari}) {
        switchTo(mode);
        bool seen = false;
        // Queued before the command, because grupgir_Click() does not return while the modal
        // window is open; the timer fires inside that window's event loop. The checks are EXPECTs,
        // since an ASSERT would leave the lambda before the window is closed.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<setup::frmGruplar*>(QApplication::activeModalWidget());
            seen = w != nullptr;
            EXPECT_FALSE(ana->menusLocked());
            if (w) {
                const QPoint off = w->frameGeometry().center() - screenCentre;
                // Centring works in whole pixels, so a few pixels of difference, counted as the
                // sum of both axes, are accepted.
                EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
            }
            if (w)
                w->Image1_Click();
        });
        ana->grupgir_Click();
        EXPECT_TRUE(seen);
    }
}

}  // namespace
