// The current record's values as a recordset last read them, and which fields it reads.
#include "platform/dao/RecordsetImpl.h"

#include <algorithm>

namespace dao {

using namespace detail;

// The table's definition is new: nothing read before holds, and no field is wanted yet.
void Recordset::Impl::resetRowCache() {
    std::string cols;
    for (const FieldDef& f : def.fields) {
        if (!cols.empty())
            cols += ", ";
        cols += quoted(f.name);
    }
    row.selectSql = "SELECT " + cols + " FROM " + tableSql() + " WHERE rowid = ?1";
    row.values.assign(def.fields.size(), QVariant());
    row.loaded.assign(def.fields.size(), 0);
    row.valid = false;
    row.wanted.assign(def.fields.size(), 0);
    row.wantedFields.clear();
    row.wantedSql.clear();
}

// From now on every record is read with field i as well.
void Recordset::Impl::want(int i) {
    std::vector<char>& wanted = row.wanted;
    std::vector<int>& wantedFields = row.wantedFields;
    wanted[i] = 1;
    wantedFields.clear();
    for (size_t f = 0; f < wanted.size(); ++f)
        if (wanted[f])
            wantedFields.push_back(static_cast<int>(f));
    if (static_cast<int>(wantedFields.size()) > RowCache::kFewFields) {
        std::fill(wanted.begin(), wanted.end(), 1);
        wantedFields.resize(wanted.size());
        for (size_t f = 0; f < wanted.size(); ++f)
            wantedFields[f] = static_cast<int>(f);
    }
    if (wantedFields.size() == wanted.size()) {
        row.wantedSql = row.selectSql;
        return;
    }
    std::string cols;
    for (int f : wantedFields)
        cols += (cols.empty() ? "" : ", ") + quoted(def.fields[f].name);
    row.wantedSql = "SELECT " + cols + " FROM " + tableSql() + " WHERE rowid = ?1";
}

const QVariant& Recordset::Impl::currentValue(int i) {
    Database::Impl& c = conn();
    requireCurrent("reading a field");
    if (row.holds(cursor.rowid, state->dataVersion, c.epoch) && row.loaded[i])
        return row.values[i];
    if (!row.wanted[i])
        want(i);
    // Every field wanted in one read, so the fields held always come from one state of the record.
    StatementUse use(c.statement(row.wantedSql));
    sqlite3_bind_int64(use.get(), 1, cursor.rowid);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE)
        fail(Error::NoCurrentRecord, "the current record has been deleted");
    if (rc != SQLITE_ROW)
        fail(c.db, rc, "cannot read a record of '" + utf8(def.name) + "'");
    std::fill(row.loaded.begin(), row.loaded.end(), 0);
    for (size_t k = 0; k < row.wantedFields.size(); ++k) {
        const int f = row.wantedFields[k];
        row.values[f] = read(use.get(), static_cast<int>(k), def.fields[f]);
        row.loaded[f] = 1;
    }
    row.valid = true;
    row.rowid = cursor.rowid;
    row.dataVersion = state->dataVersion;
    row.epoch = c.epoch;
    return row.values[i];
}

}  // namespace dao
