/*
 * Lets the user pick a format and a destination and turns them into an absolute path with the
 * format's extension. The widgets hold the state: choice() reads the combo box and the line edit
 * anew at each call, and formatChanged() and browse() build on its answer. Beside them only
 * folder_ is kept, as the home of a name typed without a folder. No export runs here.
 */
#include "platform/report/ExportDialog.h"

#include "platform/forms/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace report {

namespace {

struct FormatEntry {
    ExportFormat format;
    const char* label;
    const char* filter;
};
// The combo box is filled in this order and browse() indexes the table by the current row, so the
// two must stay in step.
const FormatEntry kFormats[] = {
    {ExportFormat::Pdf, "PDF belgesi (*.pdf)", "PDF belgesi (*.pdf)|*.pdf|"},
    {ExportFormat::Xlsx, "Excel çalışma kitabı (*.xlsx)", "Excel çalışma kitabı (*.xlsx)|*.xlsx|"},
    {ExportFormat::Csv, "CSV, UTF-8 (*.csv)", "CSV, UTF-8 (*.csv)|*.csv|"},
};

// The path with the format's extension in place of any of the formats' extensions.
QString withExtension(const QString& path, ExportFormat f) {
    if (path.trimmed().isEmpty())
        return path;
    QString base = path;
    // At most one known extension is taken off, without regard to case; an unknown one stays as
    // part of the name. For Csv, "satis.PDF" becomes "satis.csv" and "satis.v2" becomes
    // "satis.v2.csv".
    for (const FormatEntry& e : kFormats) {
        const QString ext = QChar('.') + extension(e.format);
        if (base.endsWith(ext, Qt::CaseInsensitive)) {
            base.chop(ext.size());
            break;
        }
    }
    return base + QChar('.') + extension(f);
}

}  // namespace

ExportDialog::ExportDialog(QWidget* owner, const QString& suggestedName) : QDialog(owner) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Dışa Aktar"));
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("format"));
    for (const FormatEntry& e : kFormats)
        format_->addItem(QString::fromUtf8(e.label), int(e.format));
    destination_ = new QLineEdit(this);
    destination_->setObjectName(QStringLiteral("destination"));
    destination_->setMinimumWidth(360);
    const QString suggested = suggestedName.trimmed().isEmpty() ? QStringLiteral("Rapor") : suggestedName.trimmed();
    // Only an absolute suggestion brings its own folder; of a relative one just the file name is
    // kept.
    const QFileInfo proposal(suggested);
    folder_ = proposal.isAbsolute() ? proposal.absolutePath() : QDir::homePath();
    destination_->setText(QDir(folder_).filePath(withExtension(proposal.fileName(), ExportFormat::Pdf)));
    auto* browse = new QPushButton(QStringLiteral("Gözat…"), this);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setAutoDefault(false);  // Enter exports, also once the browse button has had the focus
    auto* row = new QHBoxLayout;
    row->addWidget(destination_, 1);
    row->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("Tamam"));
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Biçim:"), format_);
    form->addRow(QStringLiteral("Hedef:"), row);
    form->addRow(buttons);
    // Connected last, so that filling the widgets above calls no slot while a member it needs,
    // such as ok_ in updateOk(), is still unset.
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(destination_, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ExportChoice ExportDialog::choice() const {
    const auto format = ExportFormat(format_->currentData().toInt());
    const QString typed = destination_->text().trimmed();
    if (typed.isEmpty())
        return {format, typed};
    // With folder_ "/home/a" and Csv, a typed "satis" gives "/home/a/satis.csv".
    const QString path = QFileInfo(typed).isAbsolute() ? typed : QDir(folder_).filePath(typed);
    return {format, QDir::cleanPath(withExtension(path, format))};
}

// The combo box already holds the new row when this runs, so choice() gives the new format.
void ExportDialog::formatChanged() {
    destination_->setText(withExtension(destination_->text(), choice().format));
}

void ExportDialog::browse() {
    const ExportChoice c = choice();
    forms::FileDialogRequest req;
    req.kind = forms::FileDialogKind::Save;
    req.title = windowTitle();
    req.initialDir = QFileInfo(c.path).absolutePath();
    req.fileName = QFileInfo(c.path).fileName();
    req.filter = QString::fromUtf8(kFormats[format_->currentIndex()].filter);
    req.flags = forms::kPathMustExist;
    const QString chosen = forms::dialogs().file(this, req);
    // A cancelled dialog leaves text and folder alone; otherwise names typed later without a
    // folder go where the user last browsed.
    if (!chosen.isEmpty()) {
        destination_->setText(withExtension(chosen, c.format));
        folder_ = QFileInfo(chosen).absolutePath();
    }
    destination_->setFocus();
}

// Tests the trimmed text, as choice() does, because blanks alone give an empty path there.
void ExportDialog::updateOk() { ok_->setEnabled(!destination_->text().trimmed().isEmpty()); }

}  // namespace report
