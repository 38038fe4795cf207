// Recordsets: a table in natural order or in the order of one of its indexes, with a current record.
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

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace dao {

using namespace detail;

namespace {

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

}  // namespace

struct Recordset::Impl {
    std::shared_ptr<Database::Impl> db;
    bool query = false;
    TableDef def;
    FieldLookup lookup;
    std::shared_ptr<TableState> state;

    // Current index.
    QString indexName;
    IndexDef currentIndex;  // as it was when set: a bulk write may drop it for a while
    std::vector<int> keyFields;
    std::string orderBy;
    std::vector<char> inAnyIndex, inCurrentIndex;
    std::uint64_t orderedSeen = 0;  // the TableState's orderedVersion that inAnyIndex reflects

    // Cached order and what it was built against.
    std::vector<std::int64_t> order;
    bool orderValid = false;
    std::uint64_t orderVersionSeen = 0;
    std::uint64_t epochSeen = 0;
    int dataVersionSeen = -1;
    std::uint64_t checkedInTransaction = 0;

    // Position.
    enum class Where { None, Before, After, At, Gap };
    Where where = Where::None;
    std::int64_t rowid = 0;      // At: the current record
    long pos = -1;               // At: its place in order when known (-1 unknown); Gap: the place after it
    std::optional<std::int64_t> gapNext;  // Gap: the record after the removed one
    bool bof = false, eof = false;
    bool noMatch = false;
    Bookmark lastModified = 0;

    // The current record's values. Of a record only the fields this recordset has been asked for
    // so far are read, in one statement: a walk mostly reads the same few fields of every record,
    // and a wide table costs its whole width on every record otherwise. Past a few fields the
    // caller reads whole records, and every field is read.
    static constexpr int kFewFields = 8;
    std::vector<QVariant> row;
    std::vector<char> loaded;  // the fields of `row` read for rowFor
    bool rowValid = false;
    std::int64_t rowFor = 0;
    std::uint64_t rowDataVersion = 0;
    std::uint64_t rowEpoch = 0;
    std::string selectSql;       // every field
    std::vector<char> wanted;    // the fields asked for so far
    std::vector<int> wantedFields;
    std::string wantedSql;

    // Editing.
    enum class Edit { None, AddNew, Edit };
    Edit editMode = Edit::None;
    std::int64_t editRowid = 0;
    std::vector<QVariant> buffer;
    std::string isSet;  // one 0 or 1 per field
    // The insert and update statements by the fields they write (isSet as it was), made in the
    // connection's epoch statementsEpoch: a loop that sets other fields from record to record
    // finds its statements without building their text again.
    std::unordered_map<std::string, sqlite3_stmt*> inserts, updates;
    std::uint64_t statementsEpoch = 0;

    // The statement of `kind` that writes `fields` (one 0 or 1 per field, as isSet), made by `make`
    // (its SQL) the first time.
    template <class Make>
    sqlite3_stmt* writeStatement(std::unordered_map<std::string, sqlite3_stmt*>& kind, const std::string& fields,
                                 Make&& make) {
        Database::Impl& c = conn();
        if (statementsEpoch != c.epoch) {
            inserts.clear();
            updates.clear();
            statementsEpoch = c.epoch;
        }
        auto it = kind.find(fields);
        if (it == kind.end())
            it = kind.emplace(fields, c.statement(make())).first;
        return it->second;
    }

    // The last seek's statement, for keys of the same count and the same Nulls (a seek loop).
    std::string lastSeekMask;
    sqlite3_stmt* lastSeek = nullptr;
    std::uint64_t lastSeekEpoch = 0;

    Database::Impl& conn() {
        if (!db || !db->db)
            fail(Error::NotOpen, "the recordset is not open");
        return *db;
    }

    std::string tableSql() const { return quoted(def.name); }

    void adoptDef(const TableDef& d) {
        def = d;
        lookup.build(def.fields);
        std::string cols;
        for (const FieldDef& f : def.fields) {
            if (!cols.empty())
                cols += ", ";
            cols += quoted(f.name);
        }
        selectSql = "SELECT " + cols + " FROM " + tableSql() + " WHERE rowid = ?1";
        row.assign(def.fields.size(), QVariant());
        loaded.assign(def.fields.size(), 0);
        rowValid = false;
        wanted.assign(def.fields.size(), 0);
        wantedFields.clear();
        wantedSql.clear();
        if (buffer.size() != def.fields.size()) {
            buffer.assign(def.fields.size(), QVariant());
            isSet.assign(def.fields.size(), 0);
            editMode = Edit::None;
        }
        inserts.clear();
        updates.clear();
        applyIndex(indexName, false);
        markOrderedFields();
    }

    // Which fields order some recordset of this connection: the table's indexes and the fields
    // the recordsets order by.
    void markOrderedFields() {
        inAnyIndex.assign(def.fields.size(), 0);
        for (const IndexDef& index : def.indexes)
            for (const QString& name : index.fields)
                if (const int i = lookup.find(name); i >= 0)
                    inAnyIndex[i] = 1;
        for (const QString& name : state->orderedFields)
            if (const int i = lookup.find(name); i >= 0)
                inAnyIndex[i] = 1;
        orderedSeen = state->orderedVersion;
    }

    // Sets the order. With throwIfMissing false (the table's definition changed under us) an index
    // that is gone for now, dropped for a bulk write, keeps ordering by its fields: the order never
    // changes behind the caller's back, and the index is the same one when it is built again. Only
    // when its fields are gone too does the order fall back to natural order. With throwIfMissing
    // true a name that is not there fails before anything changes, so the recordset keeps its order.
    void applyIndex(const QString& name, bool throwIfMissing) {
        const IndexDef* index = name.isEmpty() ? nullptr : def.index(name);
        if (!index && !throwIfMissing && !name.isEmpty() && sameName(currentIndex.name, name) &&
            std::all_of(currentIndex.fields.begin(), currentIndex.fields.end(),
                        [&](const QString& f) { return lookup.find(f) >= 0; }))
            index = &currentIndex;
        if (!name.isEmpty() && !index && throwIfMissing)
            fail(Error::IndexNotFound, "table '" + utf8(def.name) + "' has no index '" + utf8(name) + "'");
        keyFields.clear();
        inCurrentIndex.assign(def.fields.size(), 0);
        orderBy = " ORDER BY ";
        indexName = index ? index->name : QString();
        if (index != &currentIndex)
            currentIndex = index ? *index : IndexDef{};
        if (index) {
            for (const QString& fieldName : index->fields) {
                const int i = lookup.find(fieldName);
                if (i < 0)
                    continue;
                keyFields.push_back(i);
                inCurrentIndex[i] = 1;
                if (!state->orderedFields.contains(foldName(def.fields[i].name))) {
                    state->orderedFields << foldName(def.fields[i].name);
                    ++state->orderedVersion;
                }
                orderBy += quoted(def.fields[i].name);
                if (isTextType(def.fields[i].type))
                    orderBy += std::string(" COLLATE ") + kCollation;
                orderBy += ", ";
            }
        }
        orderBy += "rowid";
        orderValid = false;
        lastSeek = nullptr;
    }

    static bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

    // Notices what others changed since we last looked.
    void sync() {
        Database::Impl& c = conn();
        bool stale = false;
        if (epochSeen != c.epoch) {
            stale = true;
        }
        if (!(c.inTransaction && checkedInTransaction == c.transactionId)) {
            const int dv = c.dataVersion();
            if (dv != dataVersionSeen) {
                if (dataVersionSeen != -1)
                    stale = true;
                dataVersionSeen = dv;
            }
            checkedInTransaction = c.inTransaction ? c.transactionId : 0;
        }
        if (stale) {
            const std::optional<TableDef> d = c.def(def.name);
            if (!d)
                fail(Error::TableNotFound, "table '" + utf8(def.name) + "' no longer exists");
            adoptDef(*d);
            epochSeen = c.epoch;
            orderValid = false;
            rowValid = false;
        }
        if (state->orderVersion != orderVersionSeen)
            orderValid = false;
    }

    void rebuild() {
        Database::Impl& c = conn();
        const std::uint64_t version = state->orderVersion;
        std::vector<std::int64_t> fresh;
        fresh.reserve(order.size());
        {
            StatementUse use(c.statement("SELECT rowid FROM " + tableSql() + orderBy));
            int rc;
            while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
                fresh.push_back(sqlite3_column_int64(use.get(), 0));
            if (rc != SQLITE_DONE)
                fail(c.db, rc, "cannot read table '" + utf8(def.name) + "'");
        }
        std::vector<std::int64_t> old = std::move(order);
        order = std::move(fresh);
        orderValid = true;
        orderVersionSeen = version;
        epochSeen = c.epoch;
        if (where != Where::At && where != Where::Gap)
            return;
        // The record we are on (or the one after the gap we stand in) may be gone now, deleted
        // elsewhere: then we stand in a gap before the first of its old successors still there.
        const std::int64_t anchor = where == Where::At ? rowid : (gapNext ? *gapNext : 0);
        if (where == Where::Gap && !gapNext) {
            pos = static_cast<long>(order.size());
            return;
        }
        auto here = std::find(order.begin(), order.end(), anchor);
        if (here != order.end()) {
            pos = static_cast<long>(here - order.begin());
            return;
        }
        state->died(anchor);  // deleted elsewhere; no new record of ours may take its rowid
        long oldPos = where == Where::At ? pos : -1;
        if (oldPos < 0 || oldPos >= static_cast<long>(old.size()) || old[oldPos] != anchor) {
            auto it = std::find(old.begin(), old.end(), anchor);
            oldPos = it == old.end() ? -1 : static_cast<long>(it - old.begin());
        }
        where = Where::Gap;
        gapNext.reset();
        pos = static_cast<long>(order.size());
        if (oldPos < 0) {
            // Never seen in an order: nothing tells where it stood.
            pos = 0;
            if (!order.empty())
                gapNext = order[0];
            return;
        }
        std::unordered_map<std::int64_t, long> placeOf;
        placeOf.reserve(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            placeOf.emplace(order[i], static_cast<long>(i));
        for (size_t i = static_cast<size_t>(oldPos) + 1; i < old.size(); ++i) {
            auto found = placeOf.find(old[i]);
            if (found != placeOf.end()) {
                pos = found->second;
                gapNext = old[i];
                return;
            }
        }
    }

    void ensureOrder() {
        sync();
        if (!orderValid)
            rebuild();
    }

    // The place of the current record in the order, after ensureOrder(). A current record that
    // another connection deleted becomes a gap where it stood.
    long resolve() {
        if (where != Where::At)
            return pos;
        if (pos >= 0 && pos < static_cast<long>(order.size()) && order[pos] == rowid)
            return pos;
        auto it = std::find(order.begin(), order.end(), rowid);
        if (it != order.end()) {
            pos = static_cast<long>(it - order.begin());
            return pos;
        }
        where = Where::Gap;
        pos = std::clamp<long>(pos, 0, static_cast<long>(order.size()));
        gapNext.reset();
        if (pos < static_cast<long>(order.size()))
            gapNext = order[pos];
        return pos;
    }

    // Moving to another record drops an edit in progress, as the old engine did.
    void goTo(long p) {
        if (editMode != Edit::None)
            clearBuffer();
        rowValid = false;
        noMatch = false;
        const long n = static_cast<long>(order.size());
        if (n == 0) {
            where = Where::None;
            bof = eof = true;
            pos = -1;
            return;
        }
        if (p < 0) {
            where = Where::Before;
            bof = true;
            eof = false;
            pos = -1;
        } else if (p >= n) {
            where = Where::After;
            eof = true;
            bof = false;
            pos = n;
        } else {
            where = Where::At;
            bof = eof = false;
            pos = p;
            rowid = order[p];
        }
    }

    void atRowid(std::int64_t r) {
        if (editMode != Edit::None)
            clearBuffer();
        rowValid = false;
        where = Where::At;
        rowid = r;
        pos = -1;
        bof = eof = false;
    }

    int fieldIndex(const QString& name) const {
        const int i = lookup.find(name);
        if (i < 0)
            fail(Error::FieldNotFound, "table '" + utf8(def.name) + "' has no field '" + utf8(name) + "'");
        return i;
    }

    void requireCurrent(const char* what) {
        if (where != Where::At)
            fail(Error::NoCurrentRecord, std::string("no current record (") + what + ")");
    }

    // From now on every record is read with field i as well.
    void want(int i) {
        wanted[i] = 1;
        wantedFields.clear();
        for (size_t f = 0; f < wanted.size(); ++f)
            if (wanted[f])
                wantedFields.push_back(static_cast<int>(f));
        if (static_cast<int>(wantedFields.size()) > kFewFields) {
            std::fill(wanted.begin(), wanted.end(), 1);
            wantedFields.resize(wanted.size());
            for (size_t f = 0; f < wanted.size(); ++f)
                wantedFields[f] = static_cast<int>(f);
        }
        if (wantedFields.size() == wanted.size()) {
            wantedSql = selectSql;
            return;
        }
        std::string cols;
        for (int f : wantedFields)
            cols += (cols.empty() ? "" : ", ") + quoted(def.fields[f].name);
        wantedSql = "SELECT " + cols + " FROM " + tableSql() + " WHERE rowid = ?1";
    }

    const QVariant& currentValue(int i) {
        Database::Impl& c = conn();
        requireCurrent("reading a field");
        const bool fresh = rowValid && rowFor == rowid && rowDataVersion == state->dataVersion && rowEpoch == c.epoch;
        if (fresh && loaded[i])
            return row[i];
        if (!wanted[i])
            want(i);
        // Every field wanted in one read, so the fields held always come from one state of the record.
        StatementUse use(c.statement(wantedSql));
        sqlite3_bind_int64(use.get(), 1, rowid);
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE)
            fail(Error::NoCurrentRecord, "the current record has been deleted");
        if (rc != SQLITE_ROW)
            fail(c.db, rc, "cannot read a record of '" + utf8(def.name) + "'");
        std::fill(loaded.begin(), loaded.end(), 0);
        for (size_t k = 0; k < wantedFields.size(); ++k) {
            const int f = wantedFields[k];
            row[f] = read(use.get(), static_cast<int>(k), def.fields[f]);
            loaded[f] = 1;
        }
        rowValid = true;
        rowFor = rowid;
        rowDataVersion = state->dataVersion;
        rowEpoch = c.epoch;
        return row[i];
    }

    // Only a field that was set holds a value in the buffer.
    void clearBuffer() {
        for (size_t i = 0; i < isSet.size(); ++i) {
            if (isSet[i]) {
                buffer[i] = QVariant();
                isSet[i] = 0;
            }
        }
        editMode = Edit::None;
    }

    // A key or criterion value in the form the field compares with. Texts are not held to the
    // field's size: a longer key simply finds nothing.
    QVariant keyValue(const FieldDef& f, const QVariant& v) const {
        if (!v.isValid())
            return QVariant();
        if (isTextType(f.type)) {
            FieldDef memo = f;
            memo.type = FieldType::Memo;
            return normalize(memo, v);
        }
        return normalize(f, v);
    }

    void bindKey(sqlite3_stmt* s, int index, const FieldDef& f, const QVariant& v) {
        FieldDef asBound = f;
        if (isTextType(f.type))
            asBound.type = FieldType::Memo;
        detail::bind(s, index, asBound, v);
    }

    std::string comparison(int field, const QVariant& key, int param) const {
        const FieldDef& f = def.fields[field];
        std::string sql = quoted(f.name);
        if (!key.isValid())
            return sql + " IS NULL";
        if (isTextType(f.type))
            sql += std::string(" COLLATE ") + kCollation;
        return sql + " = ?" + std::to_string(param);
    }

    // The rowids matching a criterion, first in the current order.
    struct Where_ {
        std::string sql;
        std::vector<std::pair<int, QVariant>> binds;  // parameter, value (field index or -1 for an int)
    };

    Where_ criterionSql(const Criterion& c) const {
        const int i = fieldIndex(c.field);
        const FieldDef& f = def.fields[i];
        Where_ w;
        if (c.op == Criterion::Equals) {
            const QVariant key = keyValue(f, c.value);
            w.sql = comparison(i, key, 1);
            if (key.isValid())
                w.binds.emplace_back(i, key);
            return w;
        }
        if (!isTextType(f.type))
            fail(Error::TypeMismatch, "'begins with' needs a text field, not '" + utf8(f.name) + "'");
        const QString prefix = keyValue(f, c.value).toString();
        if (prefix.isEmpty()) {
            w.sql = quoted(f.name) + " IS NOT NULL";
            return w;
        }
        w.sql = "substr(" + quoted(f.name) + ", 1, " + std::to_string(prefix.size()) + ") COLLATE " + kCollation +
                " = ?1";
        w.binds.emplace_back(i, prefix);
        return w;
    }

    void bindAll(sqlite3_stmt* s, const Where_& w) {
        int n = 1;
        for (const auto& [field, value] : w.binds)
            bindKey(s, n++, def.fields[field], value);
    }
};

// ---- Database: opening recordsets ------------------------------------------------------------

namespace {
Recordset::Impl* newRecordset(const std::shared_ptr<Database::Impl>& db, const QString& table, bool query) {
    if (!db || !db->db)
        fail(Error::NotOpen, "the database is not open");
    const std::optional<TableDef> def = db->def(table);
    if (!def)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    auto* r = new Recordset::Impl;
    r->db = db;
    r->query = query;
    r->state = db->tableState(def->name);
    r->adoptDef(*def);
    r->epochSeen = db->epoch;
    return r;
}
}  // namespace

namespace {
// A recordset opens on its first record; its order is read only when a move needs it.
Recordset::Impl* onFirstRecord(Recordset::Impl* r) {
    Database::Impl& c = r->conn();
    r->sync();
    StatementUse use(c.statement("SELECT rowid FROM " + r->tableSql() + " ORDER BY rowid LIMIT 1"));
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
        r->atRowid(sqlite3_column_int64(use.get(), 0));
        r->pos = 0;
    } else if (rc == SQLITE_DONE) {
        r->where = Recordset::Impl::Where::None;
        r->bof = r->eof = true;
    } else {
        fail(c.db, rc, "cannot read table '" + utf8(r->def.name) + "'");
    }
    return r;
}
}  // namespace

