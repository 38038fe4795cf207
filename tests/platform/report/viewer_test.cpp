/*
 * Drives the report viewer and its export dialog as a user would, by finding widgets through their
 * object names and clicking them. The viewer tests run against scripted print, export and progress
 * dialogs: a test sets the answers first, triggers the action, then looks at the page label, the
 * status line, the files in the install folder and the messages recorded by dlg(). The dialog
 * tests further down use the real ExportDialog instead, on its own or opened modally by
 * QtReportDialogs.
 */
#include "platform/report/ExportDialog.h"
#include "platform/report/ReportViewer.h"
#include "ReportFixtures.h"
#include "support/InstallFolder.h"
#include "support/ScriptedReportDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstring>

using namespace report;
using namespace report_fixtures;
using namespace testing_support;

namespace {

// Gives each test a new viewer already loaded with 120 numbered rows, which fill three pages. The
// window is not shown, so tests that depend on its state call show() themselves.
class ViewerTest : public InstallFolderTest {
protected:
    void SetUp() override {
        // The base class sets up the install folder that path() and folder() refer to, and this
        // override would otherwise replace that step.
        InstallFolderTest::SetUp();
        ReportInput in;
        in.table1 = numbered(120);
        in.setText("Text19", "Özel Deneme Dershanesi");
        viewer.setReport(smallList(), std::move(in));
    }
    QToolButton* button(const char* name) { return viewer.findChild<QToolButton*>(name); }
    QString pageLabel() { return viewer.findChild<QLabel*>("pageLabel")->text(); }
    void click(const char* name) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the name is
        // printed to tell which button was missing.
        ASSERT_TRUE(button(name)) << name;
        QTest::mouseClick(button(name), Qt::LeftButton);
    }

    // Declared before the viewer, so the scripted dialogs are in place before it is built and are
    // removed after it is gone. Inside the tests the name report means this member, not the
    // namespace.
    ScopedReportDialogs report;
    ReportViewer viewer;
};

TEST_F(ViewerTest, OpensMaximisedAndPagesThroughTheReport) {
    viewer.show();
    EXPECT_TRUE(viewer.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(pageLabel(), "1 / 3");
    EXPECT_FALSE(button("previousPage")->isEnabled());
    click("nextPage");
    EXPECT_EQ(pageLabel(), "2 / 3");
    click("lastPage");
    EXPECT_EQ(pageLabel(), "3 / 3");
    EXPECT_FALSE(button("nextPage")->isEnabled());
    click("previousPage");
    // currentPage() counts from 0 and the label from 1, so page 1 here is the one labelled "2 /
    // 3".
    EXPECT_EQ(viewer.currentPage(), 1);
    click("firstPage");
    EXPECT_EQ(pageLabel(), "1 / 3");
    // The keys go to the viewer itself, so paging must work without a click on the page first.
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 1);
    QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 2);
}

TEST_F(ViewerTest, ZoomScalesThePage) {
    viewer.show();
    QWidget* page = viewer.findChild<QWidget*>("page");
    ASSERT_TRUE(page);
    // The size before any change serves as the 100 percent base, so the factor of 2 holds only if
    // the viewer opens at that zoom.
    const QSize at100 = page->size();
    auto* zoom = viewer.findChild<QComboBox*>("zoom");
    zoom->setCurrentIndex(zoom->findText("%200"));
    // Two pixels of slack cover the rounding of both sizes.
    EXPECT_NEAR(page->width(), 2 * at100.width(), 2);
    EXPECT_NEAR(page->height(), 2 * at100.height(), 2);
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR")) {
        zoom->setCurrentIndex(zoom->findText("%75"));
        viewer.resize(1000, 800);
        viewer.grab().save(qEnvironmentVariable("REPORT_PNG_DIR") + "/viewer.png");
    }
}

TEST_F(ViewerTest, PrintGoesThroughThePrintDialogAndCancelPrintsNothing) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Answers are used in turn: the click takes the first and prints nothing, the direct call to
    // print() takes the second and writes baski.pdf.
    report->printAnswers = {"", path("baski.pdf")};
    click("print");
    EXPECT_EQ(report->printAsked, 1);
    EXPECT_FALSE(QFileInfo::exists(path("baski.pdf")));
    EXPECT_TRUE(viewer.print());
    EXPECT_EQ(report->lastPageCount, 3);
    const QStringList pages = pdfPages(path("baski.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Özel Deneme Dershanesi"));
}

