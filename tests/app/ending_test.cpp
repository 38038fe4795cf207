// Every way out of the program leaves both database files whole on their own: a backup that
// copies sinav.mdb and zoz.mdb alone has every committed result.
#include "AnaFixture.h"

#include "app/Application.h"
#include "db/DersBasariResultTable.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Program.h"
#include "support/FileAlone.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace app_tests {
namespace {

struct WayOut {
    const char* name;
    std::function<void(Ana&)> leave;
    bool ends = true;  // through the program's ending (the title bar closes the window instead)
};
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class EndingTest : public AnaTest, public ::testing::WithParamInterface<WayOut> {};

void addConstantsRecord(dao::Recordset& rs, const QString& examNo) {
    rs.addNew();
    rs.setValue(QStringLiteral("s_no"), examNo);
    rs.update();
}

bool fileHoldsExam(const QString& file, const QString& examNo) {
    return testing_support::FileAlone(file).holds(QStringLiteral("sabit"), QStringLiteral("s_no"), examNo);
}

TEST_P(EndingTest, ClosesBothDatabasesSoTheirFilesAloneHoldTheLastChanges) {
    // Ending as the program does, short of leaving the test.
    int ended = 0;
    forms::setEndProgramHandler([&] {
        ++ended;
        forms::runClosingStep();
    });
    Ana& a = shown();
    addConstantsRecord(a.databases().constants(core::Mode::Zova), QStringLiteral("41"));
    addConstantsRecord(a.databases().constants(core::Mode::DersBasari), QStringLiteral("42"));
    a.checkPanelData().Refresh();  // a bound panel's own connection
    a.answerKeyData(core::Mode::DersBasari).Refresh();
    ASSERT_TRUE(QFile::exists(path("sinav.mdb-wal")));

    GetParam().leave(a);
    QApplication::processEvents();
    EXPECT_EQ(ended, GetParam().ends ? 1 : 0);

    for (const char* journal : {"sinav.mdb-wal", "sinav.mdb-shm", "zoz.mdb-wal", "zoz.mdb-shm"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(journal)))) << journal;
    EXPECT_TRUE(fileHoldsExam(path("sinav.mdb"), QStringLiteral("41")));
    EXPECT_TRUE(fileHoldsExam(path("zoz.mdb"), QStringLiteral("42")));
    EXPECT_TRUE(dlg().messages().empty());  // a close that folds its log says nothing
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, EndingTest,
    ::testing::Values(WayOut{"ExitItem", [](Ana& a) { control<QAction>(a, "cikis")->trigger(); }},
                      WayOut{"ToolbarExit", [](Ana& a) { a.Toolbar1_ButtonClick(QStringLiteral("cikis")); }},
                      WayOut{"Esc",
                             [](Ana& a) {
                                 control<QWidget>(a, "Frame13")->hide();
                                 a.setFocus();
                                 QTest::keyClick(&a, Qt::Key_Escape);
                             }},
                      WayOut{"TitleBarClose", [](Ana& a) { EXPECT_TRUE(a.close()); }, false}),
    [](const ::testing::TestParamInfo<WayOut>& i) { return std::string(i.param.name); });

// ---- A close that cannot fold the log back ----------------------------------------------------

using FailedCloseTest = AnaTest;

TEST_F(FailedCloseTest, SaysTheDatabaseAndItsLogMustBeKeptSideBySide) {
    forms::setEndProgramHandler([] { forms::runClosingStep(); });
    Ana& a = shown();
    addConstantsRecord(a.databases().constants(core::Mode::Zova), QStringLiteral("41"));
    addConstantsRecord(a.databases().constants(core::Mode::DersBasari), QStringLiteral("42"));
    dao::setFoldLogOnClose(false);  // as a full disk leaves the close
    control<QAction>(a, "cikis")->trigger();
    dao::setFoldLogOnClose(true);

    ASSERT_EQ(dlg().messages().size(), 1u);
    const QString text = dlg().messages()[0];
    for (const char* part : {"günlük dosyası veritabanına aktarılamadı", "sinav.mdb ve sinav.mdb-wal",
                             "zoz.mdb ve zoz.mdb-wal", "iki dosyada birlikte", "tek başına kopyalamayınız"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " in " << text.toStdString();
    EXPECT_TRUE(QFile::exists(path("sinav.mdb-wal")));
    // The two files together hold the results.
    dao::Database together = dao::Database::open(path("sinav.mdb"));
    dao::Recordset rs = together.openTable(QStringLiteral("sabit"));
    rs.findFirst({QStringLiteral("s_no"), dao::Criterion::Equals, QStringLiteral("41")});
    EXPECT_FALSE(rs.noMatch());
}

// ---- Signals to end ------------------------------------------------------------------------------

// Waits for a file to appear; false after a few seconds without it.
bool waitForFile(const QString& file) {
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(file)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class SignalEndingTest : public AnaTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalEndingTest, TheProgramClosesItsDatabasesAsTheExitDoesAndTheFileAloneHoldsWhatItCommitted) {
    // The program runs from its installation folder.
    const QString program = path("sinav");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PROGRAM_FILE), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    // Start-up makes the second mode's table again and commits it.
    {
        dao::Database d = dao::Database::open(path("sinav.mdb"));
        d.deleteTable(QStringLiteral("sabit2"));
    }
    ASSERT_FALSE(QFile::exists(path("sinav.mdb-wal")));

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(env);
    running.start(program, {});
    ASSERT_TRUE(running.waitForStarted());
    // The settings file is made at the end of start-up.
    ASSERT_TRUE(waitForFile(path("sinav.ini")));
    ASSERT_TRUE(QFile::exists(path("sinav.mdb-wal")));
    ::kill(static_cast<pid_t>(running.processId()), GetParam());
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);

    for (const char* journal : {"sinav.mdb-wal", "zoz.mdb-wal"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(journal)))) << journal;
    testing_support::FileAlone alone(path("sinav.mdb"));
    ASSERT_TRUE(alone.copied());
    EXPECT_TRUE(alone.database().hasTable(QStringLiteral("sabit2")));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "Term" : i.param == SIGHUP ? "Hup" : "Int");
                         });

