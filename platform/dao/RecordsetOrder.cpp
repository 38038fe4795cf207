// A recordset's current index and its cached order of rowids: setting the index, reading the order
// again when it went stale, and finding the current record's place in it.
#include "platform/dao/RecordsetImpl.h"

#include <algorithm>
#include <unordered_map>

namespace dao {

using namespace detail;

// Which fields order some recordset of this connection: the table's indexes and the fields the
// recordsets order by.
void Recordset::Impl::markOrderedFields() {
    index.inAny.assign(def.fields.size(), 0);
    for (const IndexDef& i : def.indexes)
        for (const QString& name : i.fields)
            if (const int f = lookup.find(name); f >= 0)
                index.inAny[f] = 1;
    for (const QString& name : state->orderedFields)
        if (const int f = lookup.find(name); f >= 0)
            index.inAny[f] = 1;
    index.orderedSeen = state->orderedVersion;
}

// Sets the order. With throwIfMissing false (the table's definition changed under us) an index
// that is gone for now, dropped for a bulk write, keeps ordering by its fields: the order never
// changes behind the caller's back, and the index is the same one when it is built again. Only
// when its fields are gone too does the order fall back to natural order. With throwIfMissing
// true a name that is not there fails before anything changes, so the recordset keeps its order.
void Recordset::Impl::applyIndex(const QString& name, bool throwIfMissing) {
    const IndexDef* chosen = name.isEmpty() ? nullptr : def.index(name);
    if (!chosen && !throwIfMissing && !name.isEmpty() && sameName(index.def.name, name) &&
        std::all_of(index.def.fields.begin(), index.def.fields.end(),
                    [&](const QString& f) { return lookup.find(f) >= 0; }))
        chosen = &index.def;
    if (!name.isEmpty() && !chosen && throwIfMissing)
        fail(Error::IndexNotFound, "table '" + utf8(def.name) + "' has no index '" + utf8(name) + "'");
    index.keyFields.clear();
    index.inCurrent.assign(def.fields.size(), 0);
    index.orderBy = " ORDER BY ";
    index.name = chosen ? chosen->name : QString();
    if (chosen != &index.def)
        index.def = chosen ? *chosen : IndexDef{};
    if (chosen) {
        for (const QString& fieldName : chosen->fields) {
            const int i = lookup.find(fieldName);
            if (i < 0)
                continue;
            index.keyFields.push_back(i);
            index.inCurrent[i] = 1;
            if (!state->orderedFields.contains(foldName(def.fields[i].name))) {
                state->orderedFields << foldName(def.fields[i].name);
                ++state->orderedVersion;
            }
            index.orderBy += quoted(def.fields[i].name);
            if (isTextType(def.fields[i].type))
                index.orderBy += std::string(" COLLATE ") + kCollation;
            index.orderBy += ", ";
        }
    }
    index.orderBy += "rowid";
    order.valid = false;
    lastSeek.statement = nullptr;
}

void Recordset::Impl::rebuild() {
    Database::Impl& c = conn();
    const std::uint64_t version = state->orderVersion;
    std::vector<std::int64_t> fresh;
    fresh.reserve(order.rowids.size());
    {
        StatementUse use(c.statement("SELECT rowid FROM " + tableSql() + index.orderBy));
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            fresh.push_back(sqlite3_column_int64(use.get(), 0));
        if (rc != SQLITE_DONE)
            fail(c.db, rc, "cannot read table '" + utf8(def.name) + "'");
    }
    std::vector<std::int64_t> old = std::move(order.rowids);
    order.rowids = std::move(fresh);
    order.valid = true;
    order.versionSeen = version;
    seen.epoch = c.epoch;
    Cursor& at = cursor;
    const std::vector<std::int64_t>& now = order.rowids;
    if (at.where != Where::At && at.where != Where::Gap)
        return;
    // The record we are on (or the one after the gap we stand in) may be gone now, deleted
    // elsewhere: then we stand in a gap before the first of its old successors still there.
    const std::int64_t anchor = at.where == Where::At ? at.rowid : (at.gapNext ? *at.gapNext : 0);
    if (at.where == Where::Gap && !at.gapNext) {
        at.pos = static_cast<long>(now.size());
        return;
    }
    auto here = std::find(now.begin(), now.end(), anchor);
    if (here != now.end()) {
        at.pos = static_cast<long>(here - now.begin());
        return;
    }
    state->died(anchor);  // deleted elsewhere; no new record of ours may take its rowid
    long oldPos = at.where == Where::At ? at.pos : -1;
    if (oldPos < 0 || oldPos >= static_cast<long>(old.size()) || old[oldPos] != anchor) {
        auto it = std::find(old.begin(), old.end(), anchor);
        oldPos = it == old.end() ? -1 : static_cast<long>(it - old.begin());
    }
    at.where = Where::Gap;
    at.gapNext.reset();
    at.pos = static_cast<long>(now.size());
    if (oldPos < 0) {
        // Never seen in an order: nothing tells where it stood.
        at.pos = 0;
        if (!now.empty())
            at.gapNext = now[0];
        return;
    }
    std::unordered_map<std::int64_t, long> placeOf;
    placeOf.reserve(now.size());
    for (size_t i = 0; i < now.size(); ++i)
        placeOf.emplace(now[i], static_cast<long>(i));
    for (size_t i = static_cast<size_t>(oldPos) + 1; i < old.size(); ++i) {
        auto found = placeOf.find(old[i]);
        if (found != placeOf.end()) {
            at.pos = found->second;
            at.gapNext = old[i];
            return;
        }
    }
}

// The place of the current record in the order, after ensureOrder(). A current record that
// another connection deleted becomes a gap where it stood.
long Recordset::Impl::resolve() {
    Cursor& at = cursor;
    const std::vector<std::int64_t>& rowids = order.rowids;
    if (at.where != Where::At)
        return at.pos;
    if (at.pos >= 0 && at.pos < static_cast<long>(rowids.size()) && rowids[at.pos] == at.rowid)
        return at.pos;
    auto it = std::find(rowids.begin(), rowids.end(), at.rowid);
    if (it != rowids.end()) {
        at.pos = static_cast<long>(it - rowids.begin());
        return at.pos;
    }
    at.where = Where::Gap;
    at.pos = std::clamp<long>(at.pos, 0, static_cast<long>(rowids.size()));
    at.gapNext.reset();
    if (at.pos < static_cast<long>(rowids.size()))
        at.gapNext = rowids[at.pos];
    return at.pos;
}

}  // namespace dao
