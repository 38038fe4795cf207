#pragma once
// Compaction of a live database with a backup of the file as it was. Works on files of the current
// folder (the installation folder), named without a path, and shows nothing.
//
// The live file is only ever replaced by a compacted copy that has been checked: the copy is made
// under the temporary name, checked (the engine's integrity check, the same tables with the same
// record counts as the live file), and only then swapped in by renames that never leave the live
// name empty. The backup of the last run is replaced only then, by the file as it was, in one
// rename. When anything fails the live file stays where it was, under its own name, and the last
// run's backup stays as it was.
#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// What became of one database.
struct CompactionResult {
    enum Outcome {
        Compacted,        // the live file is the checked copy, the backup the file as it was
        Missing,          // no live file: nothing was made under its name
        InUse,            // a connection of this program still holds it open
        LeftoverInWay,    // a file of the backup or the temporary name could not be removed
        CompactFailed,    // the engine could not compact it
        CheckFailed,      // the compacted copy was not sound
        SwapFailed,       // a rename failed; the live file was put back or never moved
        LiveLost,         // a rename failed and the live file could not be put back (see backup)
        BackupMisplaced,  // the live file is the checked copy; the file as it was bears the name in detail
    };
    QString live;
    QString backup;
    Outcome outcome = Compacted;
    QString detail;  // what failed, for the message box

    bool ok() const { return outcome == Compacted; }
};

// Removes a leftover of an interrupted run under the temporary name yuxkemo.mdb (with any journal
// files beside it). The backups yuxyedek.mdb and dbsyedek.mdb stay: each is replaced only once a
// new one exists. Returns the names that are still there.
QStringList removeCompactionLeftovers();

// True while a connection of this program (the main window, a report viewer, a data-bound
// window) holds the file, or a journal file of it, open, or a connection of another process
// (a second copy of the program) holds it open in WAL mode or is in a transaction on it.
bool databaseHeldOpen(const QString& fileName);

// Compacts the closed database `live` into yuxkemo.mdb, checks the copy and swaps it in: the copy
// and live trade names, then yuxkemo.mdb (the file as it was) replaces `backup` (on a file system
// that cannot trade names: live replaces backup, yuxkemo.mdb -> live). Afterwards yuxkemo.mdb does
// not exist, live is the checked copy and backup the file as it was; on any failure backup is the
// one of the last run, untouched.
CompactionResult compactWithBackup(const QString& live, const QString& backup);

// Checks a closed database file: the engine's integrity check passes and, when `like` is given,
// it has the same tables with the same numbers of records as `like`. On failure `why` says what.
bool databaseFileSound(const QString& fileName, const QString& like, QString* why = nullptr);

// The engine's compaction of a closed file into a new one (dao::compactDatabase), replaceable so a
// test can make it fail or leave a broken copy. An empty function puts the engine's back.
using CompactFunction = std::function<void(const QString& source, const QString& target)>;
void setCompactFunction(CompactFunction compact);

}  // namespace db
