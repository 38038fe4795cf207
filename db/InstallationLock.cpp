#include "db/InstallationLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

InstallationLock::~InstallationLock() { release(); }

namespace {

// A whole-file lock of the open descriptor itself: no other descriptor of the same file (a file
// dialog that reads the folder, say) can drop it by closing, as it would a record lock.
bool lockExclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

void unlockAndClose(int& fd) {
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

}  // namespace

InstallationLock::Outcome InstallationLock::take(const QString& folder) {
    release();
    const QByteArray folderName = QFile::encodeName(QDir(folder).absolutePath());
    // The databases need the folder too (their logs are made beside them), not only the lock file.
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return FolderReadOnly;
    folderFd_ = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        return FolderReadOnly;
    if (!lockExclusively(folderFd_)) {
        release();
        return HeldElsewhere;
    }
    const QByteArray fileName = QFile::encodeName(QDir(folder).absoluteFilePath(QLatin1String(kLockFile)));
    fileFd_ = ::open(fileName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fileFd_ < 0) {
        release();
        return FolderReadOnly;
    }
    if (!lockExclusively(fileFd_)) {
        release();
        return HeldElsewhere;
    }
    return Taken;
}

void InstallationLock::release() {
    unlockAndClose(fileFd_);
    unlockAndClose(folderFd_);
}

}  // namespace db