Recordset Database::openTable(const QString& table) const {
    std::unique_ptr<Recordset::Impl> impl(newRecordset(impl_, table, false));
    onFirstRecord(impl.get());
    return Recordset(std::move(impl));
}

Recordset Database::openQuery(const QString& table) const {
    std::unique_ptr<Recordset::Impl> impl(newRecordset(impl_, table, true));
    onFirstRecord(impl.get());
    return Recordset(std::move(impl));
}

// ---- Recordset --------------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {
Recordset::Impl& open(const std::unique_ptr<Recordset::Impl>& impl) {
    if (!impl)
        fail(Error::NotOpen, "the recordset is not open");
    impl->conn();
    return *impl;
}

// Steps a bound "first matching rowid" query: makes the match current and says whether there was
// one; noMatch follows. Seek and find differ only in what a miss leaves current.
bool stepToFirstMatch(Recordset::Impl& r, sqlite3_stmt* s, const char* what) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        r.atRowid(sqlite3_column_int64(s, 0));
        r.noMatch = false;
        return true;
    }
    if (rc != SQLITE_DONE)
        fail(r.conn().db, rc, std::string(what) + " failed on '" + utf8(r.def.name) + "'");
    r.noMatch = true;
    return false;
}
}  // namespace

bool Recordset::isOpen() const { return impl_ && impl_->db && impl_->db->db; }
void Recordset::close() { impl_.reset(); }
QString Recordset::tableName() const { return open(impl_).def.name; }
TableDef Recordset::tableDef() const { return open(impl_).def; }

