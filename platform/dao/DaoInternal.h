#pragma once
// Shared internals of the data-access layer: the connection with its statement cache, the change
// counters that keep recordsets' cached orders honest, identifier quoting and value conversion.
// Nothing here is part of the API others code against.
#include "platform/dao/Dao.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace dao::detail {

// Throws Error with a code derived from the engine's result code.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what);
[[noreturn]] void fail(Error::Code code, const std::string& what);
std::string utf8(const QString& s);

// Names of tables, fields and indexes compare like the engine compares identifiers: ASCII letters
// without regard to case, every other character exactly.
QString foldName(const QString& name);
bool sameName(const QString& a, const QString& b);

// "name" with embedded quotes doubled: the one way an identifier reaches SQL text.
std::string quoted(const QString& name);

// SQLite's index namespace is global; ours is per table.
QString storedIndexName(const QString& table, const QString& index);
bool looksLikeStoredIndexName(const QString& name);

// The declared column type of a field, and back.
std::string declaredType(const FieldDef& f);
FieldDef fieldFromDeclared(const QString& name, const QString& declared);

// Registers the Turkish, case-insensitive collation "TR" on a connection.
void registerCollation(sqlite3* db);
inline constexpr const char* kCollation = "TR";

// Lets the connection wait for another connection's lock, as long as setBusyWait says; every
// connection does from its opening.
void waitForLocks(sqlite3* db);

// Opens a connection to an existing file with the settings every connection gets.
sqlite3* openConnection(const QString& path, bool readOnly = false);

// Resets a statement when leaving a scope, so no read transaction stays open behind our back.
// Its bindings are cleared too, unless every use binds every parameter (Rebound), as the writes
// of a record do.
class StatementUse {
public:
    enum Bindings { Cleared, Rebound };
    explicit StatementUse(sqlite3_stmt* s, Bindings bindings = Cleared) : s_(s), bindings_(bindings) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        if (bindings_ == Cleared)
            sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
    Bindings bindings_;
};

// Values. normalize() turns what a caller sets into what the field holds (QString, double,
// int/qlonglong, QDateTime, bool or Null), throwing TypeMismatch or TextTooLong; bind() and read()
// move that form in and out of the engine.
QVariant normalize(const FieldDef& f, const QVariant& v);
void bind(sqlite3_stmt* s, int index, const FieldDef& f, const QVariant& normalized);
QVariant read(sqlite3_stmt* s, int column, const FieldDef& f);
QString printed(const FieldDef& f, const QVariant& v);
double numberOf(const QVariant& v);

// Per table of one connection: counters that tell recordsets when what they cached went stale.
struct TableState {
    std::uint64_t orderVersion = 0;  // a record added or deleted, or an indexed field changed
    std::uint64_t dataVersion = 0;   // any write at all
    // Fields that recordsets of this connection order by (folded names). An index dropped for a
    // bulk write still orders the recordsets that were set on it, so editing one of its fields
    // moves records even while the table lists no index over it.
    QStringList orderedFields;
    std::uint64_t orderedVersion = 0;
    // The engine gives a new record the highest rowid plus one, so a record deleted from the top
    // (or added in a transaction that was rolled back) would hand its rowid to the next one, and a
    // bookmark or a position still holding it would land on a stranger. While a rowid this
    // connection knew may have died above the live ones, the next record is numbered above it.
    std::int64_t highestInserted = 0;  // by this connection
    std::int64_t highestDead = 0;      // deleted or rolled back, as far as this connection knows
    bool mayReuse = false;             // the next insert must be numbered above highestDead
    void died(std::int64_t rowid) {
        highestDead = std::max(highestDead, rowid);
        mayReuse = true;
    }
};

}  // namespace dao::detail

namespace dao {

struct Database::Impl {
    sqlite3* db = nullptr;
    QString path;
    bool inTransaction = false;
    std::uint64_t transactionId = 0;  // counts begin() calls
    std::uint64_t epoch = 0;          // schema changed or rollback here: everything cached is stale

    std::unordered_map<std::string, sqlite3_stmt*> statements;
    QHash<QString, std::shared_ptr<detail::TableState>> tables;  // by folded name

    struct CachedDef {
        int schemaVersion = -1;
        TableDef def;
    };
    QHash<QString, CachedDef> defs;  // by folded name

    ~Impl();
    void requireOpen() const;
    // A prepared statement from the cache; the caller resets it (StatementUse).
    sqlite3_stmt* statement(const std::string& sql);
    void exec(const std::string& sql);
    int schemaVersion();
    int dataVersion();
    std::shared_ptr<detail::TableState> tableState(const QString& table);
    void schemaChanged();
    // A transaction was undone: the records it added are gone, and with them their rowids.
    void rolledBack();
    std::optional<TableDef> loadDef(const QString& table);
    std::optional<TableDef> def(const QString& table);
    void closeNow();
};

}  // namespace dao
