#pragma once
// One running copy per installation folder: two copies would share the read-sheet table and mix
// their results, and compaction under a second copy sends its writes into a file that is then
// renamed away. The lock is taken before any database is opened and held until the process ends.
#include <QString>

namespace db {

// The lock file, in the installation folder. The folder's own lock decides (a file can be deleted
// under a running copy, the folder it runs in cannot); the file's is taken too, for a copy of an
// older release that looks only at it.
inline constexpr char kLockFile[] = "sinav.lck";

class InstallationLock {
public:
    enum Outcome {
        Taken,           // this process holds the folder
        HeldElsewhere,   // another copy of the program runs on this folder
        FolderReadOnly,  // the lock file cannot be made: the folder cannot be written
    };

    InstallationLock() = default;
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // Takes the lock of `folder` without waiting. A lock file left by a copy that crashed is taken
    // over: the lock is the kernel's, which ends with the process. Neither descriptor is passed to
    // a program this one starts (the reader's), which would otherwise hold the folder after it.
    Outcome take(const QString& folder);
    void release();
    bool held() const { return folderFd_ >= 0; }

private:
    int folderFd_ = -1;
    int fileFd_ = -1;
};

}  // namespace db