// The course-achievement exam the run below evaluates, and one line of its reader file.
const QString kRunExam = QStringLiteral("12");
const QString kRunTable = QStringLiteral("yux12");
QByteArray readerLine(int number) {
    return QByteArray("ADAY").leftJustified(20, ' ') + "1  " + QByteArray::number(number).rightJustified(5, '0') +
           "A" + QByteArray(100, 'A');
}

// Run in a process of its own by the test after it, never by itself: it ends its process.
class SignalDuringARunChild : public AnaTest {};

TEST_F(SignalDuringARunChild, DISABLED_EvaluateAndTakeASignal) {
    if (!std::getenv("SINAV_SIGNAL_CHILD"))
        GTEST_SKIP();
    forms::setEndProgramHandler({});  // the real ending
    Ana& a = shown();
    app::endOnTerminationSignals(&a, [&a] { a.cikis_Click(); });
    core::examContext().DersBasariExamNo = kRunExam;
    a.setFirstPass(false);
    a.zoz_Click();
    dao::Database& zoz = a.databases().database(core::Mode::DersBasari);
    {
        dao::Recordset rs = zoz.openTable(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kRunExam);
        rs.setValue(QStringLiteral("dy"), 4);
        rs.setValue(QStringLiteral("SOZ_SAP"), 2);
        rs.setValue(QStringLiteral("Ders1"), QStringLiteral("MATEMATİK"));
        rs.update();
        dao::Recordset keys = zoz.openTable(QStringLiteral("Cevap"));
        keys.addNew();
        keys.setValue(QStringLiteral("s_no"), kRunExam);
        keys.setValue(QStringLiteral("sozel_a"), QString(100, QLatin1Char('A')));
        keys.update();
        // The previous results, committed.
        db::CreateDersBasariResultTable(zoz, kRunTable);
        dao::Recordset earlier = zoz.openTable(kRunTable);
        earlier.addNew();
        earlier.setValue(QStringLiteral("s_no"), kRunExam);
        earlier.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ SONUÇ"));
        earlier.update();
    }
    QByteArray file;
    for (int i = 1; i <= 20000; ++i)
        file += readerLine(i) + "\r\n";
    writeFile(path("ZOZ.dat"), file);
    std::cout << "folder=" << folder().toStdString() << std::endl;

    // Once the run shows its progress, the system asks the program to end.
    auto* timer = new QTimer(&a);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [&a, timer] {
        if (!a.menusLocked() || !control<QFrame>(a, "Frame5")->isVisible())
            return;
        timer->stop();
        std::cout << "signalled" << std::endl;
        ::raise(SIGTERM);
    });
    timer->start();
    dlg().inputAnswers.push_back(QStringLiteral("ZOZ"));
    dlg().messageAnswers.push_back(forms::MsgResult::Ok);  // evaluate again
    a.degerlendirme_Click();
    std::cout << "run ended" << std::endl;  // the signal was not taken during the run
}

TEST(SignalDuringARun, StopsTheRunAndEndsWithThePreviousResultsInTheFileAlone) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SINAV_SIGNAL_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SignalDuringARunChild.DISABLED_EvaluateAndTakeASignal"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    QString folder;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("folder=")))
            folder = line.mid(7).trimmed();
    ASSERT_FALSE(folder.isEmpty()) << out.toStdString();
    // The child ended inside its run, so its own fixture never took the folder away.
    struct RemoveFolder {
        QString path;
        ~RemoveFolder() { QDir(path).removeRecursively(); }
    } removeFolder{folder};

    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("signalled")));
    EXPECT_FALSE(out.contains(QStringLiteral("run ended"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("zoz.mdb-wal"))));
    testing_support::FileAlone alone(QDir(folder).filePath(QStringLiteral("zoz.mdb")));
    ASSERT_TRUE(alone.copied());
    dao::Recordset rs = alone.database().openTable(kRunTable);
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ SONUÇ"));
}

}  // namespace
}  // namespace app_tests
