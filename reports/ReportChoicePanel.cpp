/*
 * Lays out a mode's report-choice panel from a static design table and carries out its button
 * clicks. The constructor takes the sort list in as a child and connects each button according to
 * its action. A report click stores the picked order through applySortChoice, settles on the plain
 * or the grouped report and hands it to the opener; a close click runs the lock release and hides
 * the panel. Both callbacks are optional and read at click time, so they can be set after the
 * panel is built.
 */
#include "reports/ReportChoicePanel.h"

#include "core/Modes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Pointer.h"
#include "platform/forms/Twips.h"
#include "reports/PanelButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <exception>
#include <optional>
#include <vector>

namespace reports {

enum class Action { OpenReport, Close, Nothing };

// The tables below fill this with designated initializers, which must name the fields in the order
// declared here. A field left out keeps its default, so a button is visible, in Arial and without
// an action unless its entry says otherwise.
struct ReportChoicePanel::ButtonDesign {
    const char* name;
    QString caption;
    int rect[4];  // left, top, width, height in twips
    Action action = Action::Nothing;
    Report report = Report::PreKarne;
    // The course-achievement lists open this variant when the order is grouped.
    std::optional<Report> groupedReport = std::nullopt;
    bool visible = true;
    bool hourglass = true;
    bool arial = true;  // else the main window's default font
};

namespace {

// The fields before buttons are filled by position, so inserting or reordering one shifts the
// values in the three tables below.
struct PanelDesign {
    const char* name;
    std::uint32_t backBgr;
    int width, height;
    const char* labelName;
    std::uint32_t labelBgr;
    int labelRect[4];
    int comboRect[4];
    bool arialTexts;  // the label and the sort list
    std::vector<ReportChoicePanel::ButtonDesign> buttons;
};

using B = ReportChoicePanel::ButtonDesign;

// The captions are the panels' own, the three blanks after "ve" included.
const PanelDesign& designOf(core::Mode mode) {
    // Buttons are 1335 twips wide on a step of 1440 (240, 1680, 3120, 4560, 6000); the last ends
    // at 7335, inside the panel's width of 7575.
    static const PanelDesign zova{
        "Frame3", core::modeFacts(core::Mode::Zova).colorBgr, 7575, 2655, "Label1_0", 0xFFFF, {600, 240, 1935, 255}, {2640, 240, 2655, 330},
        true,
        {
            B{.name = "Command4", .caption = QStringLiteral("Kar&ne"), .rect = {240, 720, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreKarne},
            B{.name = "Command3", .caption = QStringLiteral("&Liste"), .rect = {1680, 720, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreListe1},
            B{.name = "Command13", .caption = QStringLiteral("G &Yetenek ve   G Kültür Listesi"),
              .rect = {3120, 720, 1335, 735}, .action = Action::OpenReport, .report = Report::PreGYGKListe,
              .hourglass = false},
            B{.name = "Command10", .caption = QStringLiteral("Eğitim &Bilimleri Listesi"), .rect = {4560, 720, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreEBListe, .hourglass = false},
            B{.name = "Command5", .caption = QStringLiteral("&Kapat"), .rect = {6000, 720, 1335, 735},
              .action = Action::Close},
            B{.name = "Command14", .caption = QStringLiteral("İ&sim ve Telefon Listesi"), .rect = {1680, 1680, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreIsimListe},
        }};
    // Same geometry as the table above. The two subject-list buttons keep their places but are
    // hidden and open nothing; Command17 sits in the second row under Command27.
    static const PanelDesign zova2{
        "Frame10", core::modeFacts(core::Mode::Zova2).colorBgr, 7575, 2655, "Label1_8", 0xFFFF, {600, 240, 1935, 255}, {2640, 240, 2655, 330},
        true,
        {
            B{.name = "Command26", .caption = QStringLiteral("Kar&ne"), .rect = {240, 720, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreKarne2},
            B{.name = "Command27", .caption = QStringLiteral("&Liste"), .rect = {1680, 720, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreListeOO},
            B{.name = "Command29", .caption = QStringLiteral("G &Yetenek ve   G Kültür Listesi"),
              .rect = {3120, 720, 1335, 735}, .visible = false},
            B{.name = "Command21", .caption = QStringLiteral("Eğitim &Bilimleri Listesi"), .rect = {4560, 720, 1335, 735},
              .visible = false},
            B{.name = "Command25", .caption = QStringLiteral("&Kapat"), .rect = {6000, 720, 1335, 735},
              .action = Action::Close},
            B{.name = "Command17", .caption = QStringLiteral("Liste &Telefon"), .rect = {1680, 1680, 1335, 735},
              .action = Action::OpenReport, .report = Report::PreListeOOTel},
        }};
    // A wider grid: 1455 twips per button from 240, 2160 and 4080, ending at 5535 inside 6015.
    // groupedReport appears in this table only, in line with applySortChoice, which writes
    // listByGroup for this mode alone.
    static const PanelDesign dersBasari{
        "Frame9", core::modeFacts(core::Mode::DersBasari).colorBgr, 6015, 2895, "Label1_14", 0x0, {120, 360, 2535, 255}, {2880, 360, 2655, 315},
        false,
        {
            B{.name = "Command22", .caption = QStringLiteral("&Liste"), .rect = {240, 960, 1455, 615},
              .action = Action::OpenReport, .report = Report::PreListeD, .groupedReport = Report::PreListeD1,
              .arial = false},
            B{.name = "Command37", .caption = QStringLiteral("Sadece &Numara Olan Liste"), .rect = {2160, 960, 1455, 615},
              .action = Action::OpenReport, .report = Report::PreListeDNo, .groupedReport = Report::PreListeD1No,
              .arial = false},
            B{.name = "Command20", .caption = QStringLiteral("&Kapat"), .rect = {4080, 960, 1455, 615},
              .action = Action::Close},
            B{.name = "Command28", .caption = QStringLiteral("Liste &Dosya"), .rect = {240, 1800, 1455, 615},
              .arial = false},
            B{.name = "Command23", .caption = QStringLiteral("&Matbu Karne"), .rect = {4080, 1800, 1455, 615},
              .visible = false, .arial = false},
        }};
    switch (mode) {
    case core::Mode::Zova: return zova;
    case core::Mode::Zova2: return zova2;
    case core::Mode::DersBasari: break;
    }
    return dersBasari;
}

// Arial 8.25 pt; the Turkish character set of the old fonts is what Unicode text carries anyway.
QFont panelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace

ReportChoicePanel::ReportChoicePanel(core::Mode mode, QComboBox* sortList, SortTarget target, QWidget* parent)
    : QFrame(parent), mode_(mode), sortList_(sortList), target_(target) {
    const PanelDesign& design = designOf(mode);
    setObjectName(QLatin1String(design.name));
    // A child widget does not fill its background by itself; without this the design's colour
    // would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::colorFromBgr(design.backBgr));
    setPalette(pal);
    resize(forms::twipsToPixels(design.width), forms::twipsToPixels(design.height));

    auto* label = new QLabel(QStringLiteral("Sıralama Şeklini Seçin :"), this);
    label->setObjectName(QLatin1String(design.labelName));
    label->setGeometry(forms::twipsRect(design.labelRect[0], design.labelRect[1], design.labelRect[2],
                                       design.labelRect[3]));
    QPalette labelPal = label->palette();
    labelPal.setColor(QPalette::WindowText, forms::colorFromBgr(design.labelBgr));
    label->setPalette(labelPal);
    if (design.arialTexts)
        label->setFont(panelFont());

    if (sortList_) {
        // The panel becomes the list's Qt parent and so deletes it at its own end. setParent also
        // hides a widget, hence the show() below; the list appears on screen only once the panel
        // itself is shown.
        sortList_->setParent(this);
        sortList_->setGeometry(forms::twipsRect(design.comboRect[0], design.comboRect[1], design.comboRect[2],
                                               design.comboRect[3]));
        if (design.arialTexts)
            sortList_->setFont(panelFont());
        sortList_->show();
    }

    for (const ButtonDesign& b : design.buttons) {
        auto* button = new PanelButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(forms::twipsRect(b.rect[0], b.rect[1], b.rect[2], b.rect[3]));
        if (b.arial)
            button->setFont(panelFont());
        // An explicit hide survives the panel's later show(), so these buttons stay out of sight.
        button->setVisible(b.visible);
        switch (b.action) {
        case Action::OpenReport:
            // b is captured by reference, which holds only because design refers to a static
            // table; with a local copy of the design the handler would be left with a dangling
            // reference.
            connect(button, &QPushButton::clicked, this, [this, &b] { reportClicked(b); });
            break;
        case Action::Close:
            connect(button, &QPushButton::clicked, this, [this] { closeClicked(); });
            break;
        case Action::Nothing:
            break;
        }
    }
    // Hidden explicitly, so that showing the parent window does not bring the panel up with it.
    hide();
}

void ReportChoicePanel::reportClicked(const ButtonDesign& button) {
    // Each call pushes a cursor on Qt's stack. When a viewer opens, taking it back is left to the
    // viewer; the two fallbacks below restore the pointer where there is no opener or it throws.
    if (button.hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a sort list the text is empty, which matches no entry, so the index stays as it was.
    // The call must come before the next line, which reads the listByGroup just set.
    applySortChoice(mode_, sortList_ ? sortList_->currentText() : QString(), target_);
    // With "Grup No" picked, Command22 opens PreListeD1; with "Puan" it opens PreListeD. A button
    // without groupedReport ignores listByGroup, so a value left by the course-achievement panel
    // does not affect the other modes.
    const Report report = button.groupedReport && target_.listByGroup != 0 ? *button.groupedReport : button.report;
    // A viewer tells what fails in its loading itself; what still escapes it is told here. Either
    // way the panel and the lock stay as they are.
    try {
        if (openReport_)
            openReport_(report);
        else
            forms::restoreDefaultPointer();
    } catch (const std::exception& e) {
        // Restored before the message, so the box does not come up under the hourglass.
        forms::restoreDefaultPointer();
        forms::dialogs().message(this, forms::withEngineText(QStringLiteral("Rapor açılamadı."), e.what()),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
    }
}

void ReportChoicePanel::closeClicked() {
    // The lock is released while the panel is still showing; with no release set, the panel just
    // hides.
    if (releaseLock_)
        releaseLock_();
    hide();
}

}  // namespace reports
