/*
 * Chooses the texts shown when an exam's constants or keys cannot be used, and filters single
 * stored constants down to finite numbers that fit a whole number.
 */
#include "evaluation/StoredConstants.h"

#include <cmath>

#include "core/NumericValue.h"
#include "core/SharedValues.h"

namespace evaluation {

QString constantsMessage(ConstantsLookup lookup) {
    switch (lookup) {
    // Shares its text with the public function, so both ways of finding this fault read the same.
    case ConstantsLookup::NoHighestScore: return highestScoreMessage();
    case ConstantsLookup::Found: return {};
    case ConstantsLookup::NoRecords:
    case ConstantsLookup::NotFound:
    case ConstantsLookup::Unusable: break;
    }
    // An empty table is told without the full stop that a missing or unusable record gets.
    return QStringLiteral("Bu sınava ait sabit değerler girilmemiş") +
           (lookup == ConstantsLookup::NoRecords ? QString() : QStringLiteral(".")) + core::shared::LineBreak +
           QStringLiteral("Bilgileri girdikten sonra tekrar değerlendirin.");
}

QString highestScoreMessage() {
    return QStringLiteral("En Yüksek ASP değerini kontrol edin!") + core::shared::LineBreak +
           QStringLiteral("Değeri girdikten sonra tekrar değerlendirin.");
}

QString keysMissingMessage() { return QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."); }

// The rounding is tried only for its range check and its result dropped; callers round later. So
// 2.5 comes back as 2.5, while 3000000000 gives nothing because it does not fit 32 bits.
std::optional<double> storedWholeNumber(const db::StoredNumber& n) {
    if (!n.value.isValid() || n.value.isNull()) return std::nullopt;
    bool ok = false;
    const double value = n.value.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    try {
        (void)core::roundToInt32(value);
    } catch (const core::NumericOverflow&) {
        return std::nullopt;
    }
    return value;
}

}  // namespace evaluation
