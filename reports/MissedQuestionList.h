#pragma once
// The list of the candidates who missed one question: the values its "Liste" leaves for the report
// side, and the record selection it hands to the report cards. A selection is a typed predicate
// over the printed records, never formula text.
#include <QString>

#include <cstdint>
#include <functional>

#include "platform/report/Engine.h"

namespace reports {

using RecordSelection = std::function<bool(const report::Record&)>;

// The two parts of a first-mode result record's graded answers.
enum class MissedPart { Sozel, Sayisal };

// The highest question number of a part: every position of its graded answer string.
int missedPartLength(MissedPart part);

// The first-mode result records of `booklet` (E_Kit, exact) whose graded answer at `question`
// (from 1) of the part's string (E_CEVSOS, E_CEVFEN) is missed: wrong (a lower-case letter or
// "*"), blank, or past the end of the string. A right answer stands in upper case, to a
// two-choice or "X" key too, and is never missed.
RecordSelection missedQuestionSelection(MissedPart part, const QString& booklet, int question);

// What "Liste" of the missed-question panel leaves for the run. The report-card viewers give
// ReportSelectionFormula to their reports; empty, they print every candidate.
inline QString MissedListTitle;
inline std::int16_t MissedListFlag = 0;
inline RecordSelection ReportSelectionFormula;

}  // namespace reports
