// Start-up: the installation folder, the databases and the recordsets the run keeps, and the two
// tests that end the program before the window is ever shown.
#include "AnaFixture.h"

#include "db/InstallationLock.h"
#include "platform/dao/Dao.h"
#include "support/UnwritableFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <functional>

namespace app_tests {
namespace {

// Compared as a whole text, so any change of wording in the program must be made here too.
const QString kFatal = QStringLiteral("Önemli Bir dosya silinmiş");

// Run before start-up. The connection is closed again so that it holds no lock on the file when
// the program opens it.
void dropTable(const QString& file, const QString& table) {
    dao::Database d = dao::Database::open(file);
    d.deleteTable(table);
    d.close();
}

// What the installation folder holds, file by file; the lock file that start-up makes is left out.
std::map<QString, QByteArray> folderContents(const QString& folder) {
    // Keyed by name with the full bytes as value, so comparing two of these maps shows files
    // added, removed or changed. Hidden files are listed as well, but subfolders are not.
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String(db::kLockFile))
            files[name] = readFile(QDir(folder).filePath(name));
    return files;
}

using StartupTest = AnaTest;

TEST_F(StartupTest, CompleteInstallationStartsInTheFirstModeWithEveryRecordsetOpen) {
    // Start-up names its files from the folder of the program, whatever folder was current.
    QTemporaryDir elsewhere;
    // The current folder is moved away first, so a start-up that relied on it would not find its
    // databases.
    QDir::setCurrent(elsewhere.path());
    Ana& a = started();
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, which gives one folder two spellings.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder()).canonicalPath());
    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_EQ(endCalls(), 0);
    EXPECT_EQ(a.pos(), QPoint(0, 0));
    EXPECT_TRUE(control<QAction>(a, "YUX")->isChecked());
    EXPECT_FALSE(control<QAction>(a, "zova2")->isChecked());
    EXPECT_FALSE(control<QAction>(a, "zoz")->isChecked());
    EXPECT_TRUE(a.firstPass());
    // The line break is a lone carriage return, not CR LF.
    EXPECT_EQ(Module1::LineBreak, QString(QChar(13)));
    EXPECT_TRUE(Module1::DeletePromptPrefix.isEmpty());
    EXPECT_EQ(a.answerCodes().size(), 15);
    // The data controls hold bare file names without a folder. The second mode shares sinav.mdb
    // with the first, while DersBasari has zoz.mdb.
    EXPECT_EQ(a.checkPanelData().DatabaseName, QStringLiteral("sinav.mdb"));
    EXPECT_EQ(a.answerKeyData(core::Mode::Zova2).DatabaseName, QStringLiteral("sinav.mdb"));
    EXPECT_EQ(a.answerKeyData(core::Mode::DersBasari).DatabaseName, QStringLiteral("zoz.mdb"));
    EXPECT_EQ(a.answerKeyData(core::Mode::Zova).DatabaseName, QStringLiteral("sinav.mdb"));
    db::OpenDatabases& d = a.databases();
    for (dao::Recordset* rs : {&d.SabitRs, &d.Sabit2Rs, &d.ZozSabitRs, &d.CevapRs, &d.Cevap2Rs, &d.ZozCevapRs,
                               &d.GeciciCevapRs, &d.ZozGeciciCevapRs, &d.FrekansRs, &d.Frekans1Rs, &d.ZozFrekansRs,
                               &d.ZozFrekans1Rs, &d.YuxgenelRs, &d.ZozYuxgenelRs, &d.YugeciciRs, &d.Zogecici2Rs,
                               &d.ZozYugeciciRs, &d.OgrenciRs})
        EXPECT_TRUE(rs->isOpen());
    // Lower-cased because the spelling of a table name may differ in case between the file and the
    // program.
    EXPECT_EQ(a.databases().SabitRs.tableName().toLower(), QStringLiteral("sabit"));
    EXPECT_EQ(a.databases().ZozYuxgenelRs.tableName().toLower(), QStringLiteral("yuxgenel"));
    // The settings file was missing: made with its one line.
    EXPECT_EQ(readFile(path("sinav.ini")), QByteArray("Zivode=1\r\n"));
    // Form_Load only prepares the window; showing it is left to the caller.
    EXPECT_FALSE(a.isVisible());
}

