#pragma once
// Reading an exam's stored constants and keys as an evaluation needs them, and what a run says when
// they are not there.
#include <QString>

#include <optional>

#include "db/ExamRecords.h"

namespace evaluation {

// How looking an exam's constants up went, in every mode.
enum class ConstantsLookup {
    NoRecords,       // the constants table is empty
    NotFound,        // no record of the exam (the first mode: nor one whose dy or a count is empty)
    Unusable,        // the record is there but a value the run needs is empty or out of range
    NoHighestScore,  // the first mode: aoobp empty or not above 0
    Found,
};

// The message of each lookup that is not Found; lines separated by a carriage return.
QString constantsMessage(ConstantsLookup lookup);
// What the run says when the highest weighted score would put the final-score scale upside down.
QString highestScoreMessage();
// What the run says when the exam has no record of booklet keys.
QString keysMissingMessage();

// A constant the run needs as a whole number, as stored (not yet rounded); nothing for Null, a value
// that is not a number, or one beyond the range of whole numbers: a record whose dy or question
// count was never entered is not an exam's constants yet.
std::optional<double> storedWholeNumber(const db::StoredNumber& n);

}  // namespace evaluation
