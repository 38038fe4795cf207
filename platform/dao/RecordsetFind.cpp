// Searching a recordset: seek on the current index, findFirst and findNext with a typed criterion.
// Keys and criteria are bound values compared as the index compares them, never SQL text.
#include "platform/dao/RecordsetImpl.h"

#include <algorithm>
#include <unordered_set>

namespace dao {

using namespace detail;

namespace {

// A key or criterion value in the form the field compares with. Texts are not held to the
// field's size: a longer key simply finds nothing.
QVariant keyValue(const FieldDef& f, const QVariant& v) {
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

std::string comparison(const FieldDef& f, const QVariant& key, int param) {
    std::string sql = quoted(f.name);
    if (!key.isValid())
        return sql + " IS NULL";
    if (isTextType(f.type))
        sql += std::string(" COLLATE ") + kCollation;
    return sql + " = ?" + std::to_string(param);
}

// The rowids matching a criterion, first in the current order.
struct Condition {
    std::string sql;
    std::vector<std::pair<int, QVariant>> binds;  // field index, value, for parameters 1, 2, ...
};

Condition criterionSql(const Recordset::Impl& r, const Criterion& c) {
    const int i = r.fieldIndex(c.field);
    const FieldDef& f = r.def.fields[i];
    Condition w;
    if (c.op == Criterion::Equals) {
        const QVariant key = keyValue(f, c.value);
        w.sql = comparison(f, key, 1);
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
    w.sql = "substr(" + quoted(f.name) + ", 1, " + std::to_string(prefix.size()) + ") COLLATE " + kCollation + " = ?1";
    w.binds.emplace_back(i, prefix);
    return w;
}

void bindAll(const Recordset::Impl& r, sqlite3_stmt* s, const Condition& w) {
    int n = 1;
    for (const auto& [field, value] : w.binds)
        bindKey(s, n++, r.def.fields[field], value);
}

// Steps a bound "first matching rowid" query: makes the match current and says whether there was
// one; noMatch follows. Seek and find differ only in what a miss leaves current.
bool stepToFirstMatch(Recordset::Impl& r, sqlite3_stmt* s, const char* what) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        r.atRowid(sqlite3_column_int64(s, 0));
        r.cursor.noMatch = false;
        return true;
    }
    if (rc != SQLITE_DONE)
        fail(r.conn().db, rc, std::string(what) + " failed on '" + utf8(r.def.name) + "'");
    r.cursor.noMatch = true;
    return false;
}

void find(Recordset::Impl& r, const Criterion& c, bool fromStart) {
    using Where = Recordset::Impl::Where;
    const Condition w = criterionSql(r, c);
    Database::Impl& conn = r.conn();
    if (fromStart) {
        r.sync();
        StatementUse use(
            conn.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + w.sql + r.index.orderBy + " LIMIT 1"));
        bindAll(r, use.get(), w);
        stepToFirstMatch(r, use.get(), "find");
        return;
    }
    r.ensureOrder();
    long start = 0;
    switch (r.cursor.where) {
    case Where::At: {
        const long p = r.resolve();
        start = r.cursor.where == Where::At ? p + 1 : p;
        break;
    }
    case Where::Gap:
        start = r.cursor.pos;
        break;
    case Where::After:
        start = static_cast<long>(r.order.rowids.size());
        break;
    default:
        start = 0;
    }
    const std::vector<std::int64_t>& order = r.order.rowids;
    const long n = static_cast<long>(order.size());
    // A findNext loop mostly finds its next match a few records on: those few are tried one by one,
    // so a walk over every match does not list the whole table's matches at each step.
    const long nearby = std::min(n, start + 64);
    {
        const int rowParam = static_cast<int>(w.binds.size()) + 1;
        StatementUse use(conn.statement("SELECT 1 FROM " + r.tableSql() + " WHERE rowid = ?" +
                                        std::to_string(rowParam) + " AND (" + w.sql + ")"));
        for (long p = start; p < nearby; ++p) {
            sqlite3_reset(use.get());
            bindAll(r, use.get(), w);
            sqlite3_bind_int64(use.get(), rowParam, order[p]);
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
        r.cursor.noMatch = true;
        return;
    }
    std::unordered_set<std::int64_t> matches;
    {
        StatementUse use(conn.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + w.sql));
        bindAll(r, use.get(), w);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            matches.insert(sqlite3_column_int64(use.get(), 0));
        if (rc != SQLITE_DONE)
            fail(conn.db, rc, "find failed on '" + utf8(r.def.name) + "'");
    }
    for (long p = nearby; p < n; ++p) {
        if (matches.count(order[p])) {
            r.goTo(p);
            return;
        }
    }
    r.cursor.noMatch = true;
}

}  // namespace

void Recordset::seek(const std::vector<QVariant>& keys) {
    Impl& r = openImpl(impl_);
    const std::vector<int>& keyFields = r.index.keyFields;
    if (r.query || keyFields.empty())
        fail(Error::IndexNotFound, "seek needs a current index");
    if (keys.empty() || keys.size() > keyFields.size())
        fail(Error::Sql, "seek on index '" + utf8(r.index.name) + "' takes 1 to " + std::to_string(keyFields.size()) +
                             " values, not " + std::to_string(keys.size()));
    r.sync();
    std::vector<QVariant> values;
    std::string mask;
    for (size_t k = 0; k < keys.size(); ++k) {
        values.push_back(keyValue(r.def.fields[keyFields[k]], keys[k]));
        mask += values.back().isValid() ? '=' : '0';
    }
    Database::Impl& c = r.conn();
    Impl::SeekCache& last = r.lastSeek;
    if (!last.statement || mask != last.mask || last.epoch != c.epoch) {
        std::string where;
        int param = 1;
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k)
                where += " AND ";
            where += comparison(r.def.fields[keyFields[k]], values[k], param);
            if (values[k].isValid())
                ++param;
        }
        last.statement = c.statement("SELECT rowid FROM " + r.tableSql() + " WHERE " + where + r.index.orderBy + " LIMIT 1");
        last.mask = mask;
        last.epoch = c.epoch;
    }
    StatementUse use(last.statement);
    int param = 1;
    for (size_t k = 0; k < keys.size(); ++k)
        if (values[k].isValid())
            bindKey(use.get(), param++, r.def.fields[keyFields[k]], values[k]);
    if (!stepToFirstMatch(r, use.get(), "seek")) {
        r.cursor.where = Impl::Where::None;
        r.cursor.bof = r.cursor.eof = false;
        r.row.valid = false;
    }
}

bool Recordset::noMatch() const { return openImpl(impl_).cursor.noMatch; }

void Recordset::findFirst(const Criterion& c) { find(openImpl(impl_), c, true); }
void Recordset::findNext(const Criterion& c) { find(openImpl(impl_), c, false); }

}  // namespace dao
