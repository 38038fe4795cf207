/*
 * Lets the user state which columns of a reader line hold each field, then transfers the file's
 * sheets by that layout. The constructor builds the controls and loads the saved layout; the first
 * show sets what depends on the mode and previews the file's first line. Each edit of a column box
 * then runs through Text2_Change, which cuts FirstLine anew into the preview boxes. The boxes and
 * the name option hold the layout themselves, and currentLayout collects it from them.
 * Command2_Click checks and saves it, runs the transfer and closes the window, with transferred_
 * telling the outcome.
 */
#include "evaluation/transferY.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "core/Modes.h"
#include "core/NumericValue.h"
#include "core/SharedValues.h"
#include "platform/forms/Twips.h"
#include "evaluation/EvaluationRun.h"
#include "evaluation/ReaderTransfer.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Pointer.h"

using namespace evaluation;

namespace {

// The caption label of each field k.
constexpr std::array<int, kReaderFieldCount> kCaptionLabel{3, 4, 7, 8, 9, 5, 6, 1};

const QString kUnitsRuler114 = QStringLiteral(
    "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234");
// The last digit of each number stands at its own column: the 1 at column 10, the 10 over columns
// 99 and 100. Character n of both rulers must stay above column n.
const QString kTensRuler114 = QStringLiteral(
    "         1         2         3         4         5         6         7         8         9        10        11");

constexpr int kPreviewWidth = 70;

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(forms::twipsRect(left, top, width, height)); }

// Where a text box starts drawing its text, from its own left edge: the column rulers over the
// answer previews are indented by as much, so each digit stands over its column.
int textOffsetOf(QLineEdit* box) {
    // Describes the box to the style much as a line edit does when it paints itself, frame
    // included, so that the style answers with the rectangle the text is really drawn in.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    constexpr int kLineEditInnerMargin = 2;  // the margin a line edit keeps inside its contents
    return std::max(0, contents.left() + box->textMargins().left() + kLineEditInnerMargin);
}

// The first line's bytes: up to the first line end, reading no more of a large file than needed.
QByteArray firstLineBytes(const QString& path) {
    // Whole chunks are kept, so the result can run on past the line end: with a line end at byte
    // 100 of a 10,000-byte file, 4096 bytes come back and the cut is left to firstPreviewLine.
    // Without a line end, reading stops once more than kMaxPreviewLineLength bytes are held. A
    // file that cannot be opened gives an empty result.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(4096);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (chunk.contains('\r') || chunk.contains('\n') || bytes.size() > kMaxPreviewLineLength) break;
    }
    return bytes;
}

}  // namespace

transferY::transferY(core::Mode mode, const QString& readerPath, dao::Database sheetsDatabase, QWidget* owner)
    : QDialog(owner), mode_(mode), readerPath_(readerPath), sheetsDatabase_(std::move(sheetsDatabase)) {
    setObjectName(QStringLiteral("transferY"));
    setWindowTitle(QStringLiteral("Değerlendirme"));
    setModal(true);
    // Must come before Form_Load, which checks an option and fills the boxes: their signals run
    // handlers that use controls from all over the window.
    buildControls();
    Form_Load();
}

transferY::~transferY() = default;

