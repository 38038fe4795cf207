// Recordsets: opening one, noticing what changed under it, moving from record to record and reading
// the current record's fields. How the order and position are kept is told in RecordsetImpl.h.
#include "platform/dao/RecordsetImpl.h"

#include <algorithm>
#include <memory>

namespace dao {

using namespace detail;

// Refits everything that goes by field place to a new definition: name lookup, row cache, edit
// buffer, write statements, index. It runs at opening and from every sync() that finds something
// stale.
void Recordset::Impl::adoptDef(const TableDef& d) {
    def = d;
    lookup.build(def.fields);
    resetRowCache();
    // The buffer goes by field place, so another field count drops the pending edit. With the same
    // count the edit stays, and so it outlives a sync() set off merely by another connection's
    // commit.
    if (edit.buffer.size() != def.fields.size()) {
        edit.buffer.assign(def.fields.size(), QVariant());
        edit.isSet.assign(def.fields.size(), 0);
        edit.mode = Edit::None;
    }
    // These statements are found by a string of one flag per field; under a changed definition the
    // same flags could stand for other columns.
    writes.inserts.clear();
    writes.updates.clear();
    // Looked up again by name, without throwing: an index that is gone must not make a plain move
    // fail.
    applyIndex(index.name, false);
    markOrderedFields();
}

// Three signs of change are checked: the connection's epoch, the data version for commits from
// elsewhere, and the table's order version. Nothing is read again here but the definition; the
// order is only marked, and ensureOrder() rebuilds it.
void Recordset::Impl::sync() {
    Database::Impl& c = conn();
    bool stale = false;
    if (seen.epoch != c.epoch) {
        stale = true;
    }
    // In transaction 7 the first call reads the version and notes 7, and later calls skip the
    // read; transaction 8 does not match 7 and reads once more.
    if (!(c.inTransaction && seen.checkedInTransaction == c.transactionId)) {
        const int dv = c.dataVersion();
        if (dv != seen.dataVersion) {
            // -1 means no version was read yet: the first reading is a baseline to compare with,
            // not a change.
            if (seen.dataVersion != -1)
                stale = true;
            seen.dataVersion = dv;
        }
        seen.checkedInTransaction = c.inTransaction ? c.transactionId : 0;
    }
    if (stale) {
        const std::optional<TableDef> d = c.def(def.name);
        if (!d)
            fail(Error::TableNotFound, "table '" + utf8(def.name) + "' no longer exists");
        adoptDef(*d);
        seen.epoch = c.epoch;
        order.valid = false;
        row.valid = false;
    }
    // Catches changes that leave the epoch alone. The row cache needs no reset for them, as it
    // compares versions of its own in holds().
    if (state->orderVersion != order.versionSeen)
        order.valid = false;
}

// Takes a place in order.rowids, so the order must be up to date first. A place outside is no
// error but an end: with 3 records, goTo(3) stands After with eof set, and goTo(-1) stands Before
// with bof set.
void Recordset::Impl::goTo(long p) {
    if (edit.mode != Edit::None)
        clearBuffer();
    row.valid = false;
    cursor.noMatch = false;
    const long n = static_cast<long>(order.rowids.size());
    // Tested before p, so that any move in an empty table ends the same way, with bof and eof both
    // true.
    if (n == 0) {
        cursor.where = Where::None;
        cursor.bof = cursor.eof = true;
        cursor.pos = -1;
        return;
    }
    if (p < 0) {
        cursor.where = Where::Before;
        cursor.bof = true;
        cursor.eof = false;
        cursor.pos = -1;
    } else if (p >= n) {
        cursor.where = Where::After;
        cursor.eof = true;
        cursor.bof = false;
        cursor.pos = n;
    } else {
        cursor.where = Where::At;
        cursor.bof = cursor.eof = false;
        cursor.pos = p;
        // The rowid is what identifies the record from here on; the place can shift when the order
        // is rebuilt.
        cursor.rowid = order.rowids[p];
    }
}

// Makes a record current without knowing its place; -1 leaves that to resolve(). It does not check
// that the record exists and leaves noMatch as it was, so both are up to the caller.
void Recordset::Impl::atRowid(std::int64_t r) {
    if (edit.mode != Edit::None)
        clearBuffer();
    row.valid = false;
    cursor.where = Where::At;
    cursor.rowid = r;
    cursor.pos = -1;
    cursor.bof = cursor.eof = false;
}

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
    // The connection and the table's shared state are set before this, because adopting a
    // definition also applies the index and marks the ordered fields.
    r->adoptDef(*def);
    // The definition is fresh, so the first sync() need not load it a second time.
    r->seen.epoch = db->epoch;
    return r;
}

