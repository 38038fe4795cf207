#pragma once
// A first-mode exam's constants and booklet keys as its evaluation reads them.
#include <QString>

#include <array>
#include <cstdint>

#include "core/ZovaScores.h"
#include "evaluation/StoredConstants.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// ---- Constants and keys -------------------------------------------------------------------------

struct ZovaConstants {
    std::int16_t dy = 0;
    double highestWeightedScore = 0;  // aoobp
    // turss .. tyuss (GY-GK), gelss .. olcss (EB), rounded to whole numbers.
    std::array<int, core::kZovaSubjectCount> counts{};

    std::array<int, core::kZovaSubjectsPerPart> partCounts(core::ZovaPart part) const;
};

// Finds the exam's record in sabit (made current) and reads aoobp, dy and the twelve counts. A
// record whose dy or a question count is empty counts as no record of the exam (NotFound); an aoobp
// that is empty or not above 0 gives NoHighestScore.
ConstantsLookup lookUpZovaConstants(dao::Recordset& sabit, const QString& examNo, ZovaConstants& out);

// The booklet keys A to E of one part, 120 characters each (an empty key as 120 blanks).
using ZovaPartKeys = std::array<QString, 5>;

// Finds the exam's record in Cevap and reads the keys of `part`; false when the table is empty or
// has no record of the exam.
bool lookUpZovaKeys(dao::Recordset& cevap, const QString& examNo, core::ZovaPart part, ZovaPartKeys& out);

}  // namespace evaluation
