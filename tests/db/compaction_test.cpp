// Compaction of one database with its backup: the swap, the leftovers of earlier runs, and the
// live file kept whole whenever anything fails.
#include "db/Compaction.h"
#include "db/Files.h"
#include "platform/dao/Dao.h"
#include "support/InstallFolder.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool exists(const QString& name) { return QFileInfo::exists(name); }

// A compaction that must succeed, with the reason when it does not.
::testing::AssertionResult compacted(const QString& live, const QString& backup) {
    const db::CompactionResult r = db::compactWithBackup(live, backup);
    if (r.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << live.toStdString() << ": " << int(r.outcome) << " " << r.detail.toStdString();
}

// A few records in a table of each database, so that a copy that loses one is noticed.
void addConstants(const QString& file, int count) {
    dao::Database d = dao::Database::open(file);
    dao::Recordset rs = d.openTable(QStringLiteral("sabit"));
    for (int i = 0; i < count; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), QString::number(i));
        rs.setValue(QStringLiteral("der_adi"), QStringLiteral("Kurum %1").arg(i));
        rs.update();
    }
    rs.close();
    d.close();
}

long constantsCount(const QString& file) {
    dao::Database d = dao::Database::open(file);
    long n = d.openTable(QStringLiteral("sabit")).recordCount();
    d.close();
    return n;
}

class CompactionTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        addConstants(sinav, 30);
        addConstants(zoz, 12);
    }
    void TearDown() override {
        db::setCompactFunction({});
        InstallFolderTest::TearDown();
    }
    const QString sinav = QLatin1String(db::kSinavDb);
    const QString zoz = QLatin1String(db::kZozDb);
    const QString yuxyedek = QLatin1String(db::kYuxyedekDb);
    const QString dbsyedek = QLatin1String(db::kDbsyedekDb);
    const QString yuxkemo = QLatin1String(db::kYuxkemoDb);
};

TEST_F(CompactionTest, BackupsAreTheFilesAsTheyWereAndTheLiveFilesStayWhole) {
    const QByteArray sinavBefore = bytes(sinav), zozBefore = bytes(zoz);
    ASSERT_FALSE(sinavBefore.isEmpty());

    EXPECT_TRUE(db::removeCompactionLeftovers().isEmpty());
    EXPECT_TRUE(compacted(sinav, yuxyedek));
    EXPECT_TRUE(compacted(zoz, dbsyedek));

    EXPECT_EQ(bytes(yuxyedek), sinavBefore);
    EXPECT_EQ(bytes(dbsyedek), zozBefore);
    EXPECT_FALSE(exists(yuxkemo));
    EXPECT_EQ(constantsCount(sinav), 30);
    EXPECT_EQ(constantsCount(zoz), 12);
    EXPECT_TRUE(db::databaseFileSound(sinav, yuxyedek));
    EXPECT_TRUE(db::databaseFileSound(zoz, dbsyedek));
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(exists(sinav + QLatin1String(suffix))) << suffix;
}

TEST_F(CompactionTest, SecondRunKeepsTheFirstRunsResultAsBackup) {
    db::removeCompactionLeftovers();
    const QByteArray beforeFirst = bytes(sinav);
    ASSERT_TRUE(compacted(sinav, yuxyedek));
    addConstants(sinav, 5);  // work done between the two runs
    const QByteArray afterFirst = bytes(sinav);

    // The first run's backup stays until the second has made its own.
    EXPECT_TRUE(db::removeCompactionLeftovers().isEmpty());
    EXPECT_EQ(bytes(yuxyedek), beforeFirst);
    ASSERT_TRUE(compacted(sinav, yuxyedek));
    EXPECT_EQ(bytes(yuxyedek), afterFirst);
    EXPECT_EQ(constantsCount(sinav), 35);
}

