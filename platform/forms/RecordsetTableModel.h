#pragma once
// A read-only table model over every record of a table, for the grid pickers: one row per record
// in the table's own order, the same order a data control's records have, so that row n is the
// record at position n of the data control. It reads through a recordset of its own, so showing
// rows never moves the data control's current record; rows are read in blocks as the view asks.
#include "platform/dao/Dao.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace forms {

class DataControl;

class RecordsetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        QString field;  // found without regard to case; a field the table lacks shows empty cells
    };

    explicit RecordsetTableModel(std::vector<Column> columns, QObject* parent = nullptr);

    // Lists the records of the table on the database's connection. Throws dao::Error (a missing
    // table); the model is then empty.
    void setSource(const dao::Database& database, const QString& table);
    // The records of the data control's record source, on its connection; an empty model when it
    // is not open.
    void setSource(DataControl& control);
    // Reads the records again (after a change made elsewhere).
    void reload();
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static constexpr int kBlock = 256;
    const QStringList& row(int r) const;

    std::vector<Column> columns_;
    dao::Database database_;
    QString table_;
    mutable dao::Recordset records_;
    std::vector<int> fieldOf_;  // per column: the field's index in records_, -1 when missing
    int rows_ = 0;
    mutable std::unordered_map<int, std::vector<QStringList>> blocks_;
};

}  // namespace forms
