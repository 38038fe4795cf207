#pragma once
// The inside of a recordset, shared by the files that implement it:
//  - Recordset.cpp        opening, the staleness check, navigation and reading fields;
//  - RecordsetOrder.cpp   the current index and the cached order of rowids;
//  - RecordsetRowCache.cpp the current record's values as last read;
//  - RecordsetWrites.cpp  addNew/edit/update, the appender and remove;
//  - RecordsetFind.cpp    seek, findFirst and findNext.
//
// How a position is kept. The recordset caches the table's rowids in the current order and keeps
// the current record as a rowid (its place in that order is looked up only when a move needs it).
// The cached order is rebuilt, lazily at the next move, when it may be stale:
//  - another connection committed (PRAGMA data_version changed; checked at every move and seek,
//    and once per transaction inside one, since no one else can commit while we hold the write
//    lock);
//  - this connection added or deleted records of the table, changed an indexed field, rolled back
//    or changed the schema (counters in the connection's TableState).
// A recordset's own writes patch its cache where that is exact (a record appended in natural
// order, a record removed, a field edited that is not in the current index), so addNew/update
// loops and rank walks stay linear. Editing a key of the current index makes the next move read
// the order again, which is linear in the table's size.
//
// Order: by the index's fields, text in the Turkish collation, then by rowid, so records with equal
// keys keep their insertion order and a walk from the last record back is the exact reverse of the
// walk from the first. Nulls sort first, as in the old engine.
#include "platform/dao/DaoInternal.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dao::detail {

// Field lookup by name without allocating: an open-addressing table over ASCII-folded hashes.
class FieldLookup {
public:
    void build(const std::vector<FieldDef>& fields) {
        names_.clear();
        for (const FieldDef& f : fields)
            names_.push_back(f.name);
        size_t size = 8;
        while (size < fields.size() * 2)
            size *= 2;
        slots_.assign(size, -1);
        for (size_t i = 0; i < fields.size(); ++i) {
            size_t h = hash(fields[i].name) & (size - 1);
            while (slots_[h] >= 0) {
                if (sameName(names_[slots_[h]], fields[i].name))
                    break;  // a duplicate name keeps its first field
                h = (h + 1) & (size - 1);
            }
            if (slots_[h] < 0)
                slots_[h] = static_cast<int>(i);
        }
    }
    int find(const QString& name) const {
        if (slots_.empty())
            return -1;
        const size_t mask = slots_.size() - 1;
        size_t h = hash(name) & mask;
        while (slots_[h] >= 0) {
            if (sameName(names_[slots_[h]], name))
                return slots_[h];
            h = (h + 1) & mask;
        }
        return -1;
    }

private:
    static size_t hash(const QString& s) {
        size_t h = 1469598103934665603ull;
        for (QChar c : s) {
            char16_t u = c.unicode();
            if (u >= 'A' && u <= 'Z')
                u += 'a' - 'A';
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
    std::vector<QString> names_;
    std::vector<int> slots_;
};

inline bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

}  // namespace dao::detail

namespace dao {

struct Recordset::Impl {
    std::shared_ptr<Database::Impl> db;
    bool query = false;
    TableDef def;
    detail::FieldLookup lookup;
    std::shared_ptr<detail::TableState> state;

    // What the connection looked like when everything cached here was last known to hold.
    struct Seen {
        std::uint64_t epoch = 0;
        int dataVersion = -1;
        std::uint64_t checkedInTransaction = 0;  // the transaction in which dataVersion was read
    };
    Seen seen;

    // The current index and which fields order records. (RecordsetOrder.cpp)
    struct Index {
        QString name;
        IndexDef def;  // as it was when set: a bulk write may drop it for a while
        std::vector<int> keyFields;
        std::string orderBy;
        std::vector<char> inCurrent;
        std::vector<char> inAny;  // in some index of the table or in the order of some recordset
        std::uint64_t orderedSeen = 0;  // the TableState's orderedVersion that inAny reflects
    };
    Index index;

    // The table's rowids in the current order, and the TableState's orderVersion it was read at.
    // (RecordsetOrder.cpp)
    struct OrderCache {
        std::vector<std::int64_t> rowids;
        bool valid = false;
        std::uint64_t versionSeen = 0;
    };
    OrderCache order;

    // Where the recordset stands.
    struct Cursor {
        enum class Where { None, Before, After, At, Gap };
        Where where = Where::None;
        std::int64_t rowid = 0;      // At: the current record
        long pos = -1;               // At: its place in order when known (-1 unknown); Gap: the place after it
        std::optional<std::int64_t> gapNext;  // Gap: the record after the removed one
        bool bof = false, eof = false;
        bool noMatch = false;
    };
    using Where = Cursor::Where;
    Cursor cursor;

