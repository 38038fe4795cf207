/*
 * Defaults for a mode that overrides nothing: no sheets and no failure text, an empty question,
 * and a progress total equal to the steps passed in.
 */
#include "evaluation/EvaluationPlan.h"

namespace evaluation {

void EvaluationPlan::makeTableStep(TableStep step, dao::Database& database) const {
    if (step)
        dao::tolerate([&] { step(database, resultTable); });
}

EvaluationPlan::OwnSheets EvaluationPlan::readOwnFile(const QString&, dao::Database&) { return {}; }

QString EvaluationPlan::numberNotFoundQuestion(const ReadSheet&, const QString&) const { return {}; }

long EvaluationPlan::progressTotal(RunObserver::Phase, long steps, std::int16_t) const { return steps; }

}  // namespace evaluation
