#pragma once
// An exam is identified by the text confirmed in the exam chooser, kept exactly as typed
// (blanks, leading zeros and trailing letters stay); only its numeric value is checked.
#include <QStringView>

namespace core {

constexpr int kHighestExamNumber = 9999;
// Every record of an exam keeps its number in a text field of this size (s_no / S_NO).
constexpr int kExamNumberLength = 4;

// Whether a confirmed text may name an exam: its numeric value lies from 0 to 9999. A text whose
// number is too large to hold cannot be worked out and is refused like one out of range; "12a",
// " 7", "abc" and the empty text (value 0) are accepted, "-1", "9999.5" and "10000" are not.
bool isExamNumberInRange(QStringView text);

}  // namespace core