// A recordset opens on its first record; its order is read only when a move needs it.
Recordset::Impl* onFirstRecord(Recordset::Impl* r) {
    Database::Impl& c = r->conn();
    // Takes the data version baseline before the first rowid is read, so a commit after that read
    // shows up as a change.
    r->sync();
    StatementUse use(c.statement("SELECT rowid FROM " + r->tableSql() + " ORDER BY rowid LIMIT 1"));
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
        r->atRowid(sqlite3_column_int64(use.get(), 0));
        // No index is set yet, so the lowest rowid is place 0 of the order, and the place
        // atRowid() left unknown can be filled in.
        r->cursor.pos = 0;
    } else if (rc == SQLITE_DONE) {
        r->cursor.where = Recordset::Impl::Where::None;
        r->cursor.bof = r->cursor.eof = true;
    } else {
        fail(c.db, rc, "cannot read table '" + utf8(r->def.name) + "'");
    }
    return r;
}
}  // namespace

Recordset Database::openTable(const QString& table) const {
    // Owned before the first read, which can throw; the pointer onFirstRecord() returns is the
    // same object and is not needed.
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
// The destructor and the moves are defined here because unique_ptr needs the complete Impl to
// delete it.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Asks without throwing, unlike openImpl(). The recordset shares the connection object, which can
// outlast its SQLite handle, so that is tested too.
bool Recordset::isOpen() const { return impl_ && impl_->db && impl_->db->db; }
void Recordset::close() { impl_.reset(); }
QString Recordset::tableName() const { return openImpl(impl_).def.name; }
TableDef Recordset::tableDef() const { return openImpl(impl_).def; }

void Recordset::setIndex(const QString& indexName) {
    Impl& r = openImpl(impl_);
    if (r.query)
        fail(Error::IndexNotFound, "a query recordset has no indexes");
    // Comes first because it may replace the definition and reapply the old index.
    r.sync();
    r.applyIndex(indexName, true);
    // No record is current under the new index, yet bof and eof are both false: moveNext and
    // movePrevious fail until something like moveFirst, seek or setBookmark gives a position.
    r.cursor.where = Impl::Where::None;
    r.cursor.bof = r.cursor.eof = false;
    r.cursor.pos = -1;
    r.row.valid = false;
}

QString Recordset::index() const { return openImpl(impl_).index.name; }

void Recordset::moveFirst() {
    Impl& r = openImpl(impl_);
    r.ensureOrder();
    r.goTo(0);
}

void Recordset::moveLast() {
    Impl& r = openImpl(impl_);
    r.ensureOrder();
    // For an empty table this asks for -1, but goTo() tests for emptiness first and ends at None,
    // not Before.
    r.goTo(static_cast<long>(r.order.rowids.size()) - 1);
}

void Recordset::moveNext() {
    Impl& r = openImpl(impl_);
    r.ensureOrder();
    switch (r.cursor.where) {
    case Impl::Where::Before:
        r.goTo(0);
        return;
    case Impl::Where::At: {
        const long p = r.resolve();  // a record deleted elsewhere leaves a gap: the next one is at p
        // resolve() can turn At into Gap, so the state is read again. From place 4 the move goes
        // to 5; if that record is gone, its follower has slid into place 4 and the move goes
        // there.
        r.goTo(r.cursor.where == Impl::Where::At ? p + 1 : p);
        return;
    }
    case Impl::Where::Gap:
        // A gap's place is already that of the record after the removed one, so adding 1 would
        // skip a record.
        r.goTo(r.cursor.pos);
        return;
    // The step past the last record succeeds and sets eof; another one from there fails.
    case Impl::Where::After:
    case Impl::Where::None:
        break;
    }
    fail(Error::NoCurrentRecord, "no current record (move next)");
}

void Recordset::movePrevious() {
    Impl& r = openImpl(impl_);
    r.ensureOrder();
    switch (r.cursor.where) {
    case Impl::Where::After:
        r.goTo(static_cast<long>(r.order.rowids.size()) - 1);
        return;
    case Impl::Where::At:
        // Needs no second look at the state: whether place 4 holds the record itself or the
        // follower of a removed one, the record before is at 3.
        r.goTo(r.resolve() - 1);
        return;
    case Impl::Where::Gap:
        r.goTo(r.cursor.pos - 1);
        return;
    case Impl::Where::Before:
    case Impl::Where::None:
        break;
    }
    fail(Error::NoCurrentRecord, "no current record (move previous)");
}

bool Recordset::bof() const { return openImpl(impl_).cursor.bof; }
bool Recordset::eof() const { return openImpl(impl_).cursor.eof; }

long Recordset::recordCount() const {
    Impl& r = openImpl(impl_);
    r.sync();
    // A valid order already gives the count; otherwise the table is counted, which spares reading
    // every rowid into memory.
    if (r.order.valid)
        return static_cast<long>(r.order.rowids.size());
    Database::Impl& c = r.conn();
    StatementUse use(c.statement("SELECT count(*) FROM " + r.tableSql()));
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW)
        fail(c.db, rc, "cannot count the records of '" + utf8(r.def.name) + "'");
    return static_cast<long>(sqlite3_column_int64(use.get(), 0));
}

