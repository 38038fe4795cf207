#include "support/FileLocks.h"

#include <QFile>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

bool lockedByThisProcess(const QString& file, off_t start, off_t length) {
    const QByteArray name = QFile::encodeName(file);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Only async-signal-safe calls in the child of a threaded process.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ::_exit(2);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        probe.l_len = length;
        if (::fcntl(fd, F_GETLK, &probe) != 0)
            ::_exit(3);
        ::_exit(probe.l_type != F_UNLCK && probe.l_pid == parent ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return false;
    return WEXITSTATUS(status) == 1;
}

}  // namespace testing_support
