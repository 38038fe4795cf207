#include "db/InstallationLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

InstallationLock::~InstallationLock() { release(); }

InstallationLock::Outcome InstallationLock::take(const QString& folder) {
    release();
    const QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(QLatin1String(kLockFile)));
    // The databases need the folder too (their logs are made beside them), not only the lock file.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return FolderReadOnly;
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return FolderReadOnly;
    // A whole-file lock of the open file itself: no other descriptor of this file (a file dialog
    // that reads it, say) can drop it by closing, as it would a record lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return HeldElsewhere;
    }
    fd_ = fd;
    return Taken;
}

void InstallationLock::release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace db
