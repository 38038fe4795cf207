#pragma once
// The report-choice panel of one mode, inside the main window: a sort list and one button per
// report. The three panels (Frame3, Frame10, Frame9) differ only in their design data. A report
// button sets the hourglass (except the first mode's two subject lists), maps the sort list into
// the shared sort values and opens its report's viewer, which sets the pointer back. "&Kapat"
// releases the menu lock and hides the panel; nothing else hides it.
#include <QFrame>

#include <functional>

#include "core/ExamContext.h"
#include "reports/ReportChoices.h"
#include "reports/ReportNames.h"

class QComboBox;
class QLabel;

namespace reports {

class ReportChoicePanel : public QFrame {
    Q_OBJECT
public:
    // Opens a report's viewer; it sets the mouse pointer back to the default when its loading ends.
    using OpenReport = std::function<void(Report)>;

    // Builds the mode's panel, hidden, and takes the mode's sort list (which keeps its pick) into
    // it. The sort target is where a report button leaves the mapped order.
    ReportChoicePanel(core::Mode mode, QComboBox* sortList, SortTarget target, QWidget* parent);

    core::Mode mode() const { return mode_; }
    QComboBox* sortList() const { return sortList_; }

    void setReportOpener(OpenReport opener) { openReport_ = std::move(opener); }
    // Run by "&Kapat" before it hides the panel.
    void setLockRelease(std::function<void()> release) { releaseLock_ = std::move(release); }

    struct ButtonDesign;

private:
    void reportClicked(const ButtonDesign& button);
    void closeClicked();

    core::Mode mode_;
    QComboBox* sortList_;
    SortTarget target_;
    OpenReport openReport_;
    std::function<void()> releaseLock_;
};

}  // namespace reports
