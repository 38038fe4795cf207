/*
 * Fills one field of every record from another field in two walks, and finds fields by name for
 * code that addresses them by place.
 */
#include "evaluation/RunInterfaces.h"

namespace evaluation {

bool FieldStatistics::run(dao::Recordset& table, const std::function<void(long)>& advance) {
    // The walks keep the order the table has on entry; the values written do not move it.
    std::vector<dao::Bookmark> marks;
    std::vector<QVariant> inputs;
    // An empty table skips the reading walk, but outputs() is still asked, with no inputs, and may
    // refuse.
    if (table.recordCount() > 0) {
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            marks.push_back(table.bookmark());
            inputs.push_back(table.value(input_));
            if (advance) advance(1);
        }
    }
    const std::optional<std::vector<QVariant>> values = outputs(inputs);
    // Refused before the first edit, so this pass has written nothing by then.
    if (!values) return false;
    // Value i goes to bookmark i, so outputs() must return one value per input, in the same order.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        table.setBookmark(marks[i]);
        table.edit();
        table.setValue(output_, (*values)[i]);
        table.update();
        if (advance) advance(1);
    }
    return true;
}

int fieldIndex(const dao::TableDef& table, const QString& name) {
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    throw dao::Error(dao::Error::FieldNotFound,
                     "no field '" + name.toStdString() + "' in '" + table.name.toStdString() + "'");
}

}  // namespace evaluation
