#include "db/Compaction.h"

#include "db/Files.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <optional>

namespace db {

namespace {

CompactFunction& compactFunction() {
    static CompactFunction f;
    return f;
}

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

QString absolute(const QString& name) { return QDir::current().absoluteFilePath(name); }

bool exists(const QString& name) { return QFileInfo::exists(absolute(name)); }

qint64 sizeOf(const QString& name) {
    const QFileInfo info(absolute(name));
    return info.exists() ? info.size() : -1;
}

// Renames without ever replacing a file that is there: fails when `to` exists.
bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(absolute(from));
    const QByteArray b = QFile::encodeName(absolute(to));
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: a hard link fails when the target exists.
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    if (::unlink(a.constData()) != 0) {
        ::unlink(b.constData());
        return false;
    }
    return true;
}

enum class Exchange { Exchanged, Unsupported, Failed };

// Trades the names of two files in one step.
Exchange exchangeNames(const QString& a, const QString& b) {
    const QByteArray x = QFile::encodeName(absolute(a));
    const QByteArray y = QFile::encodeName(absolute(b));
    if (::renameat2(AT_FDCWD, x.constData(), AT_FDCWD, y.constData(), RENAME_EXCHANGE) == 0)
        return Exchange::Exchanged;
    return errno == EINVAL || errno == ENOSYS ? Exchange::Unsupported : Exchange::Failed;
}

// The engine writes a compacted copy without flushing it to the disk; a copy swapped in before it
// is there would leave, after a power cut, a live name over a file that never reached the disk.
bool flushToDisk(const QString& name) {
    const int fd = ::open(QFile::encodeName(absolute(name)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes the renames themselves durable.
void flushFolder() {
    const int fd = ::open(QFile::encodeName(QDir::currentPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool removeFile(const QString& name) {
    if (!exists(name))
        return true;
    return QFile::remove(absolute(name));
}

// Journal files left beside a closed database by a connection that did not end cleanly. Empty
// ones are removed; one with content is replayed by opening and closing the database once.
bool settleJournals(const QString& name) {
    bool pending = false;
    for (const char* suffix : kJournalSuffixes) {
        const QString j = name + QLatin1String(suffix);
        if (sizeOf(j) > 0 && QLatin1String(suffix) != QLatin1String("-shm"))
            pending = true;
    }
    if (pending) {
        dao::tolerate([&] {
            dao::Database d = dao::Database::open(name);
            d.close();
        });
    }
    for (const char* suffix : kJournalSuffixes) {
        const QString j = name + QLatin1String(suffix);
        if (QLatin1String(suffix) != QLatin1String("-shm") && sizeOf(j) > 0)
            return false;
    }
    for (const char* suffix : kJournalSuffixes)
        removeFile(name + QLatin1String(suffix));
    for (const char* suffix : kJournalSuffixes)
        if (exists(name + QLatin1String(suffix)))
            return false;
    return true;
}

void removeWithJournals(const QString& name) {
    removeFile(name);
    for (const char* suffix : kJournalSuffixes)
        removeFile(name + QLatin1String(suffix));
}

// A look at a closed file through the data-access layer's own connection, which knows the
// collation that the file's indexes are built with.
struct ReadOnlyFile {
    dao::Database database;
    sqlite3* db = nullptr;
    explicit ReadOnlyFile(const QString& name) {
        dao::tolerate([&] {
            database = dao::Database::open(name);
            db = database.handle();
        });
    }
    ~ReadOnlyFile() {
        dao::tolerate([&] { database.close(); });
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // First column of every row of a statement; false when it cannot run.
    bool column(const QByteArray& sql, QStringList& out) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    // Every table of the file with its number of records.
    bool tables(std::map<QString, QString>& out) const {
        QStringList names;
        if (!column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                    names))
            return false;
        for (const QString& n : names) {
            QString quoted = n;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            QStringList count;
            if (!column("SELECT count(*) FROM \"" + quoted.toUtf8() + "\"", count) || count.size() != 1)
                return false;
            out[n] = count.front();
        }
        return true;
    }
};

}  // namespace

void setCompactFunction(CompactFunction compact) { compactFunction() = std::move(compact); }

bool databaseFileSound(const QString& fileName, const QString& like, QString* why) {
    auto fail = [&](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (sizeOf(fileName) <= 0)
        return fail(QStringLiteral("%1 yok ya da boş").arg(fileName));
    std::map<QString, QString> tables;
    {
        ReadOnlyFile f(fileName);
        if (!f.db)
            return fail(QStringLiteral("%1 açılamadı").arg(fileName));
        QStringList check;
        if (!f.column("PRAGMA integrity_check", check) || check != QStringList{QStringLiteral("ok")})
            return fail(QStringLiteral("%1 bütünlük denetiminden geçemedi").arg(fileName));
        if (!f.tables(tables))
            return fail(QStringLiteral("%1 tabloları okunamadı").arg(fileName));
    }
    if (!like.isEmpty()) {
        std::map<QString, QString> expected;
        {
            ReadOnlyFile g(like);
            if (!g.db || !g.tables(expected))
                return fail(QStringLiteral("%1 tabloları okunamadı").arg(like));
        }
        if (!settleJournals(like))
            return fail(QStringLiteral("%1 açık kaldı").arg(like));
        if (tables != expected)
            return fail(QStringLiteral("%1 tabloları ya da kayıt sayıları %2 ile aynı değil").arg(fileName, like));
    }
    if (!settleJournals(fileName))
        return fail(QStringLiteral("%1 veritabanı olarak kapatılamadı").arg(fileName));
    return true;
}

namespace {

// Every connection to a database in WAL mode holds a shared lock on this byte of the -shm file for
// as long as it is open; a transaction in any journal mode locks the range at 1 GiB of the file.
constexpr off_t kShmOpenLock = 128;
constexpr off_t kTransactionLocks = 0x40000000;
constexpr off_t kTransactionLockLength = 512;

// Asked of the kernel's table of record locks, so the probe opens no descriptor of the file: closing
// one would drop every lock that this process's own connections hold on it.
std::optional<bool> lockedInLockTable(const QString& file, off_t start, off_t length) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QByteArray wanted = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(static_cast<qulonglong>(st.st_ino));
    const QByteArray self = QByteArray::number(::getpid());
    const off_t end = start + length - 1;
    // "1: POSIX  ADVISORY  READ 1234 fe:00:10953829 128 128"; a waiting lock has "->" after "1:".
    for (const QByteArray& line : table.readAll().split('\n')) {
        QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 2 && f[1] == "->")
            continue;
        if (f.size() < 8 || f[5] != wanted || f[4] == self)
            continue;
        const off_t from = f[6].toLongLong();
        const bool toEnd = f[7] == "EOF";
        const off_t to = toEnd ? 0 : f[7].toLongLong();
        if (from <= end && (toEnd || to >= start))
            return true;
    }
    return false;
}

bool lockedByAnotherProcess(const QString& file, off_t start, off_t length) {
    if (const std::optional<bool> seen = lockedInLockTable(file, start, length))
        return *seen;
    // Without the kernel's table: a probe of our own, which is safe only because this process
    // holds no descriptor of the file (its close could drop no lock of ours).
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

QStringList removeCompactionLeftovers() {
    // Only the temporary name: the backups of the last run stay until a new one takes their place.
    QStringList still;
    const QString n = QLatin1String(kYuxkemoDb);
    removeWithJournals(n);
    if (exists(n))
        still << n;
    return still;
}

bool databaseHeldOpen(const QString& fileName) {
    QStringList targets;
    const QString base = QFileInfo(absolute(fileName)).absoluteFilePath();
    targets << base;
    for (const char* suffix : kJournalSuffixes)
        targets << base + QLatin1String(suffix);
    const QString canonical = QFileInfo(base).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != base) {
        targets << canonical;
        for (const char* suffix : kJournalSuffixes)
            targets << canonical + QLatin1String(suffix);
    }
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QStringList entries = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        const QString target = QFileInfo(fds.filePath(e)).symLinkTarget();
        if (!target.isEmpty() && targets.contains(target))
            return true;
    }
    // Another process (a second copy of the program, an outside client): the engine's connections
    // hold locks that another process can see.
    return lockedByAnotherProcess(base + QLatin1String("-shm"), kShmOpenLock, 1) ||
           lockedByAnotherProcess(base, kTransactionLocks, kTransactionLockLength);
}

namespace {

// Replaces `to` (when there) by `from` in one step.
bool renameReplacing(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(absolute(from)).constData(), QFile::encodeName(absolute(to)).constData()) == 0;
}

}  // namespace

CompactionResult compactWithBackup(const QString& live, const QString& backup) {
    CompactionResult r;
    r.live = live;
    r.backup = backup;
    const QString temp = QLatin1String(kYuxkemoDb);
    auto outcome = [&](CompactionResult::Outcome o, const QString& detail) {
        r.outcome = o;
        r.detail = detail;
        return r;
    };

    if (!exists(live))
        return outcome(CompactionResult::Missing, QStringLiteral("%1 bulunamadı").arg(live));
    if (databaseHeldOpen(live))
        return outcome(CompactionResult::InUse, QStringLiteral("%1 açık").arg(live));
    // The backup of the last run stays until this run's is there; only a file can take its place.
    if (exists(temp) || (exists(backup) && !QFileInfo(absolute(backup)).isFile()))
        return outcome(CompactionResult::LeftoverInWay,
                       QStringLiteral("%1 ya da %2 silinemedi").arg(backup, temp));
    if (!settleJournals(live))
        return outcome(CompactionResult::CompactFailed, QStringLiteral("%1 günlük dosyası kapatılamadı").arg(live));
    // Journals beside the temporary name would be taken as the copy's.
    for (const char* suffix : kJournalSuffixes)
        removeFile(temp + QLatin1String(suffix));

    QString why;
    try {
        if (compactFunction())
            compactFunction()(live, temp);
        else
            dao::compactDatabase(live, temp);
    } catch (const dao::Error& e) {
        removeWithJournals(temp);
        settleJournals(live);
        return outcome(CompactionResult::CompactFailed, QString::fromUtf8(e.what()));
    }
    if (!settleJournals(live) || !databaseFileSound(temp, live, &why)) {
        removeWithJournals(temp);
        return outcome(CompactionResult::CheckFailed, why.isEmpty() ? QStringLiteral("%1 açık kaldı").arg(live) : why);
    }
    if (!flushToDisk(temp)) {
        removeWithJournals(temp);
        return outcome(CompactionResult::CheckFailed, QStringLiteral("%1 diske yazılamadı").arg(temp));
    }

    // The swap, once the checked copy is on the disk: the copy and the live file trade names in one
    // step, so that the live name never stands empty (a crash leaves either file under it, whole),
    // then the file as it was replaces the last run's backup in one step, so that a backup exists
    // all along. Each failure puts back what the steps before it moved.
    for (const char* suffix : kJournalSuffixes)
        removeFile(backup + QLatin1String(suffix));
    const Exchange ex = exchangeNames(temp, live);
    if (ex == Exchange::Failed) {
        removeWithJournals(temp);
        return outcome(CompactionResult::SwapFailed, QStringLiteral("%1 <-> %2").arg(temp, live));
    }
    if (ex == Exchange::Exchanged) {
        if (!renameReplacing(temp, backup)) {
            // Put the old file back under its name; the copy goes.
            // When that fails too, the live name holds the checked copy and the old file stays
            // under the temporary name.
            if (exchangeNames(temp, live) != Exchange::Exchanged)
                return outcome(CompactionResult::BackupMisplaced, temp);
            removeWithJournals(temp);
            return outcome(CompactionResult::SwapFailed, QStringLiteral("%1 -> %2").arg(temp, backup));
        }
    } else {
        // A file system that cannot trade two names: the file as it was replaces the backup, then
        // the copy takes the live name.
        if (!renameReplacing(live, backup)) {
            removeWithJournals(temp);
            return outcome(CompactionResult::SwapFailed, QStringLiteral("%1 -> %2").arg(live, backup));
        }
        if (!renameNoReplace(temp, live)) {
            const bool back = renameNoReplace(backup, live);
            if (back)
                removeWithJournals(temp);
            return outcome(back ? CompactionResult::SwapFailed : CompactionResult::LiveLost,
                           QStringLiteral("%1 -> %2").arg(temp, live));
        }
    }
    flushFolder();
    r.outcome = CompactionResult::Compacted;
    return r;
}

}  // namespace db