void Recordset::setIndex(const QString& indexName) {
    Impl& r = open(impl_);
    if (r.query)
        fail(Error::IndexNotFound, "a query recordset has no indexes");
    r.sync();
    r.applyIndex(indexName, true);
    r.where = Impl::Where::None;
    r.bof = r.eof = false;
    r.pos = -1;
    r.rowValid = false;
}

QString Recordset::index() const { return open(impl_).indexName; }

void Recordset::seek(const std::vector<QVariant>& keys) {
    Impl& r = open(impl_);
    if (r.query || r.keyFields.empty())
        fail(Error::IndexNotFound, "seek needs a current index");
    if (keys.empty() || keys.size() > r.keyFields.size())
        fail(Error::Sql, "seek on index '" + utf8(r.indexName) + "' takes 1 to " + std::to_string(r.keyFields.size()) +
                             " values, not " + std::to_string(keys.size()));
    r.sync();
    std::vector<QVariant> values;
    std::string mask;
    for (size_t k = 0; k < keys.size(); ++k) {
        values.push_back(r.keyValue(r.def.fields[r.keyFields[k]], keys[k]));
        mask += values.back().isValid() ? '=' : '0';
    }
    Database::Impl& c = r.conn();
    if (!r.lastSeek || mask != r.lastSeekMask || r.lastSeekEpoch != c.epoch) {
        std::string where;
        int param = 1;
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k)
                where += " AND ";
            where += r.comparison(r.keyFields[k], values[k], param);
            if (values[k].isValid())
                ++param;
        }
        r.lastSeek = c.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + where + r.orderBy + " LIMIT 1");
        r.lastSeekMask = mask;
        r.lastSeekEpoch = c.epoch;
    }
    StatementUse use(r.lastSeek);
    int param = 1;
    for (size_t k = 0; k < keys.size(); ++k)
        if (values[k].isValid())
            r.bindKey(use.get(), param++, r.def.fields[r.keyFields[k]], values[k]);
    if (!stepToFirstMatch(r, use.get(), "seek")) {
        r.where = Impl::Where::None;
        r.bof = r.eof = false;
        r.rowValid = false;
    }
}

