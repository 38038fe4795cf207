#pragma once
// The row pickers "Son Kontrol" of both check screens (FrmGrid for the first mode, FrmGridD for
// course achievement): every read sheet as a row of a grid that fills the screen, browsed but never
// changed, with the data control's bar below it. The picker opens on the position its check screen
// hands it and keeps the picked position for the screen when it closes, however it closes.
#include <QDialog>

#include "core/ExamContext.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/RecordsetTableModel.h"

class QPushButton;
class QTableView;

namespace forms {
class DataControlBar;
}

namespace checking {

class RowPicker : public QDialog {
    Q_OBJECT
public:
    // Builds the mode's picker, modal over its owner, and opens its records on a connection of its
    // own (a table that cannot be opened says "Bu sınav değerlendirilmemiş" and shows no rows).
    // It opens on the start position (0 = first), brought inside the rows.
    RowPicker(core::Mode mode, long startPosition, QWidget* owner);
    ~RowPicker() override;

    forms::DataControl& records() { return records_; }
    QTableView* grid() const { return grid_; }
    forms::DataControlBar* bar() const { return bar_; }

    // The position of the current row; -1 when there is none.
    long position() const { return records_.absolutePosition(); }
    // The position of the row current when the picker closed (-1 for none); until then the start
    // position.
    long pickedPosition() const { return pickedPosition_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void datPrimaryRS_Reposition();

    forms::DataControl records_;
    forms::RecordsetTableModel model_;
    QTableView* grid_ = nullptr;
    forms::DataControlBar* bar_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    long pickedPosition_;
    bool activated_ = false;
    bool following_ = false;
};

}  // namespace checking