void transferY::buildControls() {
    setFixedSize(forms::twipsToPixels(12510), forms::twipsToPixels(9975));
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };

    Label1[0] = label(QStringLiteral("Label1_0"), QStringLiteral("Dosya Adı "));
    place(Label1[0], 240, 240, 1100, 285);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEnabled(false);
    place(Text1, 1380, 200, 10800, 315);

    Frame1 = new QGroupBox(QStringLiteral("Adı Soyadı"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 240, 660, 2700, 1080);
    const std::array<QString, 2> optionTexts{QStringLiteral("Bitişik"), QStringLiteral("Ayrı")};
    for (int i = 0; i < 2; ++i) {
        // Both buttons have Frame1 as parent, which makes them exclude each other; their places
        // are relative to it.
        Option1[i] = new QRadioButton(optionTexts[i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        place(Option1[i], 180, 300 + i * 360, 2300, 300);
        // The signal also fires for the button being switched off; testing the flag leaves one
        // call per switch.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
    }

    Command1 = new QPushButton(QStringLiteral("Ko&ntrol"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Form_Activate calls Command1_Click directly, so the button stays hidden. Without autoDefault
    // it does not compete with the visible buttons for Enter.
    Command1->setVisible(false);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    QFont preview(QStringLiteral("Courier New"));
    preview.setStyleHint(QFont::Monospace);
    preview.setPointSizeF(9.75);
    preview.setBold(true);
    const std::array<int, 3> previewTops{660, 900, 1140};  // tens, units, line
    // The label numbers do not follow the rows: the top row is Label2[2], and below it come 0 and
    // 1.
    const std::array<int, 3> previewIndex{2, 0, 1};
    for (int j = 0; j < 3; ++j) {
        QLabel* l = label(QStringLiteral("Label2_%1").arg(previewIndex[j]), QString());
        l->setFont(preview);
        place(l, 3240, previewTops[j], 8940, 240);
        Label2[previewIndex[j]] = l;
    }
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Set before the connection, because the new range moves the bar from its initial 0 to 1,
    // which would already call HScroll1_Change.
    HScroll1->setRange(1, 1);
    place(HScroll1, 3240, 1440, 8940, 255);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    Label4[0] = label(QStringLiteral("Label4_0"), QStringLiteral("Başlangıç"));
    Label4[1] = label(QStringLiteral("Label4_1"), QStringLiteral("Bitiş"));
    place(Label4[0], 1860, 1860, 900, 240);
    place(Label4[1], 2820, 1860, 900, 240);

    const std::array<QString, 10> captions{QString(),
                                           QStringLiteral("Telefon"),
                                           QString(),
                                           QStringLiteral("Ad Soyad"),
                                           QStringLiteral("Soyad"),
                                           QStringLiteral("Kitapçık Türü"),
                                           QStringLiteral("Bölümü"),
                                           QStringLiteral("TC Kimlik No"),
                                           QStringLiteral("G. Yetenek"),
                                           QStringLiteral("G. Kültür")};
    // Label1[0] exists already. Label1[2] stays null, so nothing may use it; kCaptionLabel does
    // not contain that number.
    for (int i = 1; i < 10; ++i) {
        if (i == 2) continue;  // no field uses this caption
        Label1[i] = label(QStringLiteral("Label1_%1").arg(i), captions[i]);
    }

    QPalette dark;
    dark.setColor(QPalette::Base, forms::colorFromBgr(0x800000));
    dark.setColor(QPalette::Text, Qt::white);
    QFont answers(QStringLiteral("Courier New"));
    answers.setStyleHint(QFont::Monospace);
    answers.setPointSizeF(8.25);

    // Row tops of the fields; fields 0 and 1, and 5 and 6, share a row.
    const std::array<int, kReaderFieldCount> rowTop{2160, 2160, 2640, 3120, 4440, 5760, 5760, 6240};
    for (int k = 0; k < kReaderFieldCount; ++k) {
        const bool right = k == SurnameField || k == DepartmentField;
        const int x = right ? 6300 : 240;
        const int top = rowTop[k];
        place(Label1[kCaptionLabel[k]], x, top + 30, 1560, 285);
        for (int j = 0; j < 2; ++j) {
            // Field k owns two boxes, the even one for its first column and the odd one for its
            // last: field 3 has boxes 6 and 7. Text2_Change and Command2_Click rely on this
            // numbering.
            const int box = 2 * k + j;
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Text2_%1").arg(box));
            // In the left half the boxes start at 240 + 1620 = 1860 and at 2820, exactly under the
            // two Label4 headings.
            place(e, x + (right ? 1200 : 1620) + j * 960, top, 900, 315);
            connect(e, &QLineEdit::textChanged, this, [this, box] { Text2_Change(box); });
            Text2[box] = e;
        }
        Label5[k] = label(QStringLiteral("Label5_%1").arg(k), QString());
        place(Label5[k], x + (right ? 3180 : 3600), top + 30, 500, 285);
        auto* p = new QLineEdit(this);
        p->setObjectName(QStringLiteral("Text3_%1").arg(k));
        p->setReadOnly(true);
        p->setPalette(dark);
        p->setFocusPolicy(Qt::NoFocus);
        Text3[k] = p;
        if (k == FirstAnswersField || k == SecondAnswersField) {
            p->setFont(answers);
            const int rulerTop = top + 360;
            const int tensIndex = k == FirstAnswersField ? 4 : 5;
            const int unitsIndex = k == FirstAnswersField ? 3 : 6;
            Label2[tensIndex] = label(QStringLiteral("Label2_%1").arg(tensIndex), kTensRuler114);
            Label2[unitsIndex] = label(QStringLiteral("Label2_%1").arg(unitsIndex), kUnitsRuler114);
            for (int idx : {tensIndex, unitsIndex}) Label2[idx]->setFont(answers);
            place(Label2[tensIndex], 240, rulerTop, 12000, 210);
            place(Label2[unitsIndex], 240, rulerTop + 210, 12000, 210);
            place(p, 240, rulerTop + 450, 12000, 315);
            // Has to follow the placing of the box, since the offset is worked out from its
            // current rectangle.
            const int indent = textOffsetOf(p);
            for (int idx : {tensIndex, unitsIndex}) Label2[idx]->setIndent(indent);
        } else {
            place(p, x + (right ? 3720 : 4140), top, right ? 2200 : 1800, 315);
        }
    }

    Command4 = new QPushButton(QStringLiteral("Kutuları &Boşalt"), this);
    Command3 = new QPushButton(QStringLiteral("Çı&kış"), this);
    Command2 = new QPushButton(QStringLiteral("&Değerlendir"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command4, 240, 8760, 2400, 495);
    place(Command3, 7200, 8760, 2400, 495);
    place(Command2, 9780, 8760, 2400, 495);
    // Enter presses the focused button; in a box it presses "&Değerlendir".
    for (QPushButton* b : {Command4, Command3, Command2}) b->setAutoDefault(true);
    Command2->setDefault(true);
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void transferY::Form_Load() {
    FirstLine.clear();
    const ReaderColumnLayout layout = readLayoutFile(layoutFileName(mode_));
    Option1[layout.separateNames ? 1 : 0]->setChecked(true);
    // The ascending order matters: a changed start box makes Text2_Change write a computed end
    // into the box after it, and the next step replaces that with the saved end.
    for (int box = 0; box < kColumnBoxCount; ++box) Text2[box]->setText(layout.boxes[box]);
    // The name-mode rule runs through the option's toggle; a joined layout toggles nothing when the
    // option was already set, so it is applied here as well.
    Option1_Click(layout.separateNames ? 1 : 0);
}

void transferY::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive more than one show event; the flag keeps a later one from reading the
    // file and reporting its errors again.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void transferY::Form_Activate() {
    const bool second = mode_ == core::Mode::Zova2;
    Label1[8]->setText(second ? QStringLiteral("G. Yetenek") : QStringLiteral("G. Yetenek & G. Kültür"));
    Label1[9]->setText(second ? QStringLiteral("G. Kültür") : QStringLiteral("Eğitim Bilimleri"));
    setFieldShown(DepartmentField, second);
    // These widths do not depend on the name option. setNameLengths supplies the two that do, and
    // showLengths has to wait for both.
    for (int k = NumberField; k < kReaderFieldCount; ++k)
        ExpectedLengths[k] = static_cast<std::int16_t>(expectedLength(mode_, k, false));
    setNameLengths(Option1[1]->isChecked());
    showLengths();
    Text1->setText(readerPath_);
    // Takes the path from Text1, so the box must be filled first.
    Command1_Click();
    forms::restoreDefaultPointer();
}

// Hiding changes the display only: the boxes keep their text, and currentLayout still passes it
// on.
void transferY::setFieldShown(int field, bool shown) {
    Label1[kCaptionLabel[field]]->setVisible(shown);
    Text2[2 * field]->setVisible(shown);
    Text2[2 * field + 1]->setVisible(shown);
    Label5[field]->setVisible(shown);
    Text3[field]->setVisible(shown);
}

void transferY::setNameLengths(bool separate) {
    ExpectedLengths[NameField] = static_cast<std::int16_t>(expectedLength(mode_, NameField, separate));
    ExpectedLengths[SurnameField] = static_cast<std::int16_t>(expectedLength(mode_, SurnameField, separate));
}

void transferY::showLengths() {
    for (int k = 0; k < kReaderFieldCount; ++k) Label5[k]->setText(QString::number(ExpectedLengths[k]));
}

void transferY::Command1_Click() {
    const QString path = Text1->text();
    if (path.isEmpty()) {
        forms::dialogs().message(this, QStringLiteral("Dosya adını giriniz"));
        ClearPreview();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        forms::dialogs().message(this, QStringLiteral("Dosya bulunamadı"));
        ClearPreview();
        return;
    }
    FirstLine = firstPreviewLine(firstLineBytes(path));
    // Command2_Click checks the columns against this length, so it is renewed together with the
    // line.
    FirstLineLength = static_cast<std::int16_t>(FirstLine.size());
    if (FirstLine.isEmpty()) {
        forms::dialogs().message(this, QStringLiteral("Dosya bilgi içermemektedir."));
        ClearPreview();
        return;
    }
    const ColumnRulers rulers = buildRulers(static_cast<int>(FirstLine.size()));
    UnitsRuler = rulers.units;
    TensRuler = rulers.tens;
    {
        // A new range can move the bar and so call HScroll1_Change. That is held back here, and
        // the preview is drawn once at the end, when the rulers and range are all set.
        const QSignalBlocker quiet(HScroll1);
        HScroll1->setRange(1, static_cast<int>(FirstLine.size()));
    }
    // A full step of ten leaves the units ruler looking the same, so only the tens and the text
    // appear to move.
    HScroll1->setSingleStep(10);
    HScroll1->setPageStep(10);
    // Called to refresh all field previews from the new line. As box 0 is a start box, this also
    // computes box 1 afresh.
    Text2_Change(0);
    ShowPreviewWindow(HScroll1->value());
}

void transferY::ShowPreviewWindow(int start) {
    const int length = static_cast<int>(FirstLine.size());
    if (start < 1 || start > length) {
        for (int i : {0, 1, 2}) Label2[i]->clear();
        return;
    }
    // Both ends of the window count. In a line of 100 characters, start 30 gives the full 70,
    // while start 95 gives 100 - 95 + 1 = 6, so the window never reaches past the line.
    const int width = length < start + kPreviewWidth ? length - start + 1 : kPreviewWidth;
    Label2[0]->setText(UnitsRuler.mid(start - 1, width));
    Label2[1]->setText(FirstLine.mid(start - 1, width));
    Label2[2]->setText(TensRuler.mid(start - 1, width));
}

void transferY::HScroll1_Change() { ShowPreviewWindow(HScroll1->value()); }

void transferY::ClearPreview() {
    for (int i : {0, 1, 2}) Label2[i]->clear();
    for (int k = 0; k < TelephoneField; ++k) Text3[k]->clear();
}

void transferY::Text2_Change(int index) {
    const ReaderColumnLayout layout = currentLayout();
    for (int k = 0; k < kReaderFieldCount; ++k) {
        Text3[k]->setText(cutColumns(FirstLine, layout.firstColumn(k), layout.lastColumn(k)).toString());
        // A preview too long for its box shows its beginning, not its end.
        Text3[k]->setCursorPosition(0);
    }
    // Only a start box goes on to set its end box. That change calls this method again with an odd
    // index, which refreshes the previews and ends there.
    if (index % 2 == 0 && index + 1 < kColumnBoxCount) {
        double start = 0;
        try {
            start = core::numericValue(Text2[index]->text());
        } catch (const core::NumericOverflow&) {
            start = 0;
        }
        // The last column is inclusive, hence the minus one: start 12 with a width of 11 gives 22.
        // A start too large to convert counts as 0 and gives 10.
        const double last = start + ExpectedLengths[index / 2] - 1;
        Text2[index + 1]->setText(QString::number(last, 'g', 15));
    }
}

// Ignores its argument and asks the button itself, so the call from a toggle and the direct one
// from Form_Load have the same effect.
void transferY::Option1_Click(int) {
    const bool separate = Option1[1]->isChecked();
    setFieldShown(SurnameField, separate);
    Label1[3]->setText(separate ? QStringLiteral("Ad") : QStringLiteral("Ad Soyad"));
    setNameLengths(separate);
    Label5[NameField]->setText(QString::number(ExpectedLengths[NameField]));
    Label5[SurnameField]->setText(QString::number(ExpectedLengths[SurnameField]));
}

void transferY::Command4_Click() {
    // Goes upward as Form_Load does: clearing a start box can fill the end box after it, which the
    // next step then empties. The telephone boxes keep their columns.
    for (int box = 0; box < 2 * TelephoneField; ++box) Text2[box]->clear();
}

void transferY::Command3_Click() {
    readerPath_.clear();
    transferred_ = false;
    done(QDialog::Rejected);
}

evaluation::ReaderColumnLayout transferY::currentLayout() const {
    ReaderColumnLayout layout;
    layout.separateNames = Option1[1]->isChecked();
    for (int box = 0; box < kColumnBoxCount; ++box) layout.boxes[box] = Text2[box]->text();
    return layout;
}

void transferY::Command2_Click() {
    const ReaderColumnLayout layout = currentLayout();
    // The result is the number of a box, or negative when the columns pass.
    const int failing = failingColumnBox(layout, mode_, FirstLineLength);
    if (failing >= 0) {
        // Halving the box number gives the field: box 7 belongs to field 3, whose caption is
        // Label1[8]. Reading the label makes the message use the wording now on screen, which
        // changes with the mode and the name option.
        const QString caption = Label1[kCaptionLabel[failing / 2]]->text();
        forms::dialogs().message(this, columnCheckMessage(layout, failing, FirstLineLength, caption));
        return;
    }
    // Saved ahead of the transfer, so the layout is kept even if the transfer fails.
    writeLayoutFile(layoutFileName(mode_), layout);
    SheetDb = sheetsDatabase_;
    // The evaluation emptied the table before it showed this window. The transfer empties it once
    // more, inside the transaction that fills it, so nothing but this file's sheets can stand
    // there; a transfer that fails leaves the table as the evaluation left it, empty.
    dao::tolerate([&] { SheetRs = SheetDb.openTable(core::readSheetTableName(mode_)); });
    // The reader file is read as it stands; it is never written back.
    TransferReaderRecords();
    SheetRs.close();
    // The database is the caller's: only this window's hold on it goes.
    SheetDb = dao::Database();
    // The window closes after a failed transfer too. The user has seen the message by then, and
    // Rejected tells the caller.
    done(transferred_ ? QDialog::Accepted : QDialog::Rejected);
}

// The outcome is reset first and transferred_ set last, so leaving early, by return or by
// exception, leaves false and an empty list behind.
void transferY::TransferReaderRecords() {
    transferred_ = false;
    sheets_.clear();
    try {
        TransferResult result = TransferReaderFile(SheetDb, SheetRs, Text1->text(), currentLayout(), mode_, observer_);
        if (result.outcome == TransferOutcome::CannotOpen) {
            forms::dialogs().message(this, QStringLiteral("Dosya Hatası   !!!"));
            forms::restoreDefaultPointer();
            return;
        }
        sheets_ = std::move(result.sheets);
        transferred_ = true;
    } catch (const dao::Error& e) {
        // Nothing of the file reached the table; the run must not go on as if it had.
        forms::restoreDefaultPointer();
        forms::dialogs().message(this, failureMessage(QStringLiteral("Okunan kağıtlar aktarılamadı."), e));
    }
}

// Esc leaves the window as "Çı&kış" does, once the key is let go: closing on the press would hand
// the release to the main window, whose key filter ends the program on Esc. A release without a
// press here (the Esc that closed a message box of this window) does nothing.
void transferY::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escapePressed_ = true;
        // Handed on to QDialog, Esc would reject the window on the press, and readerPath_ would
        // not be emptied.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void transferY::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // A held key can send releases marked as auto-repeat; without this test the window could
        // close while the key is still down.
        if (escapePressed_ && !event->isAutoRepeat()) {
            escapePressed_ = false;
            Command3_Click();
        }
        return;
    }
    QDialog::keyReleaseEvent(event);
}