long Recordset::absolutePosition() const {
    Impl& r = openImpl(impl_);
    if (r.cursor.where != Impl::Where::At)
        return -1;
    r.ensureOrder();
    const long p = r.resolve();
    // Tested again because resolve() may have found the record deleted; its result is then the
    // place of a gap, not of a record.
    return r.cursor.where == Impl::Where::At ? p : -1;
}

void Recordset::setAbsolutePosition(long position) {
    Impl& r = openImpl(impl_);
    r.ensureOrder();
    // Places count from 0. Unlike goTo(), a place outside throws, and the current record stays as
    // it was.
    if (position < 0 || position >= static_cast<long>(r.order.rowids.size()))
        fail(Error::NoCurrentRecord, "position " + std::to_string(position) + " is outside the recordset");
    r.goTo(position);
}

Bookmark Recordset::bookmark() const {
    Impl& r = openImpl(impl_);
    r.requireCurrent("bookmark");
    // A rowid does not depend on the order, so a bookmark stays usable after setIndex().
    return r.cursor.rowid;
}

void Recordset::setBookmark(Bookmark b) {
    Impl& r = openImpl(impl_);
    r.sync();
    // A natural order that is up to date holds every record, by rowid: one found there exists.
    if (r.index.keyFields.empty() && r.orderCurrent() &&
        std::binary_search(r.order.rowids.begin(), r.order.rowids.end(), b)) {
        r.atRowid(b);
        r.cursor.noMatch = false;
        return;
    }
    // Under an index the rowids stand in key order, where a binary search does not work, and a
    // stale order proves nothing; the table decides then. A miss in the search above ends here
    // too.
    Database::Impl& c = r.conn();
    StatementUse use(c.statement("SELECT 1 FROM " + r.tableSql() + " WHERE rowid = ?1"));
    sqlite3_bind_int64(use.get(), 1, b);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE)
        fail(Error::NoCurrentRecord, "not a valid bookmark");
    if (rc != SQLITE_ROW)
        fail(c.db, rc, "cannot go to a bookmark");
    // Reached only once the record is known to exist, so a bad bookmark throws with the current
    // record unchanged.
    r.atRowid(b);
    r.cursor.noMatch = false;
}

int Recordset::fieldIndex(const QString& field) const { return openImpl(impl_).fieldIndex(field); }

QVariant Recordset::value(const QString& field) const { return value(fieldIndex(field)); }

QVariant Recordset::value(int i) const {
    Impl& r = openImpl(impl_);
    r.requirePlace(i);
    // The flag, not the value, tells whether a field was set, so one set to Null reads as Null and
    // not as the stored value. An unset field is Null in a new record and comes from the current
    // record in an edit.
    if (r.edit.mode != Impl::Edit::None && r.edit.isSet[i])
        return r.edit.buffer[i];
    if (r.edit.mode == Impl::Edit::AddNew)
        return QVariant();
    return r.currentValue(i);
}

