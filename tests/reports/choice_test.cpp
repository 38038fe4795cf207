// Report choice: the mapping of the sort lists to the index and caption the viewers read, and the
// three panels inside the main window (lock, hourglass, which viewer each button opens).
#include "app/Ana.h"
#include "core/SharedValues.h"
#include "platform/forms/Twips.h"
#include "reports/ReportChoicePanel.h"
#include "reports/ReportChoices.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <vector>

namespace {

using core::Mode;
using reports::Report;

// ---- The mapping --------------------------------------------------------------------------------

struct MappingCase {
    const char* name;
    Mode mode;
    const char* text;
    // Index and grouping as they stand before the call; the cases that keep a value need one to
    // keep.
    const char* indexBefore;
    std::int16_t groupBefore;
    const char* index;
    std::int16_t group;
};

// The caption takes the list text in each case, even an empty one, while the index changes just on
// an exact match with an entry of that mode. Grouping is touched by the course mode alone: 1 for
// "Grup No", 0 for the other texts tried, the empty one included.
TEST(SortMappingTest, MapsTheListTextToIndexCaptionAndGrouping) {
    const MappingCase cases[] = {
        {"first mode name", Mode::Zova, "Adı Soyadı", "der_ZOV", 0, "E_Adi", 0},
        {"first mode identity number", Mode::Zova, "TC Kimlik No", "", 0, "Numara", 0},
        {"first mode final score", Mode::Zova, "ZOVA Puanı", "E_Adi", 0, "der_ZOV", 0},
        {"first mode leaves grouping alone", Mode::Zova, "E Bilimleri Puanı", "", 1, "der_EBI", 1},
        {"empty text keeps the index", Mode::Zova, "", "der_GKU", 0, "der_GKU", 0},
        {"empty text before any choice", Mode::Zova2, "", "", 0, "", 0},
        {"match is case-sensitive", Mode::Zova, "adı soyadı", "der_EBI", 0, "der_EBI", 0},
        {"another mode's entry is no entry", Mode::Zova2, "E Bilimleri Puanı", "der_GYE", 0, "der_GYE", 0},
        {"second mode third score", Mode::Zova2, "ZOVA3 Puanı", "", 0, "der_ZOV3", 0},
        {"course group order opens grouped lists", Mode::DersBasari, "Grup No", "", 0, "GrupSos", 1},
        {"course other order clears grouping", Mode::DersBasari, "Puan", "GrupSos", 1, "der_sos", 0},
        {"course student number", Mode::DersBasari, "Öğrenci No", "", 0, "E_DERNO", 0},
        {"course empty text clears grouping, keeps index", Mode::DersBasari, "", "GrupSos", 1, "GrupSos", 0},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString index = QString::fromUtf8(c.indexBefore);
        // A text no case uses, so a caption left unwritten shows up, also where the expected one
        // is empty.
        QString caption = QStringLiteral("old caption");
        std::int16_t group = c.groupBefore;
        // The call writes its results back into the three locals named in the braces.
        reports::applySortChoice(c.mode, QString::fromUtf8(c.text), {index, caption, group});
        EXPECT_EQ(index, QString::fromUtf8(c.index));
        EXPECT_EQ(caption, QString::fromUtf8(c.text));
        EXPECT_EQ(group, c.group);
    }
}

// ---- The panels in the main window ---------------------------------------------------------------

struct Opened {
    Report report;
    // True if the wait cursor was set at the moment the viewer was asked for.
    bool hourglass;
    QString index;
    QString caption;
};

// Drives the panels by mouse clicks, with a recorder in place of the viewers. A test calls open,
// picks a text, clicks, then reads opened.
class ReportPanelTest : public testing_support::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The shared sort values outlive a test, so they are emptied on both sides of it;
        // otherwise one test's choice would be the next one's starting index.
        core::shared::ReportSortIndex.clear();
        core::shared::ReportSortCaption.clear();
    }
    void TearDown() override {
        // Override cursors form a stack and one restore takes off one, so the loop runs until none
        // is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        core::shared::ReportSortIndex.clear();
        core::shared::ReportSortCaption.clear();
        MainWindowTest::TearDown();
    }


    // Opens the checked mode's panel with an opener that records what each button asked for and
    // sets the pointer back, as a viewer does.
    reports::ReportChoicePanel* open(Mode m) {
        switchTo(m);
        ana->karneliste_Click();
        reports::ReportChoicePanel* panel = ana->reportPanel(m);
        // The recorder copies the shared values during the click, so it sees what a viewer would
        // read while being made. It captures this, and so must not run after the fixture is gone.
        panel->setReportOpener([this](Report r) {
            const QCursor* c = QApplication::overrideCursor();
            // overrideCursor gives null when no cursor is set, hence the test before shape.
            opened.push_back({r, c && c->shape() == Qt::WaitCursor, core::shared::ReportSortIndex,
                              core::shared::ReportSortCaption});
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        });
        return panel;
    }

    QPushButton* button(QWidget* panel, const char* name) {
        return panel->findChild<QPushButton*>(QLatin1String(name));
    }

    std::vector<Opened> opened;
};