TEST_F(ViewerTest, ExportWritesTheChosenFormatCancelWritesNothingAndAFailureIsTold) {
    // One answer for each of the three clicks below: a cancel, a CSV file that can be written, and
    // a workbook in a folder that does not exist.
    report->exportAnswers = {std::nullopt, ExportChoice{ExportFormat::Csv, path("liste.csv")},
                             ExportChoice{ExportFormat::Xlsx, path("yok/liste.xlsx")}};
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    click("export");
    EXPECT_EQ(report->exportAsked, 1);
    EXPECT_EQ(report->lastSuggestedName, "Deneme");
    // The listing taken before the click shows that a cancelled export leaves no file of any name
    // behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before);
    EXPECT_TRUE(dlg().messages().empty());
    click("export");
    EXPECT_TRUE(QFileInfo(path("liste.csv")).size() > 0);
    // Success is told in the status line alone; a message box appears only for a failure.
    EXPECT_TRUE(dlg().messages().empty());
    EXPECT_EQ(viewer.findChild<QLabel*>("status")->text(), "Rapor dışa aktarıldı: " + path("liste.csv"));
    EXPECT_EQ(report->lastProgressLabel, "Rapor dışa aktarılıyor…");
    click("export");
    ASSERT_EQ(dlg().messages().size(), 1u);
    // The text is compared up to the colon only. The reason that follows it is compared in the
    // full disk test.
    EXPECT_TRUE(dlg().messages()[0].startsWith("Rapor dışa aktarılamadı.\r" + path("yok/liste.xlsx") + ": "))
        << dlg().messages()[0].toStdString();
    // The prompt a viewer shows before it opens tells the user too, and its caller.
    report->exportAnswers = {ExportChoice{ExportFormat::Pdf, path("yok/liste.pdf")}};
    // A click drops the result of the export, so promptExport() is called directly to see what its
    // caller gets.
    EXPECT_EQ(viewer.promptExport(), ReportViewer::ExportResult::Failed);
    EXPECT_EQ(dlg().messages().size(), 2u);
}

