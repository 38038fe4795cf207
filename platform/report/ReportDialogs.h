#pragma once
// The two dialogs of the report viewer, behind one replaceable interface so tests can answer
// them: the system's print dialog and the export dialog (format and destination, or Cancel).
#include "platform/report/Export.h"

#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace report {

struct ExportChoice {
    ExportFormat format = ExportFormat::Pdf;
    QString path;
};

class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // Shows the print dialog for printer; true when the user confirmed (the printer then holds
    // the chosen printer, copies and page range).
    virtual bool print(QWidget* owner, QPrinter& printer, int pageCount) = 0;
    // Asks for a format and a destination; nothing when the user cancels.
    virtual std::optional<ExportChoice> exportChoice(QWidget* owner, const QString& suggestedName) = 0;
};

// The dialogs in force: the real ones unless a test has put its own in place.
ReportDialogs& reportDialogs();
// Replaces them (nullptr restores the real ones).
void setReportDialogs(std::unique_ptr<ReportDialogs> replacement);

class QtReportDialogs : public ReportDialogs {
public:
    bool print(QWidget* owner, QPrinter& printer, int pageCount) override;
    std::optional<ExportChoice> exportChoice(QWidget* owner, const QString& suggestedName) override;
};

}  // namespace report
