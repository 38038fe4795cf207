/*
 * Turns a part, a booklet and a question number into the shared values that describe a
 * missed-question list. showFor presets the two pick lists and shows the panel; Command35_Click
 * checks the number, sets the title, selection and flag, and only then calls the function given to
 * setListShower. Those values are shared by the whole program and outlast the panel, so an input
 * that is turned down must leave them untouched.
 */
#include "reports/MissedQuestionPanel.h"

#include "core/NumericValue.h"
#include "platform/forms/Twips.h"
#include "reports/ReportChoices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace reports {

namespace {

constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kYellow = 0x00FFFF;

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(forms::twipsRect(left, top, 1335, 255));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, forms::colorFromBgr(kYellow));
    l->setPalette(pal);
    return l;
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& entries, int left, int top) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(entries);
    box->setEditable(false);
    box->setGeometry(forms::twipsRect(left, top, 1335, 315));
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(forms::twipsRect(left, top, 1335, 495));
    return b;
}

// The question number as "Liste" reads it: the whole part of the text's numeric value, 0 for a
// text that holds none.
int questionNumber(const QString& text) {
    // The range is checked before the cast, since converting a non-finite or too large double to
    // int is undefined. A value of 12.7 gives 12; 0.5 and 1000 both give 0, which the caller turns
    // down.
    try {
        const double v = core::numericValue(text);
        return std::isfinite(v) && v >= 1 && v < 1000 ? static_cast<int>(std::floor(v)) : 0;
    } catch (const core::NumericOverflow&) {
        return 0;
    }
}

}  // namespace

MissedQuestionPanel::MissedQuestionPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Belli Bir Soruyu Yapamayan Öğrenciler"), parent) {
    setObjectName(QStringLiteral("Frame12"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::colorFromBgr(kGrey));
    pal.setColor(QPalette::WindowText, forms::colorFromBgr(kYellow));
    setPalette(pal);
    resize(forms::twipsToPixels(4575), forms::twipsToPixels(2535));

    label(this, "Label1_25", QStringLiteral("Ders Seçin"), 120, 480);
    // Command35_Click compares the current text with these very captions, so a changed caption
    // must be changed there too.
    Combo8 = pickList(this, "Combo8", {QStringLiteral("Sözel"), QStringLiteral("Sayısal")}, 1560, 480);
    label(this, "Label1_24", QStringLiteral("Kitapçık"), 120, 840);
    Combo9 = pickList(this, "Combo9", {"A", "B", "C", "D", "E"}, 1560, 840);
    label(this, "Label1_26", QStringLiteral("Soru No"), 120, 1200);
    Text1_10 = new QLineEdit(this);
    Text1_10->setObjectName(QStringLiteral("Text1_10"));
    // Three characters are enough for any number that questionNumber accepts, which stops below
    // 1000.
    Text1_10->setMaxLength(3);
    Text1_10->setGeometry(forms::twipsRect(1560, 1200, 615, 315));

    Command35 = button(this, "Command35", QStringLiteral("Liste"), 120, 1800);
    Command36 = button(this, "Command36", QStringLiteral("Kapat"), 3000, 1800);
    connect(Command35, &QPushButton::clicked, this, [this] { Command35_Click(); });
    connect(Command36, &QPushButton::clicked, this, [this] { Command36_Click(); });
    hide();
}

bool MissedQuestionPanel::showFor(core::Mode mode) {
    // Returns before anything is touched, so a panel that is already open stays open with its
    // entries.
    if (mode != core::Mode::Zova)
        return false;
    move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    setPickText(Combo8, QStringLiteral("Sözel"));
    setPickText(Combo9, QStringLiteral("A"));
    show();
    raise();
    return true;
}

void MissedQuestionPanel::Command35_Click() {
    const QString part = Combo8->currentText();
    // Every text but "Sayısal" counts as the first part for the range check; whether a selection
    // is built is decided separately below.
    const MissedPart which = part == QStringLiteral("Sayısal") ? MissedPart::Sayisal : MissedPart::Sozel;
    const int n = questionNumber(Text1_10->text());
    // Leaves before any shared value changes, so the title, selection and flag of the last list
    // stay valid.
    if (n < 1 || n > missedPartLength(which))
        return;
    // Takes the number as typed, not as read: "Sözel" and "012" give "Sözel   012", although the
    // selection uses 12.
    MissedListTitle = part + QStringLiteral("   ") + Text1_10->text();
    // A part that is neither (no entry picked) keeps the selection that was set before.
    if (part == QStringLiteral("Sözel") || part == QStringLiteral("Sayısal"))
        ReportSelectionFormula = missedQuestionSelection(which, Combo9->currentText(), n);
    MissedListFlag = 1;
    // Called last, so that a shower which reads the title or the flag finds the new ones.
    if (showList_)
        showList_(ReportSelectionFormula);
}

// Just hides: the shared values of the last list remain set.
void MissedQuestionPanel::Command36_Click() { hide(); }

}  // namespace reports
