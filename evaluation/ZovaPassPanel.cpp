#include "evaluation/ZovaPassPanel.h"

#include <QButtonGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "platform/forms/Twips.h"
#include "core/ZovaScores.h"
#include "platform/forms/Dialogs.h"

namespace evaluation {

namespace {

constexpr int kPanelWidthTwips = 7455;
constexpr int kPanelHeightTwips = 3375;
constexpr int kOptionLeftTwips = 120;
constexpr int kButtonWidthTwips = 1215;
constexpr int kButtonHeightTwips = 495;
constexpr int kButtonTopTwips = 2640;

struct OptionPlace {
    const char* caption;
    int top;
    int height;
};

// The caption of option 1 has two blanks before its last word, as it has always been shown.
constexpr std::array<OptionPlace, 4> kOptions{{
    {"İlk kez Eğitim Bilimleri'ni değerlendiriyorum", 360, 375},
    {"İlk kez Genel Yetenek ve Genel Kültür'ü  değerlendiriyorum", 840, 375},
    {"Eğitim Bilimleri'ni değerlendirdim, şimdi Genel Yetenek ve Genel Kültür'ü değerlendiriyorum", 1320, 555},
    {"Genel Yetenek ve Genel Kültür'ü değerlendirdim, şimdi Eğitim Bilimleri'ni değerlendiriyorum", 1920, 555},
}};

}  // namespace

ZovaPassPanel::ZovaPassPanel(QWidget* parent) : QGroupBox(QStringLiteral("Değerlendirme"), parent) {
    setObjectName(QStringLiteral("Frame6"));
    setAutoFillBackground(true);
    resize(forms::twipsToPixels(kPanelWidthTwips), forms::twipsToPixels(kPanelHeightTwips));
    const QColor back = forms::modeColor(core::Mode::Zova);
    // The caption in yellow: styles draw a group box title in the Text role, some in WindowText.
    QPalette pal = palette();
    const QColor captionColor = forms::colorFromBgr(0x0000FFFF);
    pal.setColor(QPalette::WindowText, captionColor);
    pal.setColor(QPalette::Text, captionColor);
    pal.setColor(QPalette::Window, back);
    setPalette(pal);

    options_ = new QButtonGroup(this);
    // The longer captions take two lines; a radio button draws its text on one, so each caption is
    // a wrapping label beside its button that chooses the button when clicked.
    const int indicatorWidth = 300;
    const int captionWidth = kPanelWidthTwips - 2 * kOptionLeftTwips - indicatorWidth;
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        const QString caption = QString::fromUtf8(kOptions[i].caption);
        QRadioButton* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option->setAccessibleName(caption);
        option->setGeometry(forms::twipsRect(kOptionLeftTwips, kOptions[i].top, indicatorWidth, kOptions[i].height));
        QLabel* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Option1_%1_Caption").arg(i));
        label->setWordWrap(true);
        label->setGeometry(forms::twipsRect(kOptionLeftTwips + indicatorWidth, kOptions[i].top, captionWidth,
                                           kOptions[i].height));
        QPalette labelPal = label->palette();
        labelPal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(labelPal);
        label->installEventFilter(this);
        captions_[i] = label;
        options_->addButton(option, static_cast<int>(i));
        Option1[i] = option;
    }

    Command12 = new QPushButton(QStringLiteral("Tamam"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setGeometry(
        forms::twipsRect(kOptionLeftTwips, kButtonTopTwips, kButtonWidthTwips, kButtonHeightTwips));
    Command11 = new QPushButton(QStringLiteral("İptal"), this);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command11->setGeometry(forms::twipsRect(kPanelWidthTwips - kOptionLeftTwips - kButtonWidthTwips, kButtonTopTwips,
                                           kButtonWidthTwips, kButtonHeightTwips));
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });

    // "İptal" is the cancel button: Esc anywhere in the main window presses it while the panel is
    // shown and takes clicks.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled()) Command11->click();
    });
}

bool ZovaPassPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < captions_.size(); ++i)
            if (watched == captions_[i] && isEnabled()) {
                Option1[i]->click();
                Option1[i]->setFocus();
                return true;
            }
    }
    return QGroupBox::eventFilter(watched, event);
}

void ZovaPassPanel::clearOptions() {
    // A group of exclusive buttons keeps one set; only a non-exclusive one lets every one go.
    options_->setExclusive(false);
    for (QRadioButton* option : Option1) option->setChecked(false);
    options_->setExclusive(true);
}

void ZovaPassPanel::setRunning(bool running) {
    running_ = running;
    setEnabled(!running);
}

void ZovaPassPanel::Command12_Click() {
    if (running_) return;
    ZovaPass = core::kNoZovaPass;
    for (std::size_t i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked()) ZovaPass = static_cast<int>(i);
    if (ZovaPass == core::kNoZovaPass) {
        forms::dialogs().message(this, QStringLiteral("Lütfen seçeneklerden birini seçiniz"));
        return;
    }
    emit passChosen(ZovaPass);
}

void ZovaPassPanel::Command11_Click() {
    if (running_) return;
    emit cancelled();
}

}  // namespace evaluation
