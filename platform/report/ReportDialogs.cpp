#include "platform/report/ReportDialogs.h"

#include "platform/report/ExportDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {
std::unique_ptr<ReportDialogs>& slot() {
    static std::unique_ptr<ReportDialogs> current = std::make_unique<QtReportDialogs>();
    return current;
}
}  // namespace

ReportDialogs& reportDialogs() { return *slot(); }

void setReportDialogs(std::unique_ptr<ReportDialogs> replacement) {
    slot() = replacement ? std::move(replacement) : std::make_unique<QtReportDialogs>();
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
