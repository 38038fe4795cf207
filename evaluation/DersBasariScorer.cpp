#include "evaluation/DersBasariScorer.h"

#include <cmath>

#include "core/Answers.h"
#include "core/Modes.h"
#include "core/NumericValue.h"
#include "db/ExamRecords.h"

namespace evaluation {

namespace {

constexpr core::Mode kMode = core::Mode::DersBasari;

// A stored number as a double; false for Null, a text that is no number, or a value that is not
// finite.
bool numberOf(const db::StoredNumber& n, double& out) {
    if (!n.value.isValid() || n.value.isNull()) return false;
    bool ok = false;
    out = n.value.toDouble(&ok);
    return ok && std::isfinite(out);
}

}  // namespace

DersBasariConstantsLookup lookUpDersBasariConstants(dao::Recordset& sabit, const QString& examNo,
                                                    DersBasariConstants& out) {
    switch (db::lookUpExam(sabit, examNo)) {
    case db::ExamLookup::NoRecords: return DersBasariConstantsLookup::NoRecords;
    case db::ExamLookup::NotFound: return DersBasariConstantsLookup::NotFound;
    case db::ExamLookup::Found: break;
    }
    const db::ExamConstants c = db::readExamConstants(kMode, sabit);
    double dy = 0;
    double coefficient = 0;
    if (!numberOf(c.dy, dy) || !numberOf(c.coefficient, coefficient) || c.course.isEmpty())
        return DersBasariConstantsLookup::Unusable;
    try {
        out.dy = core::roundToInt16(dy);
    } catch (const core::NumericOverflow&) {
        return DersBasariConstantsLookup::Unusable;
    }
    out.coefficient = coefficient;
    out.course = c.course;
    return DersBasariConstantsLookup::Found;
}

bool lookUpDersBasariKeys(dao::Recordset& cevap, const QString& examNo, std::array<QString, 5>& out) {
    if (db::lookUpExam(cevap, examNo) != db::ExamLookup::Found) return false;
    const int length = core::modeFacts(kMode).keyLength;
    for (int b = 0; b < core::kBookletCount; ++b) {
        QString stored;
        dao::tolerate([&] { stored = db::readBookletKey(cevap, kMode, b).strings[0]; });
        out[static_cast<std::size_t>(b)] = core::AnswerKeyString(stored, length);
    }
    return true;
}

}  // namespace evaluation