// A way to damage a complete installation. breakIt gets the folder and runs before the main window
// object is made. It is a std::function because some cases are plain lambdas and others carry
// captured names.
struct BrokenInstallation {
    const char* name;
    std::function<void(const QString& folder)> breakIt;
};

void PrintTo(const BrokenInstallation& b, std::ostream* os) { *os << b.name; }

class FatalStartupTest : public AnaTest, public ::testing::WithParamInterface<BrokenInstallation> {};

// Every kind of damage must end alike: one plain message, one call to end the program, and a
// folder that is byte for byte as it was.
TEST_P(FatalStartupTest, EndsWithTheOneMessageBeforeTheWindowIsShownAndWritesNothing) {
    GetParam().breakIt(folder());
    // Taken after the damage, so the comparison below concerns what start-up did and not what
    // breakIt did. If start-up made a missing table again, the database's bytes would differ.
    const auto before = folderContents(folder());
    Ana& a = make();
    EXPECT_FALSE(a.Form_Load());
    // Nothing is made in a file that lost its tables: what was found there is still all there is.
    EXPECT_TRUE(folderContents(folder()) == before);
    // An ASSERT, because the lines below index the first message.
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_EQ(dlg().messages()[0], kFatal);
    EXPECT_EQ(dlg().asked[0].buttons, forms::MsgButtons::Ok);
    EXPECT_EQ(dlg().asked[0].icon, forms::MsgIcon::None);
    EXPECT_TRUE(dlg().asked[0].title.isEmpty());
    EXPECT_EQ(endCalls(), 1);
    EXPECT_FALSE(a.isVisible());
}

// Builds a breakIt that drops one table from one file. The closure keeps the bare pointers, so
// pass string literals, which live as long as the program.
const auto dropIn = [](const char* file, const char* table) {
    return [file, table](const QString& folder) {
        dropTable(QDir(folder).filePath(QString::fromLatin1(file)), QString::fromLatin1(table));
    };
};

// The tables dropped here are ones the program cannot start without. Others are treated more
// gently in the tests further down: sabit2, cevap2, ZOGECICI2 and Ogrenci are made again, and a
// missing YUGECICI in zoz.mdb is passed over.
INSTANTIATE_TEST_SUITE_P(
    MissingFiles, FatalStartupTest,
    ::testing::Values(
        BrokenInstallation{"NoSinavMdb", [](const QString& f) { QFile::remove(QDir(f).filePath("sinav.mdb")); }},
        BrokenInstallation{"NoZozMdb", [](const QString& f) { QFile::remove(QDir(f).filePath("zoz.mdb")); }},
        BrokenInstallation{"SinavMdbNotADatabase",
                           [](const QString& f) {
                               QFile::remove(QDir(f).filePath("sinav.mdb"));
                               // A full 4096 bytes, but without the header that an SQLite file
                               // begins with.
                               writeFile(QDir(f).filePath("sinav.mdb"), QByteArray(4096, 'x'));
                           }},
        BrokenInstallation{"SinavMdbEmpty",
                           [](const QString& f) {
                               QFile::remove(QDir(f).filePath("sinav.mdb"));
                               // SQLite opens a file of no bytes as a new, empty database without
                               // an error, so this case differs from the one above: what gives it
                               // away is that the tables are not there.
                               writeFile(QDir(f).filePath("sinav.mdb"), QByteArray());
                           }},
        BrokenInstallation{"NoYuxgenelInZoz", dropIn("zoz.mdb", "yuxgenel")},
        BrokenInstallation{"NoSabitInSinav", dropIn("sinav.mdb", "sabit")},
        BrokenInstallation{"NoCevapInZoz", dropIn("zoz.mdb", "Cevap")},
        BrokenInstallation{"NoGecicicevapInSinav", dropIn("sinav.mdb", "gecicicevap")},
        BrokenInstallation{"NoFrekans1InZoz", dropIn("zoz.mdb", "Frekans1")}),
    [](const ::testing::TestParamInfo<BrokenInstallation>& i) { return std::string(i.param.name); });

