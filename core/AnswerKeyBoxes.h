#pragma once
// The key boxes of a mode's answer-key panel as a person putting a key in from elsewhere needs to
// find them: which key string and which part of it each box holds, and the label of its row. The
// panel places the boxes by this list; the generator of trial files names its key lines after it.
#include <QString>

#include <vector>

#include "core/Modes.h"

namespace core {

struct AnswerKeyBox {
    int index;           // txtFields(index)
    QString objectName;  // txtFields_n
    QString caption;     // the label of its row: its own, or the one of the box above it
    bool ownLabel;       // the row label stands beside this box
    int keyString;       // 0 sozel_x, 1 sayisal_x
    int half;            // 0 the first positions of the string, 1 the rest
    int firstPosition;   // where its text begins in the key string, from 0
    int width;           // its maximum length
    int firstQuestion;   // the number its ruler starts with
};

// The mode's boxes in the panel's order, from top to bottom.
const std::vector<AnswerKeyBox>& answerKeyBoxes(Mode mode);

}  // namespace core
