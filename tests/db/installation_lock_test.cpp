// One running copy per installation folder.
#include "db/InstallationLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstallationLock, OneHolderAtATimeAndTheNextAfterItLetsGo) {
    QTemporaryDir folder;
    db::InstallationLock first;
    db::InstallationLock second;
    EXPECT_EQ(first.take(folder.path()), db::InstallationLock::Taken);
    EXPECT_EQ(second.take(folder.path()), db::InstallationLock::HeldElsewhere);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.take(folder.path()), db::InstallationLock::Taken);
    // The lock file is left in place; only the kernel's lock on it counts.
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QLatin1String(db::kLockFile))));
}

TEST(InstallationLock, FileOfACopyThatCrashedIsTakenOver) {
    QTemporaryDir folder;
    const pid_t child = ::fork();
    if (child == 0) {
        db::InstallationLock crashed;
        ::_exit(crashed.take(folder.path()) == db::InstallationLock::Taken ? 0 : 1);  // no release
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    db::InstallationLock next;
    EXPECT_EQ(next.take(folder.path()), db::InstallationLock::Taken);
}

// A copy running in another process: holds the lock until it is killed.
class OtherCopy {
public:
    explicit OtherCopy(const QString& folder) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            db::InstallationLock lock;
            const char taken = lock.take(folder) == db::InstallationLock::Taken ? 'y' : 'n';
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &taken, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        EXPECT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(taken, 'y');
    }
    // As kill -9 does: nothing of the copy runs any more.
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~OtherCopy() { kill(); }

private:
    pid_t pid_ = -1;
};

TEST(InstallationLock, DeletingTheLockFileUnderARunningCopyLetsNoSecondCopyInAndKillingItFreesTheFolder) {
    QTemporaryDir folder;
    OtherCopy running(folder.path());
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(QLatin1String(db::kLockFile))));
    db::InstallationLock second;
    EXPECT_EQ(second.take(folder.path()), db::InstallationLock::HeldElsewhere);
    running.kill();
    EXPECT_EQ(second.take(folder.path()), db::InstallationLock::Taken);
}

TEST(InstallationLock, AProgramThisCopyStartedDoesNotKeepTheFolderLockedAfterIt) {
    QTemporaryDir folder;
    db::InstallationLock first;
    ASSERT_EQ(first.take(folder.path()), db::InstallationLock::Taken);
    QProcess reader;  // as the reader's program is started, and still running
    reader.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(reader.waitForStarted());
    first.release();
    db::InstallationLock next;
    EXPECT_EQ(next.take(folder.path()), db::InstallationLock::Taken);
    reader.kill();
    reader.waitForFinished();
}

TEST(InstallationLock, FolderThatCannotBeWrittenIsSaidSo) {
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    // Asked by a child as an ordinary user: the super-user writes into any folder.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        db::InstallationLock lock;
        ::_exit(lock.take(folder.path()) == db::InstallationLock::FolderReadOnly ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QLatin1String(db::kLockFile))));
}

}  // namespace