// ---- Another copy, another program -----------------------------------------------------------------

TEST_F(StartupTest, SecondCopyOnTheFolderSaysItIsRunningAndTouchesNothing) {
    // Holds the installation lock from within the test, in the place of a copy that is already
    // running.
    db::InstallationLock first;
    ASSERT_EQ(first.take(folder()), db::InstallationLock::Taken);
    const auto before = folderContents(folder());
    Ana& a = make();
    EXPECT_FALSE(a.Form_Load());
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("zaten çalışıyor")));
    EXPECT_EQ(endCalls(), 1);
    // Neither database may be open: the lock is tested before them, so a second copy never gets as
    // far as the first one's data.
    EXPECT_FALSE(a.databases().SinavDb.isOpen());
    EXPECT_FALSE(a.databases().ZozDb.isOpen());
    EXPECT_TRUE(folderContents(folder()) == before);  // not even sinav.ini is made

    // Once the first copy has ended, the next one starts.
    first.release();
    // Forgets the message of the refused start, so that the empty list at the end speaks for the
    // second start alone.
    dlg().asked.clear();
    EXPECT_TRUE(make().Form_Load());
    EXPECT_TRUE(dlg().asked.empty());
}

class UnwritableDatabaseTest : public AnaTest, public ::testing::WithParamInterface<std::vector<const char*>> {};

