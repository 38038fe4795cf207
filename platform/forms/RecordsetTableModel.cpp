/*
 * Shows a table's records as text cells, read on demand. setSource opens a recordset, matches
 * columns to fields and fixes the row count; data then asks row, which fetches a whole block at a
 * time and keeps it in blocks_ until the source is set again or cleared.
 */
#include "platform/forms/RecordsetTableModel.h"

#include "platform/forms/DataControl.h"

namespace forms {

RecordsetTableModel::RecordsetTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RecordsetTableModel::setSource(const dao::Database& database, const QString& table) {
    beginResetModel();
    // reload passes these very members as the arguments, so they must not be cleared before they
    // are assigned.
    database_ = database;
    table_ = table;
    records_ = dao::Recordset();
    rows_ = 0;
    blocks_.clear();
    fieldOf_.assign(columns_.size(), -1);
    try {
        records_ = database_.openQuery(table_);
        const dao::TableDef def = records_.tableDef();
        for (std::size_t c = 0; c < columns_.size(); ++c)
            for (std::size_t f = 0; f < def.fields.size(); ++f)
                if (def.fields[f].name.compare(columns_[c].field, Qt::CaseInsensitive) == 0)
                    fieldOf_[c] = static_cast<int>(f);
        rows_ = static_cast<int>(records_.recordCount());
    } catch (const dao::Error&) {
        // The model is emptied before the reset ends, so views never see a half-opened source.
        // endResetModel must come before the throw, as the beginResetModel above needs its
        // partner.
        records_ = dao::Recordset();
        rows_ = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void RecordsetTableModel::setSource(DataControl& control) {
    if (!control.isOpen()) {
        clear();
        return;
    }
    setSource(control.Database(), control.tableName());
}

void RecordsetTableModel::reload() {
    if (database_.isOpen() && !table_.isEmpty())
        setSource(database_, table_);
}

// The columns stay, so the headers are still shown over the empty model.
void RecordsetTableModel::clear() {
    beginResetModel();
    records_ = dao::Recordset();
    database_ = dao::Database();
    table_.clear();
    rows_ = 0;
    blocks_.clear();
    endResetModel();
}

int RecordsetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordsetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The reference points into blocks_ and holds until the next setSource or clear. Row 600 lies in
// block 2 (600 / 256), which starts at record 512, and is entry 88 there.
const QStringList& RecordsetTableModel::row(int r) const {
    const int block = r / kBlock;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        std::vector<QStringList> rows;
        dao::tolerate([&] {
            const dao::TableDef def = records_.tableDef();
            records_.setAbsolutePosition(block * kBlock);
            for (int n = 0; n < kBlock && !records_.eof(); ++n) {
                QStringList cells;
                for (int field : fieldOf_)
                    cells << (field < 0 ? QString() : records_.text(def.fields[static_cast<std::size_t>(field)].name));
                rows.push_back(std::move(cells));
                records_.moveNext();
            }
        });
        // A short or empty block is kept as well, so its rows are not read again at each repaint.
        it = blocks_.emplace(block, std::move(rows)).first;
    }
    // Stands in for a row the block does not hold; data turns it into empty cells. It is static
    // because a reference to it is returned.
    static const QStringList none;
    const std::size_t inBlock = static_cast<std::size_t>(r % kBlock);
    return inBlock < it->second.size() ? it->second[inBlock] : none;
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || role != Qt::DisplayRole)
        return {};
    const QStringList& cells = row(index.row());
    return index.column() < cells.size() ? QVariant(cells[index.column()]) : QVariant();
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(columns_.size()))
        return columns_[static_cast<std::size_t>(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace forms