bool Recordset::noMatch() const { return open(impl_).noMatch; }

void Recordset::moveFirst() {
    Impl& r = open(impl_);
    r.ensureOrder();
    r.goTo(0);
}

void Recordset::moveLast() {
    Impl& r = open(impl_);
    r.ensureOrder();
    r.goTo(static_cast<long>(r.order.size()) - 1);
}

void Recordset::moveNext() {
    Impl& r = open(impl_);
    r.ensureOrder();
    switch (r.where) {
    case Impl::Where::Before:
        r.goTo(0);
        return;
    case Impl::Where::At: {
        const long p = r.resolve();  // a record deleted elsewhere leaves a gap: the next one is at p
        r.goTo(r.where == Impl::Where::At ? p + 1 : p);
        return;
    }
    case Impl::Where::Gap:
        r.goTo(r.pos);
        return;
    case Impl::Where::After:
    case Impl::Where::None:
        break;
    }
    fail(Error::NoCurrentRecord, "no current record (move next)");
}

void Recordset::movePrevious() {
    Impl& r = open(impl_);
    r.ensureOrder();
    switch (r.where) {
    case Impl::Where::After:
        r.goTo(static_cast<long>(r.order.size()) - 1);
        return;
    case Impl::Where::At:
        r.goTo(r.resolve() - 1);
        return;
    case Impl::Where::Gap:
        r.goTo(r.pos - 1);
        return;
    case Impl::Where::Before:
    case Impl::Where::None:
        break;
    }
    fail(Error::NoCurrentRecord, "no current record (move previous)");
}