TEST_P(UnwritableDatabaseTest, StartUpNamesTheFilesAndEndsBeforeTheWindowOpens) {
    // The objects are kept in a vector declared before the start, so they outlive the loop and are
    // still there while Form_Load runs.
    std::vector<std::unique_ptr<testing_support::UnwritableFile>> unwritable;
    for (const char* file : GetParam()) {
        unwritable.push_back(std::make_unique<testing_support::UnwritableFile>(path(QString::fromLatin1(file))));
        // An account or file system may offer no way to do this; the test is then skipped, as
        // start-up would have nothing to report.
        if (!unwritable.back()->made())
            GTEST_SKIP() << "no way to make a file unwritable here";
    }
    Ana& a = make();
    EXPECT_FALSE(a.Form_Load());
    ASSERT_EQ(dlg().messages().size(), 1u);
    const QString text = dlg().messages()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Veritabanı dosyalarına yazılamıyor:"))) << text.toStdString();
    for (const char* file : {"sinav.mdb", "zoz.mdb"}) {
        // The check goes both ways: with only zoz.mdb unwritable, the text must name zoz.mdb and
        // must not name sinav.mdb. Searching for a string_view compares the characters; two const
        // char* would compare addresses.
        const bool named = std::find(GetParam().begin(), GetParam().end(), std::string_view(file)) != GetParam().end();
        EXPECT_EQ(text.contains(QString::fromLatin1(file)), named) << file;
    }
    EXPECT_EQ(endCalls(), 1);
    EXPECT_FALSE(a.databases().SinavDb.isOpen());
    EXPECT_FALSE(a.databases().ZozDb.isOpen());
    // The settings file is made by a later step, so its absence shows that start-up stopped at the
    // write test.
    EXPECT_FALSE(QFileInfo::exists(path("sinav.ini")));  // no later step ran
    EXPECT_FALSE(a.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableDatabaseTest,
                         ::testing::Values(std::vector<const char*>{"sinav.mdb"}, std::vector<const char*>{"zoz.mdb"},
                                           std::vector<const char*>{"sinav.mdb", "zoz.mdb"}),
                         [](const ::testing::TestParamInfo<std::vector<const char*>>& i) {
                             // Test names allow no dots, so each file name is cut at its first
                             // one: both files together give "sinavzoz".
                             std::string name;
                             for (const char* f : i.param) name += std::string(f).substr(0, std::string(f).find('.'));
                             return name;
                         });

// Another program's connection to a database, holding the lock it was asked for.
class OutsideLock {
public:
    // With blocksReaders the connection shuts out readers and writers. Without it, BEGIN IMMEDIATE
    // takes just the write lock, and others can still read. The locking mode must be set before
    // the transaction begins. The new table stays invisible to other connections until commit().
    OutsideLock(const QString& file, bool blocksReaders) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        if (blocksReaders)
            exec("PRAGMA locking_mode=EXCLUSIVE");
        exec(blocksReaders ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        exec("CREATE TABLE outside_work (a)");
        // A reader is shut out only once the exclusive holder has written.
        if (blocksReaders)
            exec("INSERT INTO outside_work VALUES (1)");
    }
    // Needed if the work is to last: closing a connection with an open transaction rolls it back.
    void commit() { exec("COMMIT"); }
    ~OutsideLock() { sqlite3_close_v2(db_); }

private:
    // The statement is added to the failure text, since several run one after another in the
    // constructor.
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* db_ = nullptr;
};

TEST_F(StartupTest, DatabaseThatAnotherProgramLocksIsReportedInUseAfterAShortWaitWhileEventsRun) {
    bool eventsRan = false;
    {
        OutsideLock outside(path("zoz.mdb"), true);
        // Fires only if events are processed during the wait for the lock. A start-up that simply
        // slept would leave eventsRan false.
        QTimer::singleShot(20, [&] { eventsRan = true; });
        Ana& a = make();
        EXPECT_FALSE(a.Form_Load());
        ASSERT_EQ(dlg().messages().size(), 1u);
        EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("kullanımda"))) << dlg().messages()[0].toStdString();
        EXPECT_EQ(endCalls(), 1);
        // Comes after the failed start, so the lock was held for the whole of Form_Load. The block
        // then closes this connection before the file is opened again below.
        outside.commit();
    }
    EXPECT_TRUE(eventsRan);
    // The other program's work is kept.
    dao::Database z = dao::Database::open(path("zoz.mdb"));
    EXPECT_TRUE(z.hasTable(QStringLiteral("outside_work")));
    EXPECT_TRUE(z.hasTable(QStringLiteral("Ogrenci")));
}

TEST_F(StartupTest, AnotherProgramWritingCostsStartUpNoWaitWhenTheTablesAreThere) {
    // Both files have a writer at work, yet readers are let in. Start-up has to get by with
    // reading here, because an attempt to write would meet the lock and have to wait.
    OutsideLock sinav(path("sinav.mdb"), false);
    OutsideLock zoz(path("zoz.mdb"), false);
    Ana& a = make();
    int waits = 0;
    // Called while a database operation waits for a lock, so the counter staying at 0 shows that
    // start-up never waited.
    dao::setWhileWaiting([&] { ++waits; });
    EXPECT_TRUE(a.Form_Load());
    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(a.databases().Sabit2Rs.isOpen());
    EXPECT_TRUE(a.databases().OgrenciRs.isOpen());
}

// These three tables belong to the second mode, and losing them does not stop the program. They
// are made and opened within the same start, without a message.
TEST_F(StartupTest, MissingSecondModeTablesAreMadeAndTheProgramStarts) {
    for (const char* t : {"sabit2", "cevap2", "ZOGECICI2"})
        dropTable(path("sinav.mdb"), QString::fromLatin1(t));
    Ana& a = started();
    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_TRUE(a.databases().Sabit2Rs.isOpen());
    EXPECT_TRUE(a.databases().Cevap2Rs.isOpen());
    EXPECT_TRUE(a.databases().Zogecici2Rs.isOpen());
}

