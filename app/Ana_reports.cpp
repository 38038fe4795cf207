// The report choice: "&Karne ve Listeler" shows the checked mode's panel and takes the menu lock;
// the panel's "&Kapat" gives it back.
#include "app/Ana.h"

#include "app/Module1.h"
#include "core/Modes.h"
#include "core/SharedValues.h"
#include "platform/forms/Twips.h"
#include "reports/ReportChoicePanel.h"
#include "reports/ReportChoices.h"
#include "reports/ReportViewers.h"

#include <QCoreApplication>

reports::ReportChoicePanel* Ana::reportPanel(core::Mode mode) {
    buildExamPanels();
    reports::ReportChoicePanel*& slot = reportPanels_[core::modeIndex(mode)];
    if (!slot) {
        // The sort lists in the order of core::kModes.
        const std::array<QComboBox*, 3> sortLists{reportChoices->Combo2, reportChoices->Combo4, reportChoices->Combo6};
        QWidget* host = client() ? client() : static_cast<QWidget*>(this);
        auto* panel = new reports::ReportChoicePanel(
            mode, sortLists[core::modeIndex(mode)],
            {core::shared::ReportSortIndex, core::shared::ReportSortCaption, ListByGroup}, host);
        panel->setLockRelease([] { Module1::EnableMainMenus(); });
        panel->setReportOpener([this](reports::Report report) { reportViewers()->open(report); });
        slot = panel;
    }
    return slot;
}

void Ana::karneliste_Click() {
    setStatus(QString());
    Module1::DisableMainMenus();
    reports::ReportChoicePanel* panel = reportPanel(checkedMode());
    panel->move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    // The exam chooser stands at the same place and stays usable above the panel.
    if (Frame13)
        panel->stackUnder(Frame13);
    panel->show();
}

reports::ReportViewers* Ana::reportViewers() {
    if (!reportViewers_) {
        reportViewers_ = new reports::ReportViewers(
            [this] {
                reports::ReportEnvironment e;
                e.installationFolder =
                    installationFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : installationFolder_;
                e.context = core::examContext();
                e.sortIndex = core::shared::ReportSortIndex;
                e.sortCaption = core::shared::ReportSortCaption;
                e.logoOnLists = core::shared::LogoOnLists;
                return e;
            },
            this);
    }
    return reportViewers_;
}
