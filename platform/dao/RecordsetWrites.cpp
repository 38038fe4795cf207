// A recordset's writes: addNew/edit, the values set, update (an insert or an update of the fields
// that were set), the appender's bulk additions and remove. Each write patches the cached order
// where that stays exact, and bumps the table's counters so other recordsets notice it.
#include "platform/dao/RecordsetImpl.h"

#include <algorithm>
#include <cmath>

namespace dao {

using namespace detail;

void Recordset::Impl::clearBuffer() {
    for (size_t i = 0; i < edit.isSet.size(); ++i) {
        if (edit.isSet[i]) {
            edit.buffer[i] = QVariant();
            edit.isSet[i] = 0;
        }
    }
    edit.mode = Edit::None;
}

Bookmark Recordset::lastModified() const {
    Impl& r = openImpl(impl_);
    if (r.lastModified == 0)
        fail(Error::NoCurrentRecord, "no record was added or edited");
    return r.lastModified;
}

void Recordset::addNew() {
    Impl& r = openImpl(impl_);
    r.clearBuffer();
    r.edit.mode = Impl::Edit::AddNew;
}

void Recordset::edit() {
    Impl& r = openImpl(impl_);
    r.requireCurrent("edit");
    r.clearBuffer();
    r.edit.mode = Impl::Edit::Edit;
    r.edit.rowid = r.cursor.rowid;
}

bool Recordset::editing() const { return impl_ && impl_->edit.mode != Impl::Edit::None; }

void Recordset::cancelUpdate() {
    Impl& r = openImpl(impl_);
    if (r.edit.mode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "cancel without addNew or edit");
    r.clearBuffer();
}

void Recordset::setValue(const QString& field, const QVariant& v) { setValue(fieldIndex(field), v); }

void Recordset::setValue(int i, const QVariant& v) {
    Impl& r = openImpl(impl_);
    r.requirePlace(i);
    if (r.edit.mode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "setting '" + utf8(r.def.fields[i].name) + "' without addNew or edit");
    r.edit.buffer[i] = normalize(r.def.fields[i], v);
    r.edit.isSet[i] = 1;
}

namespace {

// The statement of `kind` that writes `fields` (one 0 or 1 per field, as isSet), made by `make`
// (its SQL) the first time.
template <class Make>
sqlite3_stmt* writeStatement(Recordset::Impl& r, std::unordered_map<std::string, sqlite3_stmt*>& kind,
                             const std::string& fields, Make&& make) {
    Database::Impl& c = r.conn();
    if (r.writes.epoch != c.epoch) {
        r.writes.inserts.clear();
        r.writes.updates.clear();
        r.writes.epoch = c.epoch;
    }
    auto it = kind.find(fields);
    if (it == kind.end())
        it = kind.emplace(fields, c.statement(make())).first;
    return it->second;
}

// Stores the record begun by addNew with the fields that were set; returns its rowid.
std::int64_t insertRecord(Recordset::Impl& r, Database::Impl& c) {
    const size_t n = r.def.fields.size();
    const std::string& isSet = r.edit.isSet;
    sqlite3_stmt* const plain = writeStatement(r, r.writes.inserts, isSet, [&] {
        std::string cols, params;
        int p = 1;
        for (size_t i = 0; i < n; ++i) {
            if (!isSet[i])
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
            if (!isSet[i])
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
            if (isSet[i])
                bind(use.get(), p++, r.def.fields[i], r.edit.buffer[i]);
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
    const bool wasCurrent = r.orderCurrent();
    ++r.state->orderVersion;
    ++r.state->dataVersion;
    std::vector<std::int64_t>& order = r.order.rowids;
    if (wasCurrent && r.index.keyFields.empty() && (order.empty() || order.back() < newRow)) {
        order.push_back(newRow);  // natural order: a new record comes last
        r.order.versionSeen = r.state->orderVersion;
        if (r.cursor.where == Recordset::Impl::Where::Gap && !r.cursor.gapNext)
            r.cursor.pos = static_cast<long>(order.size());  // a gap at the end stays at the end
    } else {
        r.order.valid = false;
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
    std::string writes = r.edit.isSet;
    const bool known = c.inTransaction && r.seen.checkedInTransaction == c.transactionId && r.seen.epoch == c.epoch &&
                       r.cursor.where == Recordset::Impl::Where::At && r.cursor.rowid == r.edit.rowid &&
                       r.row.holds(r.edit.rowid, r.state->dataVersion, c.epoch);
    if (!known)
        return writes;
    std::vector<int> unchanged;
    size_t written = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!writes[i])
            continue;
        ++written;
        if (!r.index.inAny[i])
            continue;
        if (!r.row.loaded[i]) {
            if (!r.row.wanted[i])
                r.want(static_cast<int>(i));
        } else if (sameStored(r.edit.buffer[i], r.row.values[i])) {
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
    if (r.index.orderedSeen != r.state->orderedVersion)
        r.markOrderedFields();
    const std::string writes = fieldsToWrite(r, c);
    int p = 1;
    bool touchesAnyIndex = false, touchesCurrentIndex = false;
    for (size_t i = 0; i < n; ++i) {
        if (!writes[i])
            continue;
        ++p;
        touchesAnyIndex |= r.index.inAny[i] != 0;
        touchesCurrentIndex |= r.index.inCurrent[i] != 0;
    }
    if (p > 1) {
        sqlite3_stmt* const update = writeStatement(r, r.writes.updates, writes, [&] {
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
                    bind(use.get(), q++, r.def.fields[i], r.edit.buffer[i]);
            sqlite3_bind_int64(use.get(), p, r.edit.rowid);
            const int rc = sqlite3_step(use.get());
            if (rc != SQLITE_DONE)
                fail(c.db, rc, "cannot update a record of '" + utf8(r.def.name) + "'");
            if (sqlite3_changes(c.db) == 0)
                fail(Error::NoCurrentRecord, "the record being edited has been deleted");
        }
        ++r.state->dataVersion;
        if (touchesAnyIndex) {
            const bool wasCurrent = r.orderCurrent();
            ++r.state->orderVersion;
            // Our own order only moves when a key of the current index changed.
            if (wasCurrent && !touchesCurrentIndex)
                r.order.versionSeen = r.state->orderVersion;
            else
                r.order.valid = false;
        }
    }
    return r.edit.rowid;
}

}  // namespace

void Recordset::update() {
    Impl& r = openImpl(impl_);
    Database::Impl& c = r.conn();
    if (r.edit.mode == Impl::Edit::None)
        fail(Error::NoCurrentRecord, "update without addNew or edit");
    if (r.edit.mode == Impl::Edit::AddNew) {
        r.lastModified = insertRecord(r, c);
    } else {
        r.lastModified = storeEdit(r, c);
        r.row.valid = false;
    }
    r.clearBuffer();
}

RecordAppender::RecordAppender(Recordset& rs, const QStringList& fields) : rs_(rs) {
    Recordset::Impl& r = openImpl(rs_.impl_);
    for (const QString& name : fields)
        places_.push_back(r.fieldIndex(name));
}

void RecordAppender::add(const std::vector<QVariant>& values) {
    Recordset::Impl& r = openImpl(rs_.impl_);
    Database::Impl& c = r.conn();
    if (values.size() != places_.size())
        fail(Error::Sql, std::to_string(values.size()) + " values for " + std::to_string(places_.size()) + " fields");
    // What addNew and the setValue calls leave; a value that fails leaves the ones before it set.
    r.clearBuffer();
    r.edit.mode = Recordset::Impl::Edit::AddNew;
    for (size_t k = 0; k < values.size(); ++k) {
        const size_t i = static_cast<size_t>(places_[k]);
        r.edit.buffer[i] = normalize(r.def.fields[i], values[k]);
        r.edit.isSet[i] = 1;
    }
    r.lastModified = insertRecord(r, c);
    r.clearBuffer();
}

void Recordset::remove() {
    Impl& r = openImpl(impl_);
    Database::Impl& c = r.conn();
    r.requireCurrent("delete");
    r.ensureOrder();
    long p = r.resolve();
    if (r.cursor.where != Impl::Where::At)
        fail(Error::NoCurrentRecord, "the current record has been deleted");
    {
        StatementUse use(c.statement("DELETE FROM " + r.tableSql() + " WHERE rowid = ?1"));
        sqlite3_bind_int64(use.get(), 1, r.cursor.rowid);
        const int rc = sqlite3_step(use.get());
        if (rc != SQLITE_DONE)
            fail(c.db, rc, "cannot delete a record of '" + utf8(r.def.name) + "'");
    }
    r.state->died(r.cursor.rowid);
    r.clearBuffer();
    ++r.state->orderVersion;
    ++r.state->dataVersion;
    std::vector<std::int64_t>& order = r.order.rowids;
    order.erase(order.begin() + p);
    r.order.versionSeen = r.state->orderVersion;
    r.cursor.where = Impl::Where::Gap;
    r.cursor.pos = p;
    r.cursor.gapNext.reset();
    if (p < static_cast<long>(order.size()))
        r.cursor.gapNext = order[p];
    r.row.valid = false;
}

}  // namespace dao