QString Recordset::text(const QString& field) const {
    Impl& r = openImpl(impl_);
    const int i = r.fieldIndex(field);
    return printed(r.def.fields[i], value(field));
}

double Recordset::number(const QString& field) const { return numberOf(value(field)); }

bool Recordset::isNull(const QString& field) const { return !value(field).isValid(); }

namespace {

// One pass over the table in the recordset's current order, with the columns `leading` before the
// named fields (whose places go into `columns`); `row` gets the statement at each record.
template <class Row>
void scanInOrder(Recordset::Impl& r, const std::string& leading, const QStringList& fields, std::vector<int>& columns,
                 Row&& row) {
    // Must precede the field lookups, since it can replace the definition that the places refer
    // to.
    r.sync();
    std::string list = leading;
    for (const QString& name : fields) {
        columns.push_back(r.fieldIndex(name));
        if (!list.empty())
            list += ", ";
        list += quoted(r.def.fields[columns.back()].name);
    }
    Database::Impl& c = r.conn();
    // A statement of its own, not the connection's shared one: the visitor may read the table too.
    sqlite3_stmt* s = nullptr;
    // SELECT needs at least one column: with no fields asked for, the rowid stands in, and each
    // record is still visited.
    const std::string sql =
        "SELECT " + (list.empty() ? std::string("rowid") : list) + " FROM " + r.tableSql() + r.index.orderBy;
    int rc = sqlite3_prepare_v2(c.db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    // Takes the statement before the result is checked, so it is finalized on every way out, an
    // exception from the visitor included. Finalizing a null statement does nothing.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(s, sqlite3_finalize);
    if (rc != SQLITE_OK)
        fail(c.db, rc, "cannot read table '" + utf8(r.def.name) + "'");
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        row(s);
        // The visitor may have closed the database; this is noticed before the next step uses the
        // handle.
        if (!c.db)
            fail(Error::NotOpen, "the database was closed while its table '" + utf8(r.def.name) + "' was read");
    }
    // An error midway throws after some records were already visited, so the caller can't take
    // those for the whole table.
    if (rc != SQLITE_DONE)
        fail(c.db, rc, "cannot read table '" + utf8(r.def.name) + "'");
}

}  // namespace

void Recordset::forEachRecord(const QStringList& fields, const std::function<void(const QStringList&)>& visit) const {
    Impl& r = openImpl(impl_);
    std::vector<int> columns;
    QStringList texts;
    // One list serves all records and is overwritten at each, so a visitor that wants to keep the
    // texts must copy them. The pass shows stored values: it neither moves the current record nor
    // looks at a pending edit.
    texts.resize(fields.size());
    scanInOrder(r, std::string(), fields, columns, [&](sqlite3_stmt* s) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const FieldDef& f = r.def.fields[static_cast<size_t>(columns[k])];
            const int column = static_cast<int>(k);
            QString& text = texts[static_cast<qsizetype>(k)];
            // Text skips the variant for speed. Its length comes in bytes of UTF-16 and is halved:
            // 12 bytes make 6 characters of QString.
            if (!isTextType(f.type))
                text = printed(f, read(s, column, f));
            else if (sqlite3_column_type(s, column) == SQLITE_NULL)
                text = QString(QLatin1String(""));  // as printed() gives Null
            else  // as read() and printed() give a text, without the variant in between
                text = QString(static_cast<const QChar*>(sqlite3_column_text16(s, column)),
                               sqlite3_column_bytes16(s, column) / 2);
        }
        visit(texts);
    });
}

void Recordset::forEachValue(const QStringList& fields,
                             const std::function<void(Bookmark, const std::vector<QVariant>&)>& visit) const {
    Impl& r = openImpl(impl_);
    std::vector<int> columns;
    std::vector<QVariant> values(static_cast<size_t>(fields.size()));
    // The rowid is column 0 and so field k is column k + 1. The visitor gets the rowid as a
    // bookmark that setBookmark() accepts.
    scanInOrder(r, "rowid", fields, columns, [&](sqlite3_stmt* s) {
        for (size_t k = 0; k < columns.size(); ++k)
            values[k] = read(s, static_cast<int>(k) + 1, r.def.fields[static_cast<size_t>(columns[k])]);
        visit(sqlite3_column_int64(s, 0), values);
    });
}

}  // namespace dao
