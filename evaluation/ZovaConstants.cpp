#include "evaluation/ZovaConstants.h"

#include <cmath>
#include <optional>

#include "core/Modes.h"
#include "core/NumericValue.h"
#include "db/ExamRecords.h"
#include "evaluation/StoredConstants.h"

namespace evaluation {

namespace {

using core::ZovaPart;

constexpr int kPositions = core::kZovaPositions;

}  // namespace

// ---- Constants and keys -------------------------------------------------------------------------

std::array<int, core::kZovaSubjectsPerPart> ZovaConstants::partCounts(ZovaPart part) const {
    std::array<int, core::kZovaSubjectsPerPart> out{};
    const int first = core::firstZovaSubject(part);
    for (int s = 0; s < core::kZovaSubjectsPerPart; ++s)
        out[static_cast<std::size_t>(s)] = counts[static_cast<std::size_t>(first + s)];
    return out;
}

ConstantsLookup lookUpZovaConstants(dao::Recordset& sabit, const QString& examNo, ZovaConstants& out) {
    switch (db::lookUpExam(sabit, examNo)) {
    case db::ExamLookup::NoRecords: return ConstantsLookup::NoRecords;
    case db::ExamLookup::NotFound: return ConstantsLookup::NotFound;
    case db::ExamLookup::Found: break;
    }
    const db::ExamConstants c = db::readExamConstants(core::Mode::Zova, sabit);
    // An empty highest score counts as one not above 0: the final scores need it above the mean.
    const QVariant& highest = c.highestScore.value;
    bool ok = false;
    const double maxAsp = highest.isValid() && !highest.isNull() ? highest.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(maxAsp) || maxAsp <= 0) return ConstantsLookup::NoHighestScore;
    out.highestWeightedScore = maxAsp;

    // A record whose dy or a question count was never entered is not an exam's constants yet.
    const std::optional<double> dy = storedWholeNumber(c.dy);
    if (!dy || c.questionCounts.size() != out.counts.size()) return ConstantsLookup::NotFound;
    try {
        out.dy = core::roundToInt16(*dy);
    } catch (const core::NumericOverflow&) {
        return ConstantsLookup::NotFound;
    }
    for (std::size_t i = 0; i < out.counts.size(); ++i) {
        const std::optional<double> count = storedWholeNumber(c.questionCounts[i]);
        if (!count) return ConstantsLookup::NotFound;
        out.counts[i] = core::roundToInt32(*count);
    }
    return ConstantsLookup::Found;
}

bool lookUpZovaKeys(dao::Recordset& cevap, const QString& examNo, ZovaPart part, ZovaPartKeys& out) {
    if (db::lookUpExam(cevap, examNo) != db::ExamLookup::Found) return false;
    const std::size_t string = part == ZovaPart::EgitimBilimleri ? 1 : 0;
    for (int b = 0; b < core::kBookletCount; ++b) {
        QString stored;
        dao::tolerate([&] { stored = db::readBookletKey(cevap, core::Mode::Zova, b).strings[string]; });
        out[static_cast<std::size_t>(b)] = core::AnswerKeyString(stored, kPositions);
    }
    return true;
}

}  // namespace evaluation
