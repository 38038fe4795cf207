/*
 * Builds the predicate that picks out the candidates who missed a question, judging by the case of
 * one graded letter.
 */
#include "reports/MissedQuestionList.h"

#include "core/Answers.h"

namespace reports {

// Both parts have the same length, so the argument is not looked at.
int missedPartLength(MissedPart) { return core::answerKeyLength(core::Mode::Zova); }

RecordSelection missedQuestionSelection(MissedPart part, const QString& booklet, int question) {
    const QString answers = part == MissedPart::Sozel ? QStringLiteral("E_CEVSOS") : QStringLiteral("E_CEVFEN");
    // Captured by value, so the selection can be kept after the arguments are gone.
    return [answers, booklet, question](const report::Record& record) {
        if (record.value(QStringLiteral("E_Kit")).toString() != booklet)
            return false;
        const QString graded = record.value(answers).toString();
        if (question < 1 || question > graded.size())
            return true;
        const QChar c = graded.at(question - 1);
        // "B" is right and left out; "b", "*" and a blank are missed.
        return !(c.isLetter() && c.isUpper());
    };
}

}  // namespace reports