TEST_F(CompactionTest, LeftoverTemporaryFileIsRemovedAndDisturbsNothing) {
    {
        QFile f(yuxkemo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a database from an interrupted run");
    }
    QFile::copy(zoz, yuxyedek);  // an old backup of the wrong database
    const QByteArray sinavBefore = bytes(sinav);

    EXPECT_TRUE(db::removeCompactionLeftovers().isEmpty());
    EXPECT_FALSE(exists(yuxkemo));
    ASSERT_TRUE(compacted(sinav, yuxyedek));
    EXPECT_EQ(bytes(yuxyedek), sinavBefore);
    EXPECT_FALSE(exists(yuxkemo));
}

// Every way a compaction can go wrong leaves the live file byte for byte and record for record.
struct Failure {
    const char* name;
    db::CompactionResult::Outcome outcome;
    std::function<void(const QString& folder)> arrange;
    bool otherStillCompacts = true;
};
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

// A compaction that goes wrong for sinav.mdb alone; zoz.mdb is compacted by the engine.
void breakSinavCompaction(std::function<void(const QString&, const QString&)> broken) {
    db::setCompactFunction([broken](const QString& source, const QString& target) {
        if (source == QLatin1String(db::kSinavDb))
            broken(source, target);
        else
            dao::compactDatabase(source, target);
    });
}

class CompactionFailureTest : public CompactionTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(CompactionFailureTest, KeepsTheLiveFileAndTheLastBackup) {
    const QByteArray before = bytes(sinav);
    // The backup of an earlier run, unless the case puts something else under its name.
    const bool earlierBackup = std::string(GetParam().name) != "BackupNameCannotBeFreed";
    if (earlierBackup) {
        ASSERT_TRUE(QFile::copy(zoz, yuxyedek));
        addConstants(yuxyedek, 2);  // a file of its own, not a copy of either live one
    }
    const QByteArray backupBefore = bytes(yuxyedek);
    GetParam().arrange(folder());
    db::removeCompactionLeftovers();

    const db::CompactionResult r = db::compactWithBackup(sinav, yuxyedek);
    EXPECT_EQ(r.outcome, GetParam().outcome) << r.detail.toStdString();
    EXPECT_FALSE(r.detail.isEmpty());
    EXPECT_EQ(bytes(sinav), before);
    if (earlierBackup) {
        EXPECT_EQ(bytes(yuxyedek), backupBefore) << "the last backup stays byte for byte";
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(exists(yuxyedek + QLatin1String(suffix))) << suffix;
    }
    EXPECT_EQ(constantsCount(sinav), 30);
    EXPECT_FALSE(exists(yuxkemo) && QFileInfo(yuxkemo).isFile());

    // The other database is not held back by it.
    if (GetParam().otherStillCompacts) {
        EXPECT_TRUE(compacted(zoz, dbsyedek));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CompactionFailureTest,
    ::testing::Values(
        Failure{"EngineFails", db::CompactionResult::CompactFailed,
                [](const QString&) {
                    breakSinavCompaction([](const QString&, const QString& target) {
                        QFile f(target);
                        if (f.open(QIODevice::WriteOnly))
                            f.write("partial");
                        throw dao::Error(dao::Error::Sql, "disk full");
                    });
                }},
        Failure{"TruncatedCopy", db::CompactionResult::CheckFailed,
                [](const QString&) {
                    breakSinavCompaction([](const QString& source, const QString& target) {
                        dao::compactDatabase(source, target);
                        QFile f(target);
                        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                        f.resize(f.size() / 2);
                    });
                }},
        Failure{"CopyLosesRecords", db::CompactionResult::CheckFailed,
                [](const QString&) {
                    breakSinavCompaction([](const QString& source, const QString& target) {
                        dao::compactDatabase(source, target);
                        dao::Database d = dao::Database::open(target);
                        d.deleteAllRecords(QStringLiteral("sabit"));
                        d.close();
                    });
                }},
        Failure{"CopyLosesATable", db::CompactionResult::CheckFailed,
                [](const QString&) {
                    breakSinavCompaction([](const QString& source, const QString& target) {
                        dao::compactDatabase(source, target);
                        dao::Database d = dao::Database::open(target);
                        d.deleteTable(QStringLiteral("Gruplar"));
                        d.close();
                    });
                }},
        Failure{"BackupNameCannotBeFreed", db::CompactionResult::LeftoverInWay,
                [](const QString& folder) {
                    // A folder under the backup name: no file delete removes it.
                    QDir(folder).mkpath(QStringLiteral("yuxyedek.mdb/inner"));
                }},
        Failure{"TemporaryNameCannotBeFreed", db::CompactionResult::LeftoverInWay,
                [](const QString& folder) { QDir(folder).mkpath(QStringLiteral("yuxkemo.mdb/inner")); },
                false}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(CompactionTest, MissingDatabaseMakesNothingUnderItsName) {
    ASSERT_TRUE(QFile::remove(sinav));
    const db::CompactionResult r = db::compactWithBackup(sinav, yuxyedek);
    EXPECT_EQ(r.outcome, db::CompactionResult::Missing);
    EXPECT_FALSE(exists(sinav));
    EXPECT_FALSE(exists(yuxyedek));
    EXPECT_FALSE(exists(yuxkemo));
}

TEST_F(CompactionTest, OpenConnectionIsSeenAndRefused) {
    dao::Database viewer = dao::Database::open(sinav);
    dao::Recordset rs = viewer.openTable(QStringLiteral("sabit"));
    EXPECT_TRUE(db::databaseHeldOpen(sinav));
    EXPECT_FALSE(db::databaseHeldOpen(zoz));
    const QByteArray before = bytes(sinav);

    EXPECT_EQ(db::compactWithBackup(sinav, yuxyedek).outcome, db::CompactionResult::InUse);
    EXPECT_FALSE(exists(yuxyedek));

    rs.close();
    viewer.close();
    EXPECT_FALSE(db::databaseHeldOpen(sinav));
    EXPECT_EQ(bytes(sinav), before);
}

// A second copy of the program: another process with its own connection to the file, open until
// the test lets it go.
class OtherProcessConnection {
public:
    explicit OtherProcessConnection(const QString& file) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0)
            return;
        const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
        pid_ = ::fork();
        if (pid_ == 0) {
            // The child touches nothing but the engine and exits without running any destructor.
            // It keeps only its own ends, so that the parent's closing of release_[1] ends its wait.
            ::close(ready_[0]);
            ::close(release_[1]);
            sqlite3* db = nullptr;
            char ok = 'n';
            if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
                ok = 'y';
            (void)!::write(ready_[1], &ok, 1);
            char c;
            (void)!::read(release_[0], &c, 1);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(release_[0]);
        char ok = 'n';
        opened_ = pid_ > 0 && ::read(ready_[0], &ok, 1) == 1 && ok == 'y';
    }
    ~OtherProcessConnection() {
        ::close(release_[1]);
        ::close(ready_[0]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    bool opened() const { return opened_; }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool opened_ = false;
};

TEST_F(CompactionTest, ConnectionOfAnotherProcessIsSeenAndRefused) {
    const QByteArray before = bytes(sinav);
    {
        OtherProcessConnection other(sinav);
        ASSERT_TRUE(other.opened());
        EXPECT_TRUE(db::databaseHeldOpen(sinav));
        EXPECT_FALSE(db::databaseHeldOpen(zoz));
        EXPECT_EQ(db::compactWithBackup(sinav, yuxyedek).outcome, db::CompactionResult::InUse);
        EXPECT_FALSE(exists(yuxyedek));
    }
    EXPECT_FALSE(db::databaseHeldOpen(sinav));
    EXPECT_EQ(bytes(sinav), before);
    EXPECT_TRUE(compacted(sinav, yuxyedek));
}

}  // namespace