// Runs the full cycle for each mode: open, check place and lock, then click the panel's own
// closing button, which must hide the panel and release the menus before the next case starts.
TEST_F(ReportPanelTest, OpensTheCheckedModesPanelAtItsPlaceAndTakesTheLock) {
    struct Case {
        Mode mode;
        const char* frame;
        const char* list;
        std::uint32_t colour;
        int width, height;
    };
    // Widths and heights are in twips, like the origin 60, 840 they are joined with below; the
    // first two modes share a size.
    const Case cases[] = {
        {Mode::Zova, "Frame3", "Combo2", 0x808080, 7575, 2655},
        {Mode::Zova2, "Frame10", "Combo4", 0xC00000, 7575, 2655},
        {Mode::DersBasari, "Frame9", "Combo6", 0xC0C000, 6015, 2895},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // A text left in the status line makes the empty status below prove that opening clears
        // it.
        ana->setStatus(QStringLiteral("Tamamlandı."));
        reports::ReportChoicePanel* panel = open(c.mode);
        EXPECT_EQ(panel->objectName(), QLatin1String(c.frame));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->geometry(), forms::twipsRect(60, 840, c.width, c.height));
        EXPECT_EQ(panel->palette().color(QPalette::Window), forms::colorFromBgr(c.colour));
        EXPECT_EQ(panel->sortList()->objectName(), QLatin1String(c.list));
        EXPECT_EQ(panel->sortList()->parentWidget(), panel);
        EXPECT_TRUE(panel->sortList()->isVisible());
        EXPECT_FALSE(panel->sortList()->isEditable());
        EXPECT_TRUE(ana->menusLocked());
        EXPECT_TRUE(ana->status().isEmpty());
        // Only one panel at a time: the lock keeps the mode from changing while one is shown.
        for (const char* other : {"Frame3", "Frame10", "Frame9"}) {
            if (QLatin1String(other) != QLatin1String(c.frame)) {
                auto* w = ana->findChild<QWidget*>(QLatin1String(other));
                // A panel that does not exist counts as not shown.
                EXPECT_TRUE(!w || !w->isVisible()) << other;
            }
        }
        QTest::mouseClick(button(panel, c.mode == Mode::Zova ? "Command5" : c.mode == Mode::Zova2 ? "Command25"
                                                                                                   : "Command20"),
                          Qt::LeftButton);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(ana->menusLocked());
    }
}

// The course buttons choose between two viewers by the picked order: Command22 opens PreListeD for
// "Puan" and PreListeD1 for "Grup No", and Command37 does likewise with PreListeDNo and
// PreListeD1No. Two first-mode lists, on Command13 and Command10, open without the hourglass.
TEST_F(ReportPanelTest, EachButtonMapsItsListAndOpensItsViewer) {
    struct Case {
        Mode mode;
        const char* sort;
        const char* button;
        Report report;
        bool hourglass;
        const char* index;
    };
    const Case cases[] = {
        {Mode::Zova, "ZOVA Puanı", "Command4", Report::PreKarne, true, "der_ZOV"},
        {Mode::Zova, "TC Kimlik No", "Command3", Report::PreListe1, true, "Numara"},
        {Mode::Zova, "G Kültür Puanı", "Command13", Report::PreGYGKListe, false, "der_GKU"},
        {Mode::Zova, "E Bilimleri Puanı", "Command10", Report::PreEBListe, false, "der_EBI"},
        {Mode::Zova, "Adı Soyadı", "Command14", Report::PreIsimListe, true, "E_Adi"},
        {Mode::Zova2, "ZOVA2 Puanı", "Command26", Report::PreKarne2, true, "der_ZOV2"},
        {Mode::Zova2, "G Yetenek Puanı", "Command27", Report::PreListeOO, true, "der_GYE"},
        {Mode::Zova2, "ZOVA3 Puanı", "Command17", Report::PreListeOOTel, true, "der_ZOV3"},
        {Mode::DersBasari, "Puan", "Command22", Report::PreListeD, true, "der_sos"},
        {Mode::DersBasari, "Grup No", "Command22", Report::PreListeD1, true, "GrupSos"},
        {Mode::DersBasari, "Öğrenci No", "Command37", Report::PreListeDNo, true, "E_DERNO"},
        {Mode::DersBasari, "Grup No", "Command37", Report::PreListeD1No, true, "GrupSos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.sort);
        reports::ReportChoicePanel* panel = open(c.mode);
        reports::setPickText(panel->sortList(), QString::fromUtf8(c.sort));
        // The vector lives through the whole loop, so the records of earlier cases go first and
        // the size check counts this click alone.
        opened.clear();
        QTest::mouseClick(button(panel, c.button), Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].report, c.report);
        EXPECT_EQ(opened[0].hourglass, c.hourglass);
        // The click has to map the text before it calls the opener, or the index recorded would
        // still be that of the case before.
        EXPECT_EQ(opened[0].index, QString::fromUtf8(c.index));
        EXPECT_EQ(opened[0].caption, QString::fromUtf8(c.sort));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(ana->menusLocked());
        // The case "Öğrenci No" follows a grouped one and so checks that grouping is switched off
        // again.
        EXPECT_EQ(ana->listByGroup(), QLatin1String(c.sort) == QLatin1String("Grup No") ? 1 : 0);
    }
}