bool Recordset::bof() const { return open(impl_).bof; }
bool Recordset::eof() const { return open(impl_).eof; }

long Recordset::recordCount() const {
    Impl& r = open(impl_);
    r.sync();
    if (r.orderValid)
        return static_cast<long>(r.order.size());
    Database::Impl& c = r.conn();
    StatementUse use(c.statement("SELECT count(*) FROM " + r.tableSql()));
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW)
        fail(c.db, rc, "cannot count the records of '" + utf8(r.def.name) + "'");
    return static_cast<long>(sqlite3_column_int64(use.get(), 0));
}

long Recordset::absolutePosition() const {
    Impl& r = open(impl_);
    if (r.where != Impl::Where::At)
        return -1;
    r.ensureOrder();
    const long p = r.resolve();
    return r.where == Impl::Where::At ? p : -1;
}

void Recordset::setAbsolutePosition(long position) {
    Impl& r = open(impl_);
    r.ensureOrder();
    if (position < 0 || position >= static_cast<long>(r.order.size()))
        fail(Error::NoCurrentRecord, "position " + std::to_string(position) + " is outside the recordset");
    r.goTo(position);
}

Bookmark Recordset::bookmark() const {
    Impl& r = open(impl_);
    r.requireCurrent("bookmark");
    return r.rowid;
}

void Recordset::setBookmark(Bookmark b) {
    Impl& r = open(impl_);
    r.sync();
    // A natural order that is up to date holds every record, by rowid: one found there exists.
    if (r.keyFields.empty() && r.orderValid && r.orderVersionSeen == r.state->orderVersion &&
        std::binary_search(r.order.begin(), r.order.end(), b)) {
        r.atRowid(b);
        r.noMatch = false;
        return;
    }
    Database::Impl& c = r.conn();
    StatementUse use(c.statement("SELECT 1 FROM " + r.tableSql() + " WHERE rowid = ?1"));
    sqlite3_bind_int64(use.get(), 1, b);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE)
        fail(Error::NoCurrentRecord, "not a valid bookmark");
    if (rc != SQLITE_ROW)
        fail(c.db, rc, "cannot go to a bookmark");
    r.atRowid(b);
    r.noMatch = false;
}

Bookmark Recordset::lastModified() const {
    Impl& r = open(impl_);
    if (r.lastModified == 0)
        fail(Error::NoCurrentRecord, "no record was added or edited");
    return r.lastModified;
}

