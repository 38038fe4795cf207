// Every way out of the program leaves both database files whole on their own: a backup that
// copies sinav.mdb and zoz.mdb alone has every committed result.
#include "AnaFixture.h"

#include "app/Application.h"
#include "db/DersBasariResultTable.h"
#include "db/InstallationLock.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Program.h"
#include "support/FileAlone.h"
#include "support/OutsidePrograms.h"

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
#include <memory>
#include <optional>

#include <sqlite3.h>

namespace app_tests {
namespace {

// The system asks the program to end through the handlers the program sets up, as a logout
// would; the handlers this test process had before are put back afterwards.
void endBySignal(Ana& a) {
    const int endingSignals[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction before[3];
    for (int i = 0; i < 3; ++i)
        ::sigaction(endingSignals[i], nullptr, &before[i]);
    auto taken = std::make_shared<bool>(false);
    app::endOnTerminationSignals(&a, [&a, taken] {
        *taken = true;
        a.cikis_Click();
    });
    ::raise(SIGTERM);
    const QDeadlineTimer deadline(10000);
    while (!*taken && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(*taken) << "the signal was never taken";
    for (int i = 0; i < 3; ++i)
        ::sigaction(endingSignals[i], &before[i], nullptr);
}

struct WayOut {
    const char* name;
    std::function<void(Ana&)> leave;
    bool ends = true;      // through the program's ending (the title bar closes the window instead)
    bool byPerson = true;  // someone at the screen asked for it (not the system)
};
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

const auto kWaysOut = ::testing::Values(
    WayOut{"ExitItem", [](Ana& a) { control<QAction>(a, "cikis")->trigger(); }},
    WayOut{"ToolbarExit", [](Ana& a) { a.Toolbar1_ButtonClick(QStringLiteral("cikis")); }},
    WayOut{"Esc",
           [](Ana& a) {
               control<QWidget>(a, "Frame13")->hide();
               a.setFocus();
               QTest::keyClick(&a, Qt::Key_Escape);
           }},
    WayOut{"TitleBarClose", [](Ana& a) { EXPECT_TRUE(a.close()); }, false},
    WayOut{"Signal", endBySignal, true, false});

std::string wayName(const ::testing::TestParamInfo<WayOut>& i) { return i.param.name; }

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

INSTANTIATE_TEST_SUITE_P(WaysOut, EndingTest, kWaysOut, wayName);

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

// Another program reading a database: while it reads, the last close cannot fold the log back.
using testing_support::OutsideReader;

// What the close says when another program still reads the database file, as a box shows it.
QString logLeftMessage(const QString& file) {
    return QStringLiteral("Veritabanı kapatılırken günlük dosyası veritabanına aktarılamadı:\r") + file +
           QStringLiteral(" ve ") + file +
           QStringLiteral("-wal\rSonuçlar bu iki dosyada birlikte güvendedir. İki dosyayı her zaman aynı klasörde, "
                          "yan yana saklayınız; .mdb dosyasını tek başına kopyalamayınız.");
}
// The same as standard error carries it.
QByteArray logLeftLines(const QString& file) {
    return logLeftMessage(file).replace(QChar(13), QChar(10)).toUtf8() + '\n';
}

class HeldLogCloseTest : public AnaTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(HeldLogCloseTest, APersonIsShownTheLogLeftAndASignalWritesItToStandardErrorWithoutWaiting) {
    forms::setEndProgramHandler([] { forms::runClosingStep(); });
    Ana& a = shown();
    addConstantsRecord(a.databases().constants(core::Mode::Zova), QStringLiteral("41"));
    OutsideReader reader(path("sinav.mdb"));

    ::testing::internal::CaptureStderr();
    GetParam().leave(a);
    QApplication::processEvents();
    const QByteArray err = QByteArray::fromStdString(::testing::internal::GetCapturedStderr());

    EXPECT_TRUE(QFile::exists(path("sinav.mdb-wal")));
    if (GetParam().byPerson) {
        EXPECT_EQ(dlg().messages(), std::vector<QString>{logLeftMessage(QStringLiteral("sinav.mdb"))});
        EXPECT_FALSE(err.contains("günlük dosyası")) << err.toStdString();
    } else {
        EXPECT_TRUE(dlg().asked.empty()) << dlg().asked.front().text.toStdString();
        EXPECT_TRUE(err.contains(logLeftLines(QStringLiteral("sinav.mdb")))) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, HeldLogCloseTest, kWaysOut, wayName);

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

class SignalEndingTest : public AnaTest, public ::testing::WithParamInterface<int> {
protected:
    // The program itself, from its installation folder, through its start-up. Start-up makes the
    // second mode's table again and commits it, so sinav.mdb's log holds a change.
    void startProgram() {
        const QString program = path("sinav");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PROGRAM_FILE), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        {
            dao::Database d = dao::Database::open(path("sinav.mdb"));
            d.deleteTable(QStringLiteral("sabit2"));
        }
        ASSERT_FALSE(QFile::exists(path("sinav.mdb-wal")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        running.setProcessEnvironment(env);
        running.start(program, {});
        ASSERT_TRUE(running.waitForStarted());
        // The settings file is made at the end of start-up.
        ASSERT_TRUE(waitForFile(path("sinav.ini")));
        ASSERT_TRUE(QFile::exists(path("sinav.mdb-wal")));
    }
    // Sends the case's signal and waits, a bounded time, for the program to end as a signal
    // ends it.
    void signalAndWaitForTheEnd() {
        ::kill(static_cast<pid_t>(running.processId()), GetParam());
        ASSERT_TRUE(running.waitForFinished(20000)) << "the program is still there after the signal";
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running.exitCode(), 0);
    }

    QProcess running;
};

TEST_P(SignalEndingTest, TheProgramClosesItsDatabasesAsTheExitDoesAndTheFileAloneHoldsWhatItCommitted) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(signalAndWaitForTheEnd());

    for (const char* journal : {"sinav.mdb-wal", "zoz.mdb-wal"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(journal)))) << journal;
    testing_support::FileAlone alone(path("sinav.mdb"));
    ASSERT_TRUE(alone.copied());
    EXPECT_TRUE(alone.database().hasTable(QStringLiteral("sabit2")));
}

TEST_P(SignalEndingTest, WhileAnotherProgramReadsTheDatabaseTheCloseWaitsForNobodyAndSaysOnStandardErrorWhatItLeft) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    OutsideReader reader(path("sinav.mdb"));
    ASSERT_NO_FATAL_FAILURE(signalAndWaitForTheEnd());

    EXPECT_TRUE(running.readAllStandardError().contains(logLeftLines(QStringLiteral("sinav.mdb"))));
    EXPECT_TRUE(QFile::exists(path("sinav.mdb-wal")));
    EXPECT_FALSE(QFile::exists(path("zoz.mdb-wal")));
    // The folder is free for the next start.
    db::InstallationLock next;
    EXPECT_EQ(next.take(folder()), db::InstallationLock::Taken);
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
    // Another program reading the course database through the run and the ending, when asked.
    std::optional<OutsideReader> reader;
    if (std::getenv("SINAV_SIGNAL_CHILD_READER"))
        reader.emplace(path("zoz.mdb"));

    // Once the run shows its progress, the system asks the program to end.
    auto* timer = new QTimer(&a);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [this, &a, timer] {
        if (!a.menusLocked() || !control<QFrame>(a, "Frame5")->isVisible())
            return;
        timer->stop();
        std::cout << "signalled" << std::endl;
        // From here on no box may wait for a person: any that is asked says so.
        dlg().onAsk = [](const testing_support::Asked& asked) {
            std::cout << "asked: " << asked.text.toStdString() << std::endl;
        };
        ::raise(SIGTERM);
    });
    timer->start();
    dlg().inputAnswers.push_back(QStringLiteral("ZOZ"));
    dlg().messageAnswers.push_back(forms::MsgResult::Ok);  // evaluate again
    a.degerlendirme_Click();
    std::cout << "run ended" << std::endl;  // the signal was not taken during the run
}

// Whether another program reads the course database while the run is stopped.
class SignalDuringARun : public ::testing::TestWithParam<bool> {};

TEST_P(SignalDuringARun, StopsTheRunAsksNothingAndLeavesThePreviousResults) {
    const bool held = GetParam();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SINAV_SIGNAL_CHILD"), QStringLiteral("1"));
    if (held)
        env.insert(QStringLiteral("SINAV_SIGNAL_CHILD_READER"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SignalDuringARunChild.DISABLED_EvaluateAndTakeASignal"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QByteArray err = child.readAllStandardError();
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
    EXPECT_FALSE(out.contains(QStringLiteral("asked:"))) << out.toStdString();
    const QString zoz = QDir(folder).filePath(QStringLiteral("zoz.mdb"));
    EXPECT_EQ(QFile::exists(zoz + QStringLiteral("-wal")), held);
    EXPECT_EQ(err.contains(logLeftLines(QStringLiteral("zoz.mdb"))), held) << err.toStdString();
    // The run was rolled back: the file (with its log, when the close could not fold it back)
    // holds the previous results alone.
    testing_support::FileAlone alone(zoz);
    dao::Database together = held ? dao::Database::open(zoz) : dao::Database();
    dao::Database& kept = held ? together : alone.database();
    ASSERT_TRUE(kept.isOpen());
    dao::Recordset rs = kept.openTable(kRunTable);
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ SONUÇ"));
}

INSTANTIATE_TEST_SUITE_P(Reader, SignalDuringARun, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "AnotherProgramReads" : "Alone");
                         });

}  // namespace
}  // namespace app_tests
