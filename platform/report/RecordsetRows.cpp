/*
 * Walks a recordset once from its first record to its last, reading the fields by name so that
 * each row's values stand in the order of the column names.
 */
#include "platform/report/RecordsetRows.h"

#include "platform/dao/Dao.h"

namespace report {

Rows rowsFromRecordset(dao::Recordset& recordset) {
    QStringList names;
    for (const dao::FieldDef& f : recordset.tableDef().fields)
        names << f.name;
    Rows rows(names);
    std::vector<QVariant> values;
    for (recordset.moveFirst(); !recordset.eof(); recordset.moveNext()) {
        values.clear();
        for (const QString& n : names)
            values.push_back(recordset.value(n));
        rows.append(std::move(values));
        values = {};
    }
    return rows;
}

}  // namespace report