void Recordset::addNew() {
    Impl& r = open(impl_);
    r.clearBuffer();
    r.editMode = Impl::Edit::AddNew;
}

void Recordset::edit() {
    Impl& r = open(impl_);
    r.requireCurrent("edit");
    r.clearBuffer();
    r.editMode = Impl::Edit::Edit;
    r.editRowid = r.rowid;
}

bool Recordset::editing() const { return impl_ && impl_->editMode != Impl::Edit::None; }

void Recordset::cancelUpdate() {
    Impl& r = open(impl_);
    if (r.editMode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "cancel without addNew or edit");
    r.clearBuffer();
}

namespace {

// Stores the record begun by addNew with the fields that were set; returns its rowid.
std::int64_t insertRecord(Recordset::Impl& r, Database::Impl& c) {
    const size_t n = r.def.fields.size();
    sqlite3_stmt* const plain = r.writeStatement(r.inserts, r.isSet, [&] {
        std::string cols, params;
        int p = 1;
        for (size_t i = 0; i < n; ++i) {
            if (!r.isSet[i])
                continue;
            if (!cols.empty()) {
                cols += ", ";
                params += ", ";
            }
            cols += quoted(r.def.fields[i].name);
            params += '?';
            params += std::to_string(p++);
        }
        return cols.empty() ? "INSERT INTO " + r.tableSql() + " DEFAULT VALUES"
                            : "INSERT INTO " + r.tableSql() + " (" + cols + ") VALUES (" + params + ")";
    });
    // After a delete from the top or a rollback the record is numbered above every rowid this
    // connection may still hold; in one statement, so no other writer comes in between.
    const bool guarded = r.state->mayReuse;
    sqlite3_stmt* insert = plain;
    int guardParam = 0;
    if (guarded) {
        std::string cols = "rowid", params;
        int p = 1;
        for (size_t i = 0; i < n; ++i) {
            if (!r.isSet[i])
                continue;
            cols += ", " + quoted(r.def.fields[i].name);
            params += ", ?" + std::to_string(p++);
        }
        guardParam = p;
        const std::string top = "coalesce((SELECT max(rowid) FROM " + r.tableSql() + "), 0)";
        insert = c.statement("INSERT INTO " + r.tableSql() + " (" + cols + ") VALUES (max(" + top + ", ?" +
                             std::to_string(p) + ") + 1" + params + ")");
    }
    std::int64_t newRow = 0;
    {
        StatementUse use(insert, StatementUse::Rebound);
        int p = 1;
        for (size_t i = 0; i < n; ++i)
            if (r.isSet[i])
                bind(use.get(), p++, r.def.fields[i], r.buffer[i]);
        if (guarded)
            sqlite3_bind_int64(use.get(), guardParam, r.state->highestDead);
        const int rc = sqlite3_step(use.get());
        if (rc != SQLITE_DONE)
            fail(c.db, rc, "cannot add a record to '" + utf8(r.def.name) + "'");
        newRow = sqlite3_last_insert_rowid(c.db);
    }
    r.state->highestInserted = std::max(r.state->highestInserted, newRow);
    if (guarded)
        r.state->mayReuse = false;  // the new record stands above every dead rowid now
    const bool wasCurrent = r.orderValid && r.orderVersionSeen == r.state->orderVersion;
    ++r.state->orderVersion;
    ++r.state->dataVersion;
    if (wasCurrent && r.keyFields.empty() && (r.order.empty() || r.order.back() < newRow)) {
        r.order.push_back(newRow);  // natural order: a new record comes last
        r.orderVersionSeen = r.state->orderVersion;
        if (r.where == Recordset::Impl::Where::Gap && !r.gapNext)
            r.pos = static_cast<long>(r.order.size());  // a gap at the end stays at the end
    } else {
        r.orderValid = false;
    }
    return newRow;
}

// Whether two values of a field are the same stored value, sign of a zero and all.
bool sameStored(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble() && std::signbit(a.toDouble()) == std::signbit(b.toDouble());
    return a == b;
}

// The fields an edit writes: every field set, but a field that orders records left out when it is
// set to the value the record holds, as read in this transaction (no other connection writes in
// it). A found record's key written back then costs no index upkeep and leaves every order as it
// was. Of a record read before, the key is read with the rest from now on.
std::string fieldsToWrite(Recordset::Impl& r, Database::Impl& c) {
    std::string writes = r.isSet;
    const bool known = c.inTransaction && r.checkedInTransaction == c.transactionId && r.epochSeen == c.epoch &&
                       r.where == Recordset::Impl::Where::At && r.rowid == r.editRowid && r.rowValid &&
                       r.rowFor == r.editRowid && r.rowDataVersion == r.state->dataVersion && r.rowEpoch == c.epoch;
    if (!known)
        return writes;
    std::vector<int> unchanged;
    size_t written = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!writes[i])
            continue;
        ++written;
        if (!r.inAnyIndex[i])
            continue;
        if (!r.loaded[i]) {
            if (!r.wanted[i])
                r.want(static_cast<int>(i));
        } else if (sameStored(r.buffer[i], r.row[i])) {
            unchanged.push_back(static_cast<int>(i));
        }
    }
    // An edit that writes nothing at all still finds out whether the record is there.
    if (unchanged.size() < written)
        for (int i : unchanged)
            writes[i] = 0;
    return writes;
}