TEST_F(ViewerTest, AFullDiskIsToldWithItsReasonAndKeepsTheOldFile) {
    QFile old(path("liste.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    // The PDF comes first and is the source of the copies for the other two formats. Each later
    // round thus relies on the failed PDF export having left "old bytes" in place.
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        SCOPED_TRACE(extension(f).toStdString());
        const QString target = path("liste." + extension(f));
        if (f != ExportFormat::Pdf)
            QFile::copy(path("liste.pdf"), target);
        report->exportAnswers = {ExportChoice{f, target}};
        // Empties the record behind messages(), so that each round is compared with exactly one
        // message.
        dlg().asked.clear();
        setExportSpaceForTests(1000);
        EXPECT_EQ(viewer.promptExport(), ReportViewer::ExportResult::Failed);
        // The limit is set through a free function and would outlive this viewer, so it is put
        // back at once. The check before it is an EXPECT, which lets the test reach this line even
        // when it fails.
        setExportSpaceForTests(-1);
        EXPECT_EQ(dlg().messages(), std::vector<QString>{"Rapor dışa aktarılamadı.\r" + target + ": " +
                                                         qt_error_string(ENOSPC)});
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        EXPECT_EQ(t.readAll(), "old bytes");
        EXPECT_EQ(viewer.findChild<QLabel*>("status")->text(), "Rapor dışa aktarılamadı.");
    }
}

TEST_F(ViewerTest, CancelInTheProgressStopsTheExportAndThePrint) {
    QFile old(path("liste.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    // Hidden files are listed too, so a temporary file left by the stopped export would show up
    // under any name.
    const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    report->cancelProgressAfter = 2;
    report->exportAnswers = {ExportChoice{ExportFormat::Pdf, path("liste.pdf")}};
    EXPECT_EQ(viewer.promptExport(), ReportViewer::ExportResult::Cancelled);
    EXPECT_EQ(report->progressAdvances, 2);  // stopped on the second of three pages
    EXPECT_TRUE(dlg().messages().empty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), before);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old bytes");

    // Only the counter is reset. cancelProgressAfter is still 2, so the print job is stopped at
    // its second page as well.
    report->progressAdvances = 0;
    report->printAnswers = {path("baski.pdf")};
    EXPECT_FALSE(viewer.print());
    EXPECT_EQ(report->lastProgressLabel, "Rapor yazdırılıyor…");
    EXPECT_EQ(report->progressAdvances, 2);
}

// The status line tells how the last export ended: a file written earlier is not named after an
// export that was cancelled, in the dialog or in its progress, or that failed.
TEST_F(ViewerTest, TheStatusLineTellsHowTheLastExportEnded) {
    QLabel* status = viewer.findChild<QLabel*>("status");
    const QString written = "Rapor dışa aktarıldı: " + path("liste.csv");
    // A written step stands before each step that ends otherwise. The status line then shows the
    // path of liste.csv, and a step that failed to replace that text would be caught.
    struct Step {
        const char* what;
        std::optional<ExportChoice> answer;
        int cancelProgressAfter;
        QString status;
    } steps[] = {
        {"written", ExportChoice{ExportFormat::Csv, path("liste.csv")}, -1, written},
        {"dialog cancelled", std::nullopt, -1, "Dışa aktarma iptal edildi."},
        {"written again", ExportChoice{ExportFormat::Csv, path("liste.csv")}, -1, written},
        {"stopped in its progress", ExportChoice{ExportFormat::Pdf, path("liste.pdf")}, 1, "Dışa aktarma iptal edildi."},
        {"written once more", ExportChoice{ExportFormat::Csv, path("liste.csv")}, -1, written},
        {"failed", ExportChoice{ExportFormat::Xlsx, path("yok/liste.xlsx")}, -1, "Rapor dışa aktarılamadı."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        report->exportAnswers = {s.answer};
        report->progressAdvances = 0;
        // With -1 the progress is not cancelled; with 1 it stops at the first advance.
        report->cancelProgressAfter = s.cancelProgressAfter;
        dlg().asked.clear();
        click("export");
        EXPECT_EQ(status->text(), s.status);
    }
    // The record is cleared before each step, so this counts the last step alone.
    EXPECT_EQ(dlg().messages().size(), 1u);  // the failure, told in its message too
    EXPECT_FALSE(QFileInfo::exists(path("liste.pdf")));
}

TEST_F(ViewerTest, TheFolderOfTheLastExportIsProposedNextTimeWithTheReportsName) {
    const QString settings = path("rapor.ini");
    // The base name and the settings file are handed over together: the name is what gets
    // proposed, and the file keeps the folder for the next viewer.
    viewer.setExportDefaults("Liste1_7", settings);
    report->exportAnswers = {ExportChoice{ExportFormat::Csv, path("sonuclar/a.csv")}};
    // The folder has to exist before the click, since an export into a missing one fails and the
    // check for a.csv would too.
    QDir(folder()).mkdir("sonuclar");
    click("export");
    EXPECT_EQ(report->lastSuggestedName, "Liste1_7");  // nothing remembered yet: the dialog proposes home
    ASSERT_TRUE(QFileInfo::exists(path("sonuclar/a.csv")));
    // Another viewer, as after a new start, reads it from the installation's settings.
    ReportViewer other;
    other.setReport(smallList(), ReportInput{});
    other.setExportDefaults("ListeOO_7", settings);
    // Only the suggested name matters in this call and the next one, so the result is not looked
    // at.
    other.promptExport();
    // The folder comes from the first viewer's export, the name from this viewer's own defaults:
    // sonuclar joined with ListeOO_7.
    EXPECT_EQ(report->lastSuggestedName, path("sonuclar/ListeOO_7"));
    // A remembered folder that has gone is not proposed.
    QDir(path("sonuclar")).removeRecursively();
    other.promptExport();
    EXPECT_EQ(report->lastSuggestedName, "ListeOO_7");
}

TEST_F(ViewerTest, ClosingTheWindowClosesItsConnection) {
    dao::Database db = dao::Database::open(path("sinav.mdb"));
    // The local handle stays usable for asking about the connection, so isOpen() shows when the
    // viewer closes it.
    viewer.adoptConnection(db);
    viewer.show();
    EXPECT_TRUE(db.isOpen());
    viewer.close();
    EXPECT_FALSE(db.isOpen());
}

// The real export dialog, answered by clicking it.
class ExportDialogTest : public InstallFolderTest {
    // The dialog tests open no database, unlike the connection test above, which needs sinav.mdb
    // in the folder.
    bool wantsDatabases() const override { return false; }
};

TEST_F(ExportDialogTest, FormatSetsTheExtensionBrowseGoesThroughTheFileDialogAndCancelChoosesNothing) {
    ExportDialog d(nullptr, "Liste1");
    auto* format = d.findChild<QComboBox*>("format");
    auto* destination = d.findChild<QLineEdit*>("destination");
    ASSERT_TRUE(format && destination);
    // The list starts on its first entry, PDF. Index 1 is Xlsx and index 2 is CSV throughout these
    // tests.
    EXPECT_TRUE(destination->text().endsWith("/Liste1.pdf")) << destination->text().toStdString();
    format->setCurrentIndex(1);
    EXPECT_TRUE(destination->text().endsWith("/Liste1.xlsx"));
    dlg().fileAnswers = {path("sonuclar")};
    QTest::mouseClick(d.findChild<QPushButton*>("browse"), Qt::LeftButton);
    ASSERT_EQ(dlg().asked.size(), 1u);
    EXPECT_EQ(dlg().asked[0].request.kind, forms::FileDialogKind::Save);
    // The file dialog returned a name without an extension, and the format chosen before browsing
    // supplies it.
    EXPECT_EQ(destination->text(), path("sonuclar.xlsx"));
    destination->clear();
    // An empty destination leaves nothing to write to, so the dialog cannot be confirmed.
    EXPECT_FALSE(d.findChild<QPushButton*>("ok")->isEnabled());

    auto answer = [](const char* button, int formatIndex) {
        // exportChoice() blocks until its dialog closes, so the click is queued beforehand and
        // runs inside the dialog's own event loop. The values are captured by copy because
        // answer() has returned by then.
        QTimer::singleShot(0, [=] {
            auto* open = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(open);
            open->findChild<QComboBox*>("format")->setCurrentIndex(formatIndex);
            QTest::mouseClick(open->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    };
    QtReportDialogs real;
    answer("cancel", 2);
    EXPECT_FALSE(real.exportChoice(nullptr, "Liste1").has_value());
    answer("ok", 2);
    const auto chosen = real.exportChoice(nullptr, "Liste1");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->format, ExportFormat::Csv);
    EXPECT_TRUE(chosen->path.endsWith("/Liste1.csv"));
}

TEST_F(ExportDialogTest, ProposesTheNameInItsFolderAndATypedNameGetsTheFormatsExtension) {
    ExportDialog d(nullptr, path("Liste1_7"));
    auto* destination = d.findChild<QLineEdit*>("destination");
    EXPECT_EQ(destination->text(), path("Liste1_7.pdf"));
    EXPECT_EQ(d.findChild<QPushButton*>("browse")->text(), "Gözat…");
    // What the user types, the index in the format list, and the full path the dialog must make of
    // it.
    struct Case {
        const char* typed;
        int format;
        QString path;
    };
    // Relative names are taken from the proposed folder, including one with a subfolder such as
    // alt/sonuc.xlsx. An extension that belongs to an export format is swapped, but .txt belongs
    // to none and is kept as part of the name, giving sonuc.txt.xlsx.
    const Case cases[] = {
        {"sonuc", 0, path("sonuc.pdf")},                    // a name alone goes to the proposed folder
        {"sonuc", 2, path("sonuc.csv")},
        {"alt/sonuc.xlsx", 1, path("alt/sonuc.xlsx")},
        {"sonuc.pdf", 2, path("sonuc.csv")},                 // another format's extension is replaced
        {"sonuc.txt", 1, path("sonuc.txt.xlsx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        d.findChild<QComboBox*>("format")->setCurrentIndex(c.format);
        // The text is set after the format, because a change of format rewrites the extension in
        // the field. This way the typed text reaches choice() as it stands.
        destination->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(d.choice().path, c.path);
    }
    ExportDialog home(nullptr, "Liste1_7");
    // A bare name without a folder is proposed in the home folder.
    EXPECT_EQ(home.findChild<QLineEdit*>("destination")->text(), QDir::home().filePath("Liste1_7.pdf"));
}

TEST_F(ExportDialogTest, EnterExportsAlsoAfterBrowse) {
    dlg().fileAnswers = {path("secilen")};
    QTimer::singleShot(0, [] {
        auto* open = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(open);
        auto* browse = open->findChild<QPushButton*>("browse");
        browse->setFocus();  // as a click on it leaves it
        // Space presses the focused button, and the file dialog behind it is answered with secilen
        // from fileAnswers.
        QTest::keyClick(browse, Qt::Key_Space);
        // Return goes to whatever holds the focus after browsing. In a Qt dialog a focused push
        // button can take Return as its own click, which would open the file dialog a second time.
        QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Return);
        // If Return did not close the dialog, it is rejected here, so that exportChoice() returns
        // and the test fails on the missing choice instead of waiting for ever.
        if (open->isVisible())
            open->reject();
    });
    QtReportDialogs real;
    const auto chosen = real.exportChoice(nullptr, path("Liste1_7"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, path("secilen.pdf"));
    EXPECT_EQ(dlg().asked.size(), 1u);  // Enter did not browse again
}

}  // namespace
