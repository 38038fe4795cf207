#include "evaluation/StoredConstants.h"

#include <cmath>

#include "core/NumericValue.h"

namespace evaluation {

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
