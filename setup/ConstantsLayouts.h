#pragma once
// The three exam-constants windows differ only in their boxes and a few rules; each window is one
// row of data here, read by the one ConstantsWindow.
#include "core/ExamContext.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace setup {

enum class BoxKind {
    ExamNumber,  // disabled; shows the exam number
    Date,        // a date; an empty field shows ""
    Text,        // a text; an empty field shows ""
    Number,      // a number; an empty field shows "0"
};

struct ConstantsBox {
    int index;              // txtFields(index)
    const char* field;      // the stored field (names match without regard to case)
    const char* label;      // the caption of lblLabels(index)
    BoxKind kind;
    int top;                // twips; label and box share the row
    int width;              // twips of the box
    int maxLength;          // characters the user can type
    const char* defaultText = nullptr;  // "&Varsayılan"; nullptr leaves the box alone
    int labelHeight = 255;  // twips
    int labelWidth = 1815;  // twips
};

// A hint label beside a box ("Tavsiye edilen: 84").
struct ConstantsHint {
    const char* text = nullptr;  // nullptr: no hint
    int left = 0;
    int top = 0;
    int width = 0;
};

struct ConstantsButton {
    int left, top, width, height;  // twips
};

struct ConstantsLayout {
    core::Mode mode;
    const char* objectName;  // frmSABITLER, frmSABIT2, frmSABITd
    int clientWidth, clientHeight;  // twips
    bool modeBackground;  // the mode's colour behind yellow labels, else the system's colours
    // Boxes in the order a save writes their fields.
    std::vector<ConstantsBox> boxes;
    std::vector<int> hiddenBoxes;  // shown never, but loaded, defaulted and saved like the others
    ConstantsHint hint;
    bool hintHidden = false;
    ConstantsButton save, exit;
    bool hasDefaults;
    ConstantsButton defaults{};
    // "Kay&det" is enabled only while these boxes add up to more than nothing and the date box holds
    // a date; empty: always enabled.
    std::vector<int> enablingCounts;
    // Empty number boxes are saved as 0 (the two ZOVA windows); otherwise an empty box leaves its
    // field as it was.
    bool emptyNumbersBecomeZero;
    // The box whose count is kept within 0 to 100 (course achievement's question count); -1: none.
    int boundedCountBox = -1;
    // A new record proposes the institution from the settings file (course achievement).
    bool proposesInstitution = false;
    int dateBox;
    int examNumberBox;
    int institutionBox;
    // Boxes that come after the buttons in the tab order (the others run from top to bottom first).
    std::vector<int> tabAfterButtons;
    // Sets the context values a save gives, from the boxes' texts by index.
    void (*setContext)(core::ExamContext&, const std::vector<QString>& textByIndex);
};

const ConstantsLayout& constantsLayout(core::Mode mode);

// The box of a layout with that index; nullptr when it has none.
const ConstantsBox* boxOf(const ConstantsLayout& layout, int index);

}  // namespace setup
