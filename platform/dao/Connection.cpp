// Opening a connection: the Turkish collation and the settings every connection needs.
#include "platform/dao/DaoInternal.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <functional>
#include <memory>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf8.h>
#include <unicode/uiter.h>

namespace dao::detail {

namespace {

int byteOrder(int lenA, const void* a, int lenB, const void* b) {
    const int n = lenA < lenB ? lenA : lenB;
    const int c = std::memcmp(a, b, static_cast<size_t>(n));
    return c != 0 ? c : lenA - lenB;
}

// The collation ignores control and format characters altogether (NUL, a byte-order mark, a
// zero-width space), which would make "7" find "\0" "7". Texts it holds equal are told apart by
// those characters, in order, so only case and canonically equal spellings still compare equal.
int compareInvisibles(int lenA, const char* a, int lenB, const char* b) {
    auto next = [](const char* s, int len, int& i) -> UChar32 {
        while (i < len) {
            UChar32 c;
            U8_NEXT(s, i, len, c);
            if (c < 0)
                continue;
            const int8_t type = u_charType(c);
            if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR)
                return c;
        }
        return -1;
    };
    int i = 0, j = 0;
    for (;;) {
        const UChar32 x = next(a, lenA, i), y = next(b, lenB, j);
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

int compareTurkish(void* arg, int lenA, const void* a, int lenB, const void* b) {
    if (lenA == lenB && std::memcmp(a, b, static_cast<size_t>(lenA)) == 0)
        return 0;  // the usual case of an index full of one exam number
    auto* collator = static_cast<UCollator*>(arg);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator, static_cast<const char*>(a), lenA,
                                                static_cast<const char*>(b), lenB, &status);
    if (U_FAILURE(status)) {
        // Not valid UTF-8 (written by some other program): fall back to byte order so the index
        // stays a total order.
        return byteOrder(lenA, a, lenB, b);
    }
    if (r == UCOL_EQUAL)
        return compareInvisibles(lenA, static_cast<const char*>(a), lenB, static_cast<const char*>(b));
    return r == UCOL_LESS ? -1 : 1;
}

void destroyCollator(void* arg) { ucol_close(static_cast<UCollator*>(arg)); }

}  // namespace

namespace {

UCollator* openTurkishCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("tr", &status);
    if (U_FAILURE(status) || !collator)
        fail(Error::Sql, std::string("cannot open the Turkish collation: ") + u_errorName(status));
    // Secondary strength: letters and their accents count, case does not (I/ı and İ/i are the
    // case pairs of the Turkish tailoring). Blanks and digits are not ignorable, so " 7", "07" and
    // "7" are three different keys.
    ucol_setStrength(collator, UCOL_SECONDARY);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return collator;
}

}  // namespace

void registerCollation(sqlite3* db) {
    UCollator* collator = openTurkishCollator();
    const int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, collator, compareTurkish, destroyCollator);
    if (rc != SQLITE_OK) {
        ucol_close(collator);
        fail(db, rc, "cannot register the Turkish collation");
    }
}

namespace {

struct Waiting {
    int milliseconds = 10000;
    std::function<void()> pump;
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

// Waits in short steps for another connection's lock, letting the pump run between them, so a
// window stays painted while the engine waits.
int waitForLock(void*, int attempt) {
    thread_local QElapsedTimer since;
    if (attempt == 0)
        since.start();
    if (since.elapsed() >= waiting().milliseconds)
        return 0;
    if (waiting().pump)
        waiting().pump();
    QThread::msleep(attempt < 4 ? 1 : 5);
    return 1;
}

}  // namespace

void waitForLocks(sqlite3* db) { sqlite3_busy_handler(db, waitForLock, nullptr); }

sqlite3* openConnection(const QString& path, bool readOnly) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        fail(Error::FileNotFound, "database file not found: " + utf8(path));
    // The engine takes an empty file for an empty database and would write its header (and every
    // table that start-up makes) into it: a file that lost its content stays as it was.
    if (info.size() == 0)
        fail(Error::Corrupt, "database file is empty: " + utf8(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8(path).c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open database " + utf8(path) + ": " +
                              (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw Error((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT ? Error::Corrupt : Error::Sql,
                    message);
    }
    try {
        sqlite3_extended_result_codes(db, 1);
        // Several connections to one file: writers wait for each other instead of failing at once.
        waitForLocks(db);
        registerCollation(db);
        // Reading the schema is the first thing that notices a file that is no database.
        char* err = nullptr;
        int r = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        sqlite3_free(err);
        if (r != SQLITE_OK)
            fail(db, r, "cannot read database " + utf8(path));
        // WAL lets readers and one writer work at once. NORMAL synchronisation in WAL mode never
        // corrupts the file and loses nothing when the program crashes.
        r = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (r != SQLITE_OK && (r & 0xff) != SQLITE_BUSY && (r & 0xff) != SQLITE_READONLY)
            fail(db, r, "cannot set up database " + utf8(path));
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // A result table carries a dozen indexes; with the default 2 MB page cache a run over tens of
        // thousands of records spends its time re-reading index pages.
        sqlite3_exec(db, "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

}  // namespace dao::detail

namespace dao {

void setBusyWait(int milliseconds) { detail::waiting().milliseconds = milliseconds; }
int busyWait() { return detail::waiting().milliseconds; }
void setWhileWaiting(std::function<void()> pump) { detail::waiting().pump = std::move(pump); }

int compareText(const QString& a, const QString& b) {
    // One collator for the program's life, made as every connection's is.
    static const std::unique_ptr<UCollator, void (*)(UCollator*)> collator(detail::openTurkishCollator(), ucol_close);
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return detail::compareTurkish(collator.get(), static_cast<int>(x.size()), x.constData(), static_cast<int>(y.size()),
                                  y.constData());
}

}  // namespace dao
