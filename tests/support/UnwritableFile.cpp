#include "support/UnwritableFile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

UnwritableFile::UnwritableFile(const QString& path) : path_(path) {
    if (::geteuid() != 0) {
        if (::chmod(QFile::encodeName(path_).constData(), 0444) == 0)
            how_ = Permissions;
        return;
    }
    if (setImmutable(true))
        how_ = Immutable;
}

UnwritableFile::~UnwritableFile() {
    if (how_ == Permissions)
        ::chmod(QFile::encodeName(path_).constData(), 0644);
    else if (how_ == Immutable)
        setImmutable(false);
}

bool UnwritableFile::setImmutable(bool on) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace testing_support
