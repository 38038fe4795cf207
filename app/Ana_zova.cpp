// The first mode's part of the evaluation command: its pass panel and the run of one part.
#include <QAction>
#include <QPushButton>

#include "app/Ana.h"
#include "app/EvaluationRunner.h"
#include "app/Module1.h"
#include "platform/forms/Twips.h"
#include "evaluation/ZovaPassPanel.h"
#include "evaluation/ZovaScorer.h"

evaluation::ZovaPassPanel* Ana::zovaPassPanel() {
    if (!Frame6) {
        QWidget* host = client() ? client() : static_cast<QWidget*>(this);
        Frame6 = new evaluation::ZovaPassPanel(host);
        Frame6->hide();
        connect(Frame6, &evaluation::ZovaPassPanel::passChosen, this, [this] {
            if (YUX->isChecked()) EvaluateZovaPart();
        });
        connect(Frame6, &evaluation::ZovaPassPanel::cancelled, this, [this] { Command11_Click(); });
    }
    return Frame6;
}

void Ana::ShowZovaPassPanel() {
    evaluation::ZovaPassPanel* panel = zovaPassPanel();
    panel->clearOptions();
    Frame5->show();
    panel->move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    panel->show();
    panel->raise();
}

void Ana::Command11_Click() {
    Module1::EnableMainMenus();
    zovaPassPanel()->hide();
    Frame5->hide();
}

void Ana::EvaluateZovaPart() {
    evaluation::ZovaPassPanel* panel = zovaPassPanel();
    // The panel stays on screen for the whole run but takes no click: the run's end hides it, after
    // the progress panel.
    struct PanelEnd {
        evaluation::ZovaPassPanel* panel;
        ~PanelEnd() {
            panel->setRunning(false);
            panel->hide();
        }
    } panelEnd{panel};
    panel->setRunning(true);
    evaluation::ZovaPlan plan(panel->ZovaPass, core::examContext().ZovaExamNo);
    runEvaluationPlan(*this, plan);
}