    // The current record's values. Of a record only the fields this recordset has been asked for
    // so far are read, in one statement: a walk mostly reads the same few fields of every record,
    // and a wide table costs its whole width on every record otherwise. Past a few fields the
    // caller reads whole records, and every field is read. (RecordsetRowCache.cpp)
    struct RowCache {
        static constexpr int kFewFields = 8;
        std::vector<QVariant> values;
        std::vector<char> loaded;  // the fields of `values` read for `rowid`
        bool valid = false;
        std::int64_t rowid = 0;
        std::uint64_t dataVersion = 0;
        std::uint64_t epoch = 0;
        std::string selectSql;       // every field
        std::vector<char> wanted;    // the fields asked for so far
        std::vector<int> wantedFields;
        std::string wantedSql;

        // Whether the values held are those of record r as it stands now.
        bool holds(std::int64_t r, std::uint64_t tableDataVersion, std::uint64_t connectionEpoch) const {
            return valid && rowid == r && dataVersion == tableDataVersion && epoch == connectionEpoch;
        }
    };
    RowCache row;

    // The record begun by addNew or edit. Only a field that was set holds a value in the buffer.
    // (RecordsetWrites.cpp)
    struct PendingEdit {
        enum class Mode { None, AddNew, Edit };
        Mode mode = Mode::None;
        std::int64_t rowid = 0;  // Edit: the record being edited
        std::vector<QVariant> buffer;
        std::string isSet;  // one 0 or 1 per field
    };
    using Edit = PendingEdit::Mode;
    PendingEdit edit;
    Bookmark lastModified = 0;

    // The insert and update statements by the fields they write (isSet as it was), made in the
    // connection's epoch `epoch`: a loop that sets other fields from record to record finds its
    // statements without building their text again. (RecordsetWrites.cpp)
    struct WriteStatements {
        std::unordered_map<std::string, sqlite3_stmt*> inserts, updates;
        std::uint64_t epoch = 0;
    };
    WriteStatements writes;

    // The last seek's statement, for keys of the same count and the same Nulls (a seek loop).
    // (RecordsetFind.cpp)
    struct SeekCache {
        std::string mask;
        sqlite3_stmt* statement = nullptr;
        std::uint64_t epoch = 0;
    };
    SeekCache lastSeek;

    Database::Impl& conn() {
        if (!db || !db->db)
            detail::fail(Error::NotOpen, "the recordset is not open");
        return *db;
    }

    std::string tableSql() const { return detail::quoted(def.name); }

    int fieldIndex(const QString& name) const {
        const int i = lookup.find(name);
        if (i < 0)
            detail::fail(Error::FieldNotFound,
                         "table '" + detail::utf8(def.name) + "' has no field '" + detail::utf8(name) + "'");
        return i;
    }

    void requirePlace(int i) const {
        if (i < 0 || static_cast<size_t>(i) >= def.fields.size())
            detail::fail(Error::FieldNotFound,
                         "table '" + detail::utf8(def.name) + "' has no field at place " + std::to_string(i));
    }

    void requireCurrent(const char* what) const {
        if (cursor.where != Where::At)
            detail::fail(Error::NoCurrentRecord, std::string("no current record (") + what + ")");
    }

    // Recordset.cpp
    void adoptDef(const TableDef& d);
    // Notices what others changed since we last looked.
    void sync();
    // Moving to another record drops an edit in progress, as the old engine did.
    void goTo(long p);
    void atRowid(std::int64_t r);

    // RecordsetOrder.cpp
    void markOrderedFields();
    void applyIndex(const QString& name, bool throwIfMissing);
    void rebuild();
    void ensureOrder() {
        sync();
        if (!order.valid)
            rebuild();
    }
    // Whether the cached order holds every record as the table now orders them.
    bool orderCurrent() const { return order.valid && order.versionSeen == state->orderVersion; }
    long resolve();

    // RecordsetRowCache.cpp
    void resetRowCache();
    void want(int i);
    const QVariant& currentValue(int i);

    // RecordsetWrites.cpp
    void clearBuffer();
};

namespace detail {

inline Recordset::Impl& openImpl(const std::unique_ptr<Recordset::Impl>& impl) {
    if (!impl)
        fail(Error::NotOpen, "the recordset is not open");
    impl->conn();
    return *impl;
}

}  // namespace detail

}  // namespace dao
