#pragma once
// The dialogs of the report viewer, behind one replaceable interface so tests can answer them:
// the system's print dialog, the export dialog (format and destination, or Cancel) and the
// progress of a long export or print, with its cancel button.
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

// How far a long export or print has come, shown to the user with a way to stop it.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // done of total steps; false once the user has asked to stop.
    virtual bool advance(int done, int total) = 0;
};

class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // Shows the print dialog for printer; true when the user confirmed (the printer then holds
    // the chosen printer, copies and page range).
    virtual bool print(QWidget* owner, QPrinter& printer, int pageCount) = 0;
    // Asks for a format and a destination; nothing when the user cancels. suggestedName is the
    // proposed file without its extension: a name alone, or a path in the folder to propose.
    virtual std::optional<ExportChoice> exportChoice(QWidget* owner, const QString& suggestedName) = 0;
    // The progress of the job that starts now, shown until the object goes; none shown: nullptr.
    virtual std::unique_ptr<ProgressDisplay> progress(QWidget* owner, const QString& label);
};

// The dialogs in force: the real ones unless a test has put its own in place.
ReportDialogs& reportDialogs();
// Replaces them (nullptr restores the real ones).
void setReportDialogs(std::unique_ptr<ReportDialogs> replacement);

class QtReportDialogs : public ReportDialogs {
public:
    bool print(QWidget* owner, QPrinter& printer, int pageCount) override;
    std::optional<ExportChoice> exportChoice(QWidget* owner, const QString& suggestedName) override;
    // A window-modal progress dialog that shows itself only when the job lasts.
    std::unique_ptr<ProgressDisplay> progress(QWidget* owner, const QString& label) override;
};

}  // namespace report
