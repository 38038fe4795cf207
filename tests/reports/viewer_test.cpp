// The report viewers opened from the report-choice panels: the message and no window for an exam
// that cannot be printed, the export offer of the ZOVA lists before the window shows, a window that
// is still open brought to the front unchanged, and the pointer back to the default.
#include "ReportData.h"
#include "app/Ana.h"
#include "core/SharedValues.h"
#include "platform/report/ReportDialogs.h"
#include "platform/report/ReportViewer.h"
#include "reports/ReportChoicePanel.h"
#include "reports/ReportLoading.h"
#include "reports/ReportViewers.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

using core::Mode;
using reports::Report;

// Answers the export dialog with Cancel and records whether the viewer was visible when asked.
class CancellingDialogs : public report::ReportDialogs {
public:
    // The tests compare this with an exact number, so one that goes through several reports sets
    // it back to 0 before each click.
    int exportAsked = 0;
    bool windowVisibleWhenAsked = false;
    QString suggestedName;
    bool print(QWidget*, QPrinter&, int) override { return false; }
    // The search for a visible viewer runs inside the call, while the code that asked is still
    // waiting for its answer. That is what lets a test tell an offer made before the window shows
    // from one made after. The empty optional stands for Cancel.
    std::optional<report::ExportChoice> exportChoice(QWidget* owner, const QString& suggested) override {
        ++exportAsked;
        suggestedName = suggested;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportViewer*>(w) && w->isVisible())
                windowVisibleWhenAsked = true;
        (void)owner;
        return std::nullopt;
    }
};

// The main window is not started by SetUp here. A test calls startWithExams, then opens a panel or
// a viewer, and finds the result among the application's top-level windows. The export dialog is
// replaced for the length of each test, so no real dialog waits for an answer.
class ReportViewerTest : public testing_support::MainWindowTest {
protected:
    bool startsOnSetUp() const override { return false; }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Ownership goes to the report code with the move. The raw pointer is taken before it,
        // because the unique_ptr is empty afterwards, and serves only to read what was recorded.
        auto d = std::make_unique<CancellingDialogs>();
        dialogs = d.get();
        report::setReportDialogs(std::move(d));
    }
    void TearDown() override {
        report::setReportDialogs(nullptr);
        // Override cursors form a stack shared by the whole application, and one restore removes
        // one level. Emptying it keeps a cursor left by a failed test from upsetting the null
        // checks of the next.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        MainWindowTest::TearDown();
    }
    // The exams are written before the main window starts, and the two database objects go out of
    // scope before then. The exam context is set in both cases, so without the data an exam is
    // still chosen and only its evaluation is absent.
    void startWithExams(bool evaluated) {
        if (evaluated) {
            dao::Database sinav = dao::Database::open(path(QStringLiteral("sinav.mdb")));
            dao::Database zoz = dao::Database::open(path(QStringLiteral("zoz.mdb")));
            report_data::writeZovaExam(sinav);
            report_data::writeZova2Exam(sinav);
            report_data::writeDersBasariExam(zoz);
        }
        startMainWindow();
        core::examContext() = report_data::examContext();
    }
    // The sort entry is picked last, on the open panel, so that the next click on a report button
    // finds it. The open panel holds the menu lock, which is why tests that go through several
    // modes close it before the next call.
    reports::ReportChoicePanel* openPanel(Mode m, const QString& sort) {
        switchTo(m);
        ana->Command45_Click();
        ana->karneliste_Click();
        reports::ReportChoicePanel* panel = ana->reportPanel(m);
        reports::setPickText(panel->sortList(), sort);
        return panel;
    }
    void click(QWidget* panel, const char* button) {
        QTest::mouseClick(panel->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // Hidden viewers can still be among the top-level widgets, so only visible ones count as
    // shown.
    static std::vector<report::ReportViewer*> shownViewers() {
        std::vector<report::ReportViewer*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<report::ReportViewer*>(w); v && v->isVisible())
                shown.push_back(v);
        return shown;
    }

    // Not owned: it points at the object handed over in SetUp and is of no use after TearDown has
    // replaced it.
    CancellingDialogs* dialogs = nullptr;
};