TEST_F(StartupTest, MissingOgrenciIsMadeSilentlyAndStaysUnopenedForTheRun) {
    dropTable(path("zoz.mdb"), QStringLiteral("Ogrenci"));
    Ana& a = started();
    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_EQ(endCalls(), 0);
    // The table exists afterwards, but its recordset stays closed for this run, so code that uses
    // OgrenciRs must ask isOpen() first. This differs from the second-mode tables above, which are
    // opened at once.
    EXPECT_FALSE(a.databases().OgrenciRs.isOpen());
    EXPECT_TRUE(a.databases().ZozDb.hasTable(QStringLiteral("Ogrenci")));
}

TEST_F(StartupTest, MissingReadSheetTableOfZozIsNotReportedAndOgrenciIsLeftAlone) {
    {
        // One record is put into Ogrenci before YUGECICI is dropped. Had start-up made Ogrenci
        // anew, the count at the end would be 0 and not 1. The block closes the connection before
        // the program starts.
        dao::Database z = dao::Database::open(path("zoz.mdb"));
        dao::Recordset o = z.openTable(QStringLiteral("Ogrenci"));
        const auto def = o.tableDef();
        // Guards the use of fields[0] below.
        ASSERT_FALSE(def.fields.empty());
        o.addNew();
        o.setValue(def.fields[0].name, QStringLiteral("1"));
        o.update();
        o.close();
        z.deleteTable(QStringLiteral("YUGECICI"));
        z.close();
    }
    Ana& a = started();
    EXPECT_TRUE(dlg().asked.empty());
    // Here the missing table is not made again: its recordset just stays closed, and the start
    // goes on to open Ogrenci.
    EXPECT_FALSE(a.databases().ZozYugeciciRs.isOpen());
    ASSERT_TRUE(a.databases().OgrenciRs.isOpen());
    EXPECT_EQ(a.databases().OgrenciRs.recordCount(), 1);
}

TEST_F(StartupTest, DataControlOpensItsRecordSourceOnItsOwnConnection) {
    Ana& a = started();
    // A record source may be a select statement with the table in brackets or the bare name of a
    // table; both come down to the table name.
    EXPECT_EQ(forms::DataControl::tableOf(QStringLiteral("select * from [YUGECICI]")), QStringLiteral("YUGECICI"));
    EXPECT_EQ(forms::DataControl::tableOf(QStringLiteral("cevap2")), QStringLiteral("cevap2"));
    // Start-up sets the control's properties, and Refresh() is the call that opens it. Closing it
    // again leaves the recordsets of databases() out of it, since the control has a connection of
    // its own.
    a.answerKeyData(core::Mode::Zova2).Refresh();
    EXPECT_TRUE(a.answerKeyData(core::Mode::Zova2).isOpen());
    EXPECT_EQ(a.answerKeyData(core::Mode::Zova2).Recordset().tableName().toLower(), QStringLiteral("cevap2"));
    a.answerKeyData(core::Mode::Zova2).close();
    EXPECT_FALSE(a.answerKeyData(core::Mode::Zova2).isOpen());
    // A file that does not exist. Refresh() must throw, leave the control closed and, as the last
    // line checks, not create the file, which an SQLite open can do when it is allowed to.
    a.answerKeyData(core::Mode::DersBasari).DatabaseName = QStringLiteral("yok.mdb");
    EXPECT_THROW(a.answerKeyData(core::Mode::DersBasari).Refresh(), dao::Error);
    EXPECT_FALSE(a.answerKeyData(core::Mode::DersBasari).isOpen());
    EXPECT_FALSE(QFile::exists(path("yok.mdb")));
}

}  // namespace
}  // namespace app_tests
