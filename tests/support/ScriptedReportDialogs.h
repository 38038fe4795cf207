#pragma once
// The report viewer's print, export and progress dialogs for tests: answers come from queues and
// every dialog shown is counted. Installed for the life of the object.
#include "platform/report/ReportDialogs.h"

#include <deque>
#include <optional>

namespace testing_support {

class ScriptedReportDialogs : public report::ReportDialogs {
public:
    // A print answer is a PDF file the "printer" writes to; an empty one cancels. None queued: cancel.
    std::deque<QString> printAnswers;
    // None queued, or std::nullopt: the export dialog is cancelled.
    std::deque<std::optional<report::ExportChoice>> exportAnswers;

    int printAsked = 0;
    int exportAsked = 0;
    QString lastSuggestedName;
    int lastPageCount = 0;
    // Progress displays shown, their last label, the advances they were told, and after how many
    // advances the user presses cancel (negative: never).
    int progressShown = 0;
    QString lastProgressLabel;
    int progressAdvances = 0;
    int cancelProgressAfter = -1;

    bool print(QWidget* owner, QPrinter& printer, int pageCount) override;
    std::optional<report::ExportChoice> exportChoice(QWidget* owner, const QString& suggestedName) override;
    std::unique_ptr<report::ProgressDisplay> progress(QWidget* owner, const QString& label) override;
};

// Puts a scripted instance in force and restores the real dialogs when it goes.
class ScopedReportDialogs {
public:
    ScopedReportDialogs();
    ~ScopedReportDialogs();
    ScriptedReportDialogs& operator*() { return *d_; }
    ScriptedReportDialogs* operator->() { return d_; }

private:
    ScriptedReportDialogs* d_;
};

}  // namespace testing_support
