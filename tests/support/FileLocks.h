#pragma once
// What another process sees of this process's POSIX record locks on a file. SQLite's connections
// hold such locks; a probe from inside the process would itself drop them when it closes its
// descriptor, so the question is asked from a forked child.
#include <QString>

#include <sys/types.h>

namespace testing_support {

// True when a write lock on [start, start + length) of `file` would conflict with a lock that
// this process holds (asked by a child process, which holds none).
bool lockedByThisProcess(const QString& file, off_t start, off_t length);

// SQLite holds a shared lock on this byte of a WAL database's -shm file for as long as a
// connection is open; a process that finds it free takes itself for the only user and rebuilds the
// -shm under the others.
inline constexpr off_t kShmOpenLockByte = 128;

}  // namespace testing_support