TEST_F(ReportViewerTest, AnExamNotEvaluatedGivesTheMessageAndNoWindow) {
    startWithExams(false);
    struct Case {
        Mode mode;
        const char* sort;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {Mode::Zova, "ZOVA Puanı", {"Command4", "Command3", "Command13", "Command10", "Command14"}},
        {Mode::Zova2, "ZOVA1 Puanı", {"Command26", "Command27", "Command17"}},
        {Mode::DersBasari, "Grup No", {"Command22", "Command37"}},
    };
    for (const Case& c : cases) {
        reports::ReportChoicePanel* panel = openPanel(c.mode, QString::fromUtf8(c.sort));
        // The buttons of one mode are clicked on the same open panel. This works because a refused
        // report must leave the panel visible and the lock held, as checked after every click.
        for (const char* b : c.buttons) {
            SCOPED_TRACE(b);
            // Earlier messages are dropped so that the count of one belongs to this button alone.
            dlg().asked.clear();
            click(panel, b);
            ASSERT_EQ(dlg().messages().size(), 1u);
            EXPECT_EQ(dlg().messages()[0], QString::fromUtf16(reports::kNotEvaluatedMessage));
            EXPECT_EQ(dlg().asked[0].buttons, forms::MsgButtons::Ok);
            EXPECT_TRUE(shownViewers().empty());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(panel->isVisible());
            EXPECT_TRUE(ana->menusLocked());
        }
        // Each mode's panel has a closing button of its own name.
        click(panel, c.mode == Mode::Zova ? "Command5" : c.mode == Mode::Zova2 ? "Command25" : "Command20");
    }
    EXPECT_EQ(dialogs->exportAsked, 0);
}

