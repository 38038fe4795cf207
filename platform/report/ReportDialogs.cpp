/*
 * Keeps the one set of dialogs in force and implements the real set with Qt's print and progress
 * dialogs and the export dialog. Callers reach the set through reportDialogs(), which reads the
 * same slot that setReportDialogs fills.
 */
#include "platform/report/ReportDialogs.h"

#include "platform/report/ExportDialog.h"

#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace report {

namespace {
// Filled on first use and never left null by setReportDialogs, so reportDialogs() can dereference
// it unchecked. Replacing the set destroys the old one, so a reference taken earlier must not be
// kept.
std::unique_ptr<ReportDialogs>& slot() {
    static std::unique_ptr<ReportDialogs> current = std::make_unique<QtReportDialogs>();
    return current;
}
}  // namespace

ReportDialogs& reportDialogs() { return *slot(); }

void setReportDialogs(std::unique_ptr<ReportDialogs> replacement) {
    slot() = replacement ? std::move(replacement) : std::make_unique<QtReportDialogs>();
}

std::unique_ptr<ProgressDisplay> ReportDialogs::progress(QWidget*, const QString&) { return nullptr; }

namespace {
class ProgressDialog : public ProgressDisplay {
public:
    ProgressDialog(QWidget* owner, const QString& label) : dialog_(label, QStringLiteral("İptal"), 0, 1, owner) {
        dialog_.setObjectName(QStringLiteral("progress"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
        // Without these two the dialog would reset and hide itself on reaching its maximum; it is
        // to stay until its owner destroys it.
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        clock_.start();
    }
    bool advance(int done, int total) override {
        // The dialog pumps the window's events when its value changes: a few times a second is
        // enough for a painted window and a cancel button that answers.
        if (done < total && clock_.isValid() && clock_.elapsed() < 40)
            return !dialog_.wasCanceled();
        clock_.restart();
        // The last step gets here even within the 40 ms. A total of 0 becomes a maximum of 1,
        // since a range of 0 to 0 would show a busy indicator.
        dialog_.setMaximum(std::max(1, total));
        dialog_.setValue(std::min(done, std::max(1, total)));
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    QElapsedTimer clock_;
};
}  // namespace

std::unique_ptr<ProgressDisplay> QtReportDialogs::progress(QWidget* owner, const QString& label) {
    return std::make_unique<ProgressDialog>(owner, label);
}

bool QtReportDialogs::print(QWidget* owner, QPrinter& printer, int pageCount) {
    QPrintDialog dialog(&printer, owner);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ExportChoice> QtReportDialogs::exportChoice(QWidget* owner, const QString& suggestedName) {
    ExportDialog dialog(owner, suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

}  // namespace report
