#pragma once
// Short waits for another program's lock, and keeping a connection lean after a large write: the
// write-ahead log emptied and the memory of its pages given back.
#include "platform/dao/Dao.h"

namespace dao {

// How long a step that the user waits for lets another program's lock stand before giving up, as
// start-up does: long enough for a short write of that program to end, short enough to tell the
// user soon.
inline constexpr int kShortLockWaitMs = 2000;

// The short wait for its lifetime; the wait before it comes back afterwards.
class ShortLockWait {
public:
    ShortLockWait() : previous_(busyWait()) { setBusyWait(kShortLockWaitMs); }
    ~ShortLockWait() { setBusyWait(previous_); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;

private:
    int previous_;
};

// Whether the write lock of the database can be had within the wait in effect. It is let go again
// at once and nothing is written. Throws dao::Error for any failure but another's lock.
bool writeLockFree(Database& database);

// Moves every committed change the write-ahead log holds into the database file and cuts the log
// down to nothing, so a large run leaves no log the size of the file behind. False when another
// connection kept it from finishing within the wait in effect; nothing is lost then, the log only
// stays as large until a later checkpoint. Throws dao::Error NotOpen for a closed database.
bool checkpoint(Database& database);

// Moves what the write-ahead log holds into the database file as far as no other connection's
// reader still needs the log, and cuts the log down to nothing when none holds it at all, without
// ever waiting for a reader: the end of a run, which must not keep the user waiting on a program
// that only reads. True when the log is folded back and cut; false leaves the rest of it to a
// later checkpoint or the last close. Throws dao::Error NotOpen for a closed database.
bool foldLogWithoutWaiting(Database& database);

// Gives back the memory the connection keeps for the pages it has read and written, and what the
// allocator keeps free, to the system.
void releaseMemory(Database& database);

}  // namespace dao
