// The first mode's pass panel on its own, in a window of its own, driven by mouse and keys.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "evaluation/ZovaPassPanel.h"
#include "support/InstallFolder.h"

namespace {

// Hosts the panel in a bare window and records its two signals: every passChosen value goes into
// chosen in order, every cancelled adds one to cancels. The tests act through clicks and keys and
// then read those records.
class ZovaPassPanelTest : public testing_support::InstallFolderTest {
protected:
    bool wantsDatabases() const override { return false; }

    void SetUp() override {
        InstallFolderTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        // The window is the panel's parent and deletes it, so window.reset() in TearDown ends both
        // and this raw pointer must not be deleted.
        panel = new evaluation::ZovaPassPanel(window.get());
        QObject::connect(panel, &evaluation::ZovaPassPanel::passChosen, [this](int pass) { chosen.push_back(pass); });
        QObject::connect(panel, &evaluation::ZovaPassPanel::cancelled, [this] { ++cancels; });
        window->show();
        window->activateWindow();
        // Focus and key handling depend on an active window; if activation fails, the fatal
        // assertion skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        InstallFolderTest::TearDown();
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    std::unique_ptr<QWidget> window;
    evaluation::ZovaPassPanel* panel = nullptr;
    std::vector<int> chosen;
    int cancels = 0;
};

TEST_F(ZovaPassPanelTest, TamamWithoutAChoiceAsksForOneThenStartsTheChosenPass) {
    panel->clearOptions();
    click(panel->Command12);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("Lütfen seçeneklerden birini seçiniz")});
    EXPECT_TRUE(chosen.empty());
    // 5 lies outside the option indexes 0 to 3, so a refused press cannot pass for a choice.
    EXPECT_EQ(panel->ZovaPass, 5);

    // The mixed order shows that the pass follows the option clicked last, not the number of
    // presses.
    for (int pass : {3, 0, 2, 1}) {
        click(panel->Option1[static_cast<std::size_t>(pass)]);
        click(panel->Command12);
        EXPECT_EQ(panel->ZovaPass, pass);
    }
    EXPECT_EQ(chosen, (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(dlg().messages().size(), 1u);
    EXPECT_EQ(cancels, 0);
}

TEST_F(ZovaPassPanelTest, EveryOpeningStartsWithNoOptionChosen) {
    click(panel->Option1[2]);
    ASSERT_TRUE(panel->Option1[2]->isChecked());
    panel->clearOptions();
    // Qt will not uncheck the checked button of an exclusive group through setChecked(false)
    // alone, so this needs real work in clearOptions().
    for (QRadioButton* option : panel->Option1) EXPECT_FALSE(option->isChecked());
    // A caption chooses its option as the button does.
    click(panel->findChild<QLabel*>(QStringLiteral("Option1_3_Caption")));
    EXPECT_TRUE(panel->Option1[3]->isChecked());
    // The options stay one choice at a time after being cleared.
    click(panel->Option1[0]);
    click(panel->Option1[1]);
    EXPECT_FALSE(panel->Option1[0]->isChecked());
    EXPECT_TRUE(panel->Option1[1]->isChecked());
}

TEST_F(ZovaPassPanelTest, EscPressesIptalWhileThePanelIsShown) {
    click(panel->Option1[1]);
    QTest::keyClick(panel->Option1[1], Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    // Esc reaching the window itself, no control holding the focus.
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);

    // Only the panel is hidden; the window still receives the key, so the count staying at 2
    // depends on the panel's visibility.
    panel->hide();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2) << "a hidden panel has no cancel button";
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ZovaPassPanelTest, ARunningPassBarsEveryWayIntoThePanel) {
    click(panel->Option1[3]);
    click(panel->Command12);
    ASSERT_EQ(chosen.size(), 1u);
    panel->setRunning(true);
    EXPECT_TRUE(panel->isVisible()) << "the panel stays on screen during the run";
    click(panel->Command12);
    click(panel->Command11);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Direct calls bypass the buttons, so disabling the buttons would not be enough: the handlers
    // must refuse by themselves.
    panel->Command12_Click();
    panel->Command11_Click();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(dlg().messages().empty());

    panel->setRunning(false);
    click(panel->Command11);
    // Exactly one cancel also shows that the barred presses were not saved up and delivered later.
    EXPECT_EQ(cancels, 1);
}

}  // namespace