// Writes the fields that were set into the record being edited; returns its rowid.
std::int64_t storeEdit(Recordset::Impl& r, Database::Impl& c) {
    const size_t n = r.def.fields.size();
    if (r.orderedSeen != r.state->orderedVersion)
        r.markOrderedFields();
    const std::string writes = fieldsToWrite(r, c);
    int p = 1;
    bool touchesAnyIndex = false, touchesCurrentIndex = false;
    for (size_t i = 0; i < n; ++i) {
        if (!writes[i])
            continue;
        ++p;
        touchesAnyIndex |= r.inAnyIndex[i] != 0;
        touchesCurrentIndex |= r.inCurrentIndex[i] != 0;
    }
    if (p > 1) {
        sqlite3_stmt* const update = r.writeStatement(r.updates, writes, [&] {
            std::string sets;
            int q = 1;
            for (size_t i = 0; i < n; ++i) {
                if (!writes[i])
                    continue;
                if (!sets.empty())
                    sets += ", ";
                sets += quoted(r.def.fields[i].name) + " = ?" + std::to_string(q++);
            }
            return "UPDATE " + r.tableSql() + " SET " + sets + " WHERE rowid = ?" + std::to_string(q);
        });
        {
            StatementUse use(update, StatementUse::Rebound);
            int q = 1;
            for (size_t i = 0; i < n; ++i)
                if (writes[i])
                    bind(use.get(), q++, r.def.fields[i], r.buffer[i]);
            sqlite3_bind_int64(use.get(), p, r.editRowid);
            const int rc = sqlite3_step(use.get());
            if (rc != SQLITE_DONE)
                fail(c.db, rc, "cannot update a record of '" + utf8(r.def.name) + "'");
            if (sqlite3_changes(c.db) == 0)
                fail(Error::NoCurrentRecord, "the record being edited has been deleted");
        }
        ++r.state->dataVersion;
        if (touchesAnyIndex) {
            const bool wasCurrent = r.orderValid && r.orderVersionSeen == r.state->orderVersion;
            ++r.state->orderVersion;
            // Our own order only moves when a key of the current index changed.
            if (wasCurrent && !touchesCurrentIndex)
                r.orderVersionSeen = r.state->orderVersion;
            else
                r.orderValid = false;
        }
    }
    return r.editRowid;
}

}  // namespace

void Recordset::update() {
    Impl& r = open(impl_);
    Database::Impl& c = r.conn();
    if (r.editMode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "update without addNew or edit");
    if (r.editMode == Impl::Edit::AddNew) {
        r.lastModified = insertRecord(r, c);
    } else {
        r.lastModified = storeEdit(r, c);
        r.rowValid = false;
    }
    r.clearBuffer();
}

RecordAppender::RecordAppender(Recordset& rs, const QStringList& fields) : rs_(rs) {
    Recordset::Impl& r = open(rs_.impl_);
    for (const QString& name : fields)
        places_.push_back(r.fieldIndex(name));
}

void RecordAppender::add(const std::vector<QVariant>& values) {
    Recordset::Impl& r = open(rs_.impl_);
    Database::Impl& c = r.conn();
    if (values.size() != places_.size())
        fail(Error::Sql, std::to_string(values.size()) + " values for " + std::to_string(places_.size()) + " fields");
    // What addNew and the setValue calls leave; a value that fails leaves the ones before it set.
    r.clearBuffer();
    r.editMode = Recordset::Impl::Edit::AddNew;
    for (size_t k = 0; k < values.size(); ++k) {
        const size_t i = static_cast<size_t>(places_[k]);
        r.buffer[i] = normalize(r.def.fields[i], values[k]);
        r.isSet[i] = 1;
    }
    r.lastModified = insertRecord(r, c);
    r.clearBuffer();
}

void Recordset::remove() {
    Impl& r = open(impl_);
    Database::Impl& c = r.conn();
    r.requireCurrent("delete");
    r.ensureOrder();
    long p = r.resolve();
    if (r.where != Impl::Where::At)
        fail(Error::NoCurrentRecord, "the current record has been deleted");
    {
        StatementUse use(c.statement("DELETE FROM " + r.tableSql() + " WHERE rowid = ?1"));
        sqlite3_bind_int64(use.get(), 1, r.rowid);
        const int rc = sqlite3_step(use.get());
        if (rc != SQLITE_DONE)
            fail(c.db, rc, "cannot delete a record of '" + utf8(r.def.name) + "'");
    }
    r.state->died(r.rowid);
    r.clearBuffer();
    ++r.state->orderVersion;
    ++r.state->dataVersion;
    r.order.erase(r.order.begin() + p);
    r.orderVersionSeen = r.state->orderVersion;
    r.where = Impl::Where::Gap;
    r.pos = p;
    r.gapNext.reset();
    if (p < static_cast<long>(r.order.size()))
        r.gapNext = r.order[p];
    r.rowValid = false;
}

QVariant Recordset::value(const QString& field) const {
    Impl& r = open(impl_);
    const int i = r.fieldIndex(field);
    if (r.editMode != Impl::Edit::None && r.isSet[i])
        return r.buffer[i];
    if (r.editMode == Impl::Edit::AddNew)
        return QVariant();
    return r.currentValue(i);
}

