#pragma once
// The main window's runner of an evaluation plan (evaluation/EvaluationPlan.h): the same steps for
// every mode, on the run's host (app/EvaluationHost.h), with the mode's facts and hooks from its
// plan. The host ends the run when the runner returns, however it returns.
#include "evaluation/EvaluationPlan.h"
#include "platform/dao/Dao.h"

class Ana;

// The mode's result table is opened into its shared recordset of the open databases.
void runEvaluationPlan(Ana& ana, evaluation::EvaluationPlan& plan);
