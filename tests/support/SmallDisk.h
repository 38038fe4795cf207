#pragma once
// A small file system of its own (a tmpfs) that a test fills to its last bytes: a full disk as the
// kernel gives it, ENOSPC from the very write that does not fit, for the files the program opens
// itself and for those a library opens. Mounting needs the right to mount; a test asks mounted()
// and skips when the machine does not give it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 1 << 20) {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = mountPoint_.isValid() && ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs",
                                                    MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return mountPoint_.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }

    // Fills the disk, then gives back about left bytes (whole pages): the next writes that need
    // more fail with ENOSPC.
    bool fill(qint64 left) {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral(".dolgu")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(1 << 16, 'x');
        qint64 size = 0;
        for (;;) {
            const ssize_t w = ::write(fd, block.constData(), size_t(block.size()));
            if (w > 0) {
                size += w;
                continue;
            }
            if (w < 0 && errno == EINTR)
                continue;
            break;
        }
        const bool full = errno == ENOSPC && ::ftruncate(fd, std::max<qint64>(0, size - left)) == 0;
        ::close(fd);
        return full;
    }
    // Every byte free again.
    void empty() { QFile::remove(filePath(QStringLiteral(".dolgu"))); }
    // What the disk holds besides the filler.
    QStringList entries(const QString& folder = {}) const {
        QStringList e = QDir(folder.isEmpty() ? path() : folder)
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        e.removeAll(QStringLiteral(".dolgu"));
        return e;
    }

private:
    QTemporaryDir mountPoint_;
    bool mounted_ = false;
};

}  // namespace testing_support
