#pragma once
// Reading an exam's stored constants as an evaluation needs them.
#include <optional>

#include "db/ExamRecords.h"

namespace evaluation {

// A constant the run needs as a whole number, as stored (not yet rounded); nothing for Null, a value
// that is not a number, or one beyond the range of whole numbers: a record whose dy or question
// count was never entered is not an exam's constants yet.
std::optional<double> storedWholeNumber(const db::StoredNumber& n);

}  // namespace evaluation