QString Recordset::text(const QString& field) const {
    Impl& r = open(impl_);
    const int i = r.fieldIndex(field);
    return printed(r.def.fields[i], value(field));
}

double Recordset::number(const QString& field) const { return numberOf(value(field)); }

bool Recordset::isNull(const QString& field) const { return !value(field).isValid(); }

void Recordset::setValue(const QString& field, const QVariant& v) {
    Impl& r = open(impl_);
    const int i = r.fieldIndex(field);
    if (r.editMode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "setting '" + utf8(field) + "' without addNew or edit");
    r.buffer[i] = normalize(r.def.fields[i], v);
    r.isSet[i] = 1;
}

namespace {

void find(Recordset::Impl& r, const Criterion& c, bool fromStart) {
    const auto w = r.criterionSql(c);
    Database::Impl& conn = r.conn();
    if (fromStart) {
        r.sync();
        StatementUse use(conn.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + w.sql + r.orderBy + " LIMIT 1"));
        r.bindAll(use.get(), w);
        stepToFirstMatch(r, use.get(), "find");
        return;
    }
    r.ensureOrder();
    long start = 0;
    switch (r.where) {
    case Recordset::Impl::Where::At: {
        const long p = r.resolve();
        start = r.where == Recordset::Impl::Where::At ? p + 1 : p;
        break;
    }
    case Recordset::Impl::Where::Gap:
        start = r.pos;
        break;
    case Recordset::Impl::Where::After:
        start = static_cast<long>(r.order.size());
        break;
    default:
        start = 0;
    }
    const long n = static_cast<long>(r.order.size());
    // A findNext loop mostly finds its next match a few records on: those few are tried one by one,
    // so a walk over every match does not list the whole table's matches at each step.
    const long nearby = std::min(n, start + 64);
    {
        const int rowParam = static_cast<int>(w.binds.size()) + 1;
        StatementUse use(conn.statement("SELECT 1 FROM " + r.tableSql() + " WHERE rowid = ?" +
                                        std::to_string(rowParam) + " AND (" + w.sql + ")"));
        for (long p = start; p < nearby; ++p) {
            sqlite3_reset(use.get());
            r.bindAll(use.get(), w);
            sqlite3_bind_int64(use.get(), rowParam, r.order[p]);
            const int rc = sqlite3_step(use.get());
            if (rc == SQLITE_ROW) {
                r.goTo(p);
                return;
            }
            if (rc != SQLITE_DONE)
                fail(conn.db, rc, "find failed on '" + utf8(r.def.name) + "'");
        }
    }
    if (nearby >= n) {
        r.noMatch = true;
        return;
    }
    std::unordered_set<std::int64_t> matches;
    {
        StatementUse use(conn.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + w.sql));
        r.bindAll(use.get(), w);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            matches.insert(sqlite3_column_int64(use.get(), 0));
        if (rc != SQLITE_DONE)
            fail(conn.db, rc, "find failed on '" + utf8(r.def.name) + "'");
    }
    for (long p = nearby; p < n; ++p) {
        if (matches.count(r.order[p])) {
            r.goTo(p);
            return;
        }
    }
    r.noMatch = true;
}

}  // namespace

void Recordset::findFirst(const Criterion& c) { find(open(impl_), c, true); }
void Recordset::findNext(const Criterion& c) { find(open(impl_), c, false); }

void Recordset::forEachRecord(const QStringList& fields, const std::function<void(const QStringList&)>& visit) const {
    Impl& r = open(impl_);
    r.sync();
    std::vector<int> columns;
    std::string list;
    for (const QString& name : fields) {
        columns.push_back(r.fieldIndex(name));
        if (!list.empty())
            list += ", ";
        list += quoted(r.def.fields[columns.back()].name);
    }
    Database::Impl& c = r.conn();
    // A statement of its own, not the connection's shared one: the visitor may read the table too.
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT " + (list.empty() ? std::string("rowid") : list) + " FROM " + r.tableSql() + r.orderBy;
    int rc = sqlite3_prepare_v2(c.db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(s, sqlite3_finalize);
    if (rc != SQLITE_OK)
        fail(c.db, rc, "cannot read table '" + utf8(r.def.name) + "'");
    QStringList texts;
    texts.resize(fields.size());
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const FieldDef& f = r.def.fields[static_cast<size_t>(columns[k])];
            const int column = static_cast<int>(k);
            QString& text = texts[static_cast<qsizetype>(k)];
            if (!Impl::isTextType(f.type))
                text = printed(f, read(s, column, f));
            else if (sqlite3_column_type(s, column) == SQLITE_NULL)
                text = QString(QLatin1String(""));  // as printed() gives Null
            else  // as read() and printed() give a text, without the variant in between
                text = QString(static_cast<const QChar*>(sqlite3_column_text16(s, column)),
                               sqlite3_column_bytes16(s, column) / 2);
        }
        visit(texts);
        if (!c.db)
            fail(Error::NotOpen, "the database was closed while its table '" + utf8(r.def.name) + "' was read");
    }
    if (rc != SQLITE_DONE)
        fail(c.db, rc, "cannot read table '" + utf8(r.def.name) + "'");
}

}  // namespace dao