// An empty pick matches no entry, so the index from before stays in force and the viewer would
// still sort by der_GYE, while the caption becomes empty with the list text.
TEST_F(ReportPanelTest, WithNothingPickedAButtonKeepsTheIndexAndEmptiesTheCaption) {
    core::shared::ReportSortIndex = QStringLiteral("der_GYE");
    core::shared::ReportSortCaption = QStringLiteral("G Yetenek Puanı");
    reports::ReportChoicePanel* panel = open(Mode::Zova);
    ASSERT_TRUE(panel->sortList()->currentText().isEmpty());  // no exam confirmed yet this run
    QTest::mouseClick(button(panel, "Command3"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].index, QStringLiteral("der_GYE"));
    EXPECT_TRUE(opened[0].caption.isEmpty());
}

TEST_F(ReportPanelTest, ButtonsWithoutAReportDoNothingAndHiddenOnesCannotBeReached) {
    reports::ReportChoicePanel* panel = open(Mode::DersBasari);
    reports::setPickText(panel->sortList(), QStringLiteral("Grup No"));
    // Differs from the picked "Grup No", so a click that ran the mapping would be seen in the
    // caption.
    core::shared::ReportSortCaption = QStringLiteral("unchanged");
    QPushButton* file = button(panel, "Command28");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isVisible());
    EXPECT_EQ(file->text(), QStringLiteral("Liste &Dosya"));
    QTest::mouseClick(file, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(core::shared::ReportSortCaption, QStringLiteral("unchanged"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ana->menusLocked());
    EXPECT_FALSE(button(panel, "Command23")->isVisible());

    // Closing gives the lock back before the panel of another mode is opened.
    QTest::mouseClick(button(panel, "Command20"), Qt::LeftButton);
    panel = open(Mode::Zova2);
    for (const char* hidden : {"Command29", "Command21"}) {
        // Existence is asserted first, so a missing button is not taken for a hidden one.
        ASSERT_TRUE(button(panel, hidden)) << hidden;
        EXPECT_FALSE(button(panel, hidden)->isVisible()) << hidden;
    }
}

TEST_F(ReportPanelTest, AViewerThatFailsIsToldAndThePanelKeepsItsLock) {
    reports::ReportChoicePanel* panel = open(Mode::Zova);
    // Replaces the recorder that open installed. This opener leaves the pointer alone, so the
    // panel has to take the hourglass off itself; Command3 is one of the buttons that set it.
    panel->setReportOpener([](Report) { throw std::runtime_error("the viewer could not be made"); });
    QTest::mouseClick(button(panel, "Command3"), Qt::LeftButton);
    ASSERT_EQ(dlg().messages().size(), 1u);
    // The exception's own text follows the fixed sentence after a carriage return.
    EXPECT_EQ(dlg().messages()[0], QStringLiteral("Rapor açılamadı.\rthe viewer could not be made"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ana->menusLocked());
}

// The panel is open and has a pick before the chooser appears, so the end shows the confirmation
// replacing "Adı Soyadı" by "ZOVA Puanı" while panel and lock stay.
TEST_F(ReportPanelTest, ConfirmingAnExamUnderAnOpenPanelResetsItsListAndKeepsIt) {
    reports::ReportChoicePanel* panel = open(Mode::Zova);
    reports::setPickText(panel->sortList(), QStringLiteral("Adı Soyadı"));
    ana->sinavdegis_Click();  // the chooser takes no lock and stands over the panel
    auto* chooser = ana->findChild<QWidget*>(QStringLiteral("Frame13"));
    auto* ok = ana->findChild<QPushButton*>(QStringLiteral("Command44"));
    ASSERT_TRUE(chooser && ok);
    const QPoint okCentre = ok->mapTo(ana->client(), ok->rect().center());
    // QTest sends the click straight to the button, whatever covers it, so the stacking is checked
    // apart: childAt returns the topmost visible child at that point.
    EXPECT_EQ(ana->client()->childAt(okCentre), ok);
    QLineEdit* edit = ana->findChild<QComboBox*>(QStringLiteral("Combo12"))->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(core::examContext().ZovaExamNo, QStringLiteral("7"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ana->menusLocked());
    EXPECT_EQ(panel->sortList()->currentText(), QStringLiteral("ZOVA Puanı"));
}

}  // namespace
