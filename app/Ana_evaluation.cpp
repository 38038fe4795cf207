// The evaluation command, and each mode's run as the choice of its plan (evaluation/EvaluationPlan.h)
// for the one runner (app/EvaluationRunner.h).
#include <QAction>
#include <QToolBar>

#include "app/Ana.h"
#include "app/EvaluationRunner.h"
#include "app/Module1.h"
#include "evaluation/DersBasariScorer.h"
#include "evaluation/Zova2Scorer.h"

void Ana::degerlendirme_Click() {
    Module1::DisableMainMenus();
    Toolbar1->repaint();
    ShowProgress();
    if (zoz->isChecked()) EvaluateDersBasariExam();
    if (zova2->isChecked()) EvaluateZova2Exam();
    // The first mode asks for the part first; its run starts from the panel's "Tamam", and the lock
    // stays held until the run or "İptal" gives it back.
    if (YUX->isChecked()) ShowZovaPassPanel();
}

void Ana::EvaluateZova2Exam() {
    evaluation::Zova2Plan plan(core::examContext().Zova2ExamNo);
    runEvaluationPlan(*this, plan);
}

void Ana::EvaluateDersBasariExam() {
    evaluation::DersBasariPlan plan(core::examContext().DersBasariExamNo);
    runEvaluationPlan(*this, plan);
}