TEST_F(ReportViewerTest, AReportThatCannotBeMadeIsToldWithTheEnginesWordsAndNoWindow) {
    // The exams are evaluated here, so the failures can only come from the exceptions thrown below
    // and not from the refusal of an unevaluated exam.
    startWithExams(true);
    core::shared::ReportSortIndex = QStringLiteral("der_ZOV");
    // This second set of viewers gets an environment function that throws, so the opening fails
    // while the report is being loaded, before any page is laid out.
    reports::ReportViewers unreadable(
        []() -> reports::ReportEnvironment { throw report::DefinitionError("Karne: no details section"); });
    struct Case {
        const char* what;
        std::function<void()> open;
        QString message;
    };
    // Each message is a fixed sentence for the stage that failed, a carriage return and the text
    // of the exception. The second case uses the window's own viewers and throws from the record
    // selection, which is reported as a layout failure.
    const Case cases[] = {
        {"the loading", [&] { unreadable.open(Report::PreKarne); },
         QStringLiteral("Rapor okunamadı; döküm alınamıyor.\rKarne: no details section")},
        {"the layout",
         [&] {
             ana->reportViewers()->open(Report::PreKarne, [](const report::Record&) -> bool {
                 throw std::runtime_error("no card for this record");
             });
         },
         QStringLiteral("Rapor sayfalanamadı; döküm gösterilemiyor.\rno card for this record")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg().asked.clear();
        // The wait cursor is set here as the opening's starting state. The null check below then
        // proves that the failing path takes it away again.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        c.open();
        ASSERT_EQ(dlg().messages().size(), 1u);
        EXPECT_EQ(dlg().messages()[0], c.message);
        EXPECT_TRUE(shownViewers().empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ReportViewerTest, ZovaListsOfferTheExportBeforeShowingAndCancelStillShows) {
    startWithExams(true);
    struct Case {
        Mode mode;
        const char* button;
        bool prompts;
        const char* caption;
    };
    // The offer depends on the mode as well as on the kind of report: the lists of the two ZOVA
    // modes prompt, their cards do not, and the DersBasari list does not either although its
    // caption is also "Liste".
    const Case cases[] = {
        {Mode::Zova, "Command3", true, "Liste"},      {Mode::Zova, "Command14", true, "Liste"},
        {Mode::Zova, "Command4", false, "Karne"},     {Mode::Zova2, "Command17", true, "Liste"},
        {Mode::Zova2, "Command26", false, "Karne"},   {Mode::DersBasari, "Command22", false, "Liste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        reports::ReportChoicePanel* panel = openPanel(c.mode, reports::sortOrders(c.mode).back().entry);
        dialogs->exportAsked = 0;
        dialogs->windowVisibleWhenAsked = false;
        click(panel, c.button);
        EXPECT_EQ(dialogs->exportAsked, c.prompts ? 1 : 0);
        // This also holds for reports that make no offer, since the flag was reset and nothing
        // sets it.
        EXPECT_FALSE(dialogs->windowVisibleWhenAsked);
        if (c.prompts)  // the report's name with the exam's number, the home folder the first time
            EXPECT_TRUE(dialogs->suggestedName.endsWith(QChar('_') + report_data::kExamNo))
                << dialogs->suggestedName.toStdString();
        const auto shown = shownViewers();
        // Cancel refuses only the export, so exactly one window must still appear.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->windowTitle(), QLatin1String(c.caption));
        EXPECT_TRUE(shown[0]->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(shown[0]->parentWidget(), nullptr);
        EXPECT_GT(shown[0]->pages().pages.size(), 0u);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dlg().messages().empty());
        // The viewer is closed before the next case, which again expects to find exactly one.
        shown[0]->close();
        click(panel, c.mode == Mode::Zova ? "Command5" : c.mode == Mode::Zova2 ? "Command25" : "Command20");
    }
}

TEST_F(ReportViewerTest, AnOpenViewerComesToTheFrontUnchangedAndAClosedOneLoadsAnew) {
    startWithExams(true);
    reports::ReportChoicePanel* panel = openPanel(Mode::DersBasari, QStringLiteral("Puan"));
    click(panel, "Command22");
    auto shown = shownViewers();
    ASSERT_EQ(shown.size(), 1u);
    report::ReportViewer* first = shown[0];
    EXPECT_FALSE(first->pages().texts(0).contains(QStringLiteral("Öğrenci No")));

    // Only the choice on the panel changes while the viewer stays open. The second click must
    // return the same window with its old pages, yet the shared sort caption already follows the
    // new choice.
    reports::setPickText(panel->sortList(), QStringLiteral("Öğrenci No"));
    click(panel, "Command22");
    shown = shownViewers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], first);
    EXPECT_FALSE(first->pages().texts(0).contains(QStringLiteral("Öğrenci No")));  // the old order stays
    EXPECT_EQ(core::shared::ReportSortCaption, QStringLiteral("Öğrenci No"));

    // From here on the closed viewer is not touched through the old pointer. The list of shown
    // viewers is read again, and the new pages must carry the order picked last.
    first->close();
    click(panel, "Command22");
    shown = shownViewers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->pages().texts(0).contains(QStringLiteral("Öğrenci No")));

    click(panel, "Command37");  // another report opens a window of its own beside it
    EXPECT_EQ(shownViewers().size(), 2u);
}

TEST_F(ReportViewerTest, ACardSelectionHoldsForTheOpeningThatHandsIt) {
    startWithExams(true);
    core::shared::ReportSortIndex = QStringLiteral("der_ZOV");
    // Counts the cards on the first page by a label that each card prints once. The result is -1
    // unless exactly one viewer is visible, so a wrong number of windows cannot pass for a number
    // of cards.
    auto cards = [] {
        const auto shown = shownViewers();
        return shown.size() == 1 ? shown[0]->pages().texts(0).count(QStringLiteral("Sınav Tarihi")) : -1;
    };
    ana->reportViewers()->open(Report::PreKarne,
                               [](const report::Record& r) { return r.value(QStringLiteral("E_Kit")) == "C"; });
    EXPECT_EQ(cards(), 1);
    // Without this the next opening would only bring the old window forward, still showing the
    // single selected card.
    shownViewers()[0]->close();
    // No selection is handed this time. A count of 3 instead of 1 shows that the earlier one was
    // not kept.
    ana->reportViewers()->open(Report::PreKarne);
    EXPECT_EQ(cards(), 3);  // three of the four on the first page
}

}  // namespace
