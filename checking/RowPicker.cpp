/*
 * Shows one recordset in a read-only grid and remembers which row is current when the dialog ends.
 * The data control holds the current position: a row chosen in the grid moves the control, and the
 * control's reposition signal moves the grid's selection and the bar's caption. The constructor
 * wires these signals before it opens the records, and the first show then applies the start
 * position. Closing stores the final position for the caller to read.
 */
#include "checking/RowPicker.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Modes.h"
#include "platform/forms/DataControlBar.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

namespace checking {

namespace {

using Column = forms::RecordsetTableModel::Column;

// The first mode's read sheets hold a name, the identity number, the booklet and two answer
// strings; course achievement's a name, a group, a student number, the booklet and one string.
std::vector<Column> columnsOf(core::Mode mode) {
    if (mode == core::Mode::DersBasari)
        return {{QStringLiteral("Ad Soyad"), QStringLiteral("E_Adi")},
                {QStringLiteral("Grup"), QStringLiteral("E_GrNO")},
                {QStringLiteral("No"), QStringLiteral("E_DERNO")},
                {QStringLiteral("Kit"), QStringLiteral("E_Kt")},
                {QStringLiteral("Test"), QStringLiteral("E_CevSos")}};
    return {{QStringLiteral("Ad Soyad"), QStringLiteral("E_Adi")},
            {QStringLiteral("Grup"), QStringLiteral("E_GrNO")},
            {QStringLiteral("Kitap"), QStringLiteral("E_Kit")},
            {QStringLiteral("Sözel"), QStringLiteral("E_CevSos")},
            {QStringLiteral("Sayisal"), QStringLiteral("E_CevFen")}};
}

}  // namespace

// Both modes give the data control the same name here; the database file and the columns are what
// differ between them.
RowPicker::RowPicker(core::Mode mode, long startPosition, QWidget* owner)
    : QDialog(owner),
      records_(QStringLiteral("YUGECICI"), this),
      model_(columnsOf(mode), this),
      pickedPosition_(startPosition) {
    setObjectName(mode == core::Mode::DersBasari ? QStringLiteral("FrmGridD") : QStringLiteral("FrmGrid"));
    setWindowTitle(QStringLiteral("Son Kontrol"));
    setModal(true);
    setSizeGripEnabled(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::modeColor(mode));
    setPalette(pal);
    setAutoFillBackground(true);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdDataGrid"));
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(8.25);
    grid_->setFont(mono);

    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setFixedHeight(forms::twipsToPixels(300));
    picButtons->setPalette(pal);
    picButtons->setAutoFillBackground(true);
    cmdClose_ = new QPushButton(QStringLiteral("&Seç"), picButtons);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setGeometry(forms::twipsRect(120, 0, 975, 300));
    cmdClose_->setFont(QFont(QStringLiteral("Arial"), 8));
    // A push button in a dialog is auto-default unless told otherwise, so without this Enter could
    // press it and close the picker.
    cmdClose_->setAutoDefault(false);

    records_.setObjectName(QStringLiteral("datPrimaryRS"));
    records_.DatabaseName = QLatin1String(core::modeFacts(mode).databaseFile);
    bar_ = new forms::DataControlBar(this);
    bar_->setObjectName(QStringLiteral("datPrimaryRS"));
    bar_->setDataControl(&records_);
    bar_->setFixedHeight(forms::twipsToPixels(345));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(grid_, 1);
    layout->addWidget(picButtons);
    layout->addWidget(bar_);

    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    // The wait cursor set here lasts until datPrimaryRS_Reposition or done clears it.
    connect(&records_, &forms::DataControl::validate, this, [this] { setCursor(Qt::WaitCursor); });
    connect(&records_, &forms::DataControl::reposition, this, &RowPicker::datPrimaryRS_Reposition);
    // Connected before tryRefresh below, so that a failure during opening already reaches the
    // user.
    connect(&records_, &forms::DataControl::error, this, [this] {
        forms::dialogs().message(this, QStringLiteral("Bu sınav değerlendirilmemiş"));
    });
    // The selection model exists only once setModel has run, so this connection has to follow it.
    // The following_ check ignores row changes that datPrimaryRS_Reposition makes itself, which
    // would otherwise be sent back to the records.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid())
                    records_.setAbsolutePosition(current.row());
            });

    setWindowState(Qt::WindowMaximized);
    // The records are opened anew for every showing, after every change the check screen made.
    if (records_.tryRefresh()) {
        model_.setSource(records_);
        // Wide enough for a whole answer string, judged from the first rows only.
        grid_->horizontalHeader()->setResizeContentsPrecision(50);
        grid_->resizeColumnsToContents();
    }
}

RowPicker::~RowPicker() = default;

void RowPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive further show events, for instance when restored from minimized; the
    // flag keeps those from throwing the user back to the start position.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void RowPicker::Form_Activate() {
    // A position the records cannot take (none current on the check screen, or past the last row)
    // is brought inside them.
    long count = 0;
    // A failure while counting leaves count at 0, which is then handled like an empty table.
    dao::tolerate([&] { count = records_.isOpen() ? records_.Recordset().recordCount() : 0; });
    // With 40 rows, a start of -1 becomes 0 and 57 becomes 39. The test for count also keeps the
    // upper bound of the clamp from falling below the lower one.
    if (count > 0)
        records_.setAbsolutePosition(std::clamp(pickedPosition_, 0L, count - 1));
    // Called directly so that the caption is set even when no position was applied, as with no
    // rows.
    datPrimaryRS_Reposition();
}

void RowPicker::datPrimaryRS_Reposition() {
    unsetCursor();
    const long current = records_.absolutePosition();
    // Positions count from 0 and the caption from 1, so row 0 reads "Record: 1" and no current row
    // (-1) reads "Record: 0".
    bar_->setCaption(QStringLiteral("Record: %1").arg(current + 1));
    following_ = true;
    if (current >= 0)
        grid_->setCurrentIndex(model_.index(static_cast<int>(current), 0));
    following_ = false;
}

// Accepting, rejecting and closing the window all end here, so the position is kept whichever way
// the user leaves.
void RowPicker::done(int result) {
    unsetCursor();
    pickedPosition_ = position();
    QDialog::done(result);
}

}  // namespace checking
