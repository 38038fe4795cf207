/*
 * Runs one exam-constants window from its layout: it creates the boxes, fills them from the exam's
 * record, and on saving checks them, writes them back and passes their texts to the context. The
 * database and the recordset stay open from construction until the window ends. The recordset's
 * current record is shared state: both reading and storing work on it, so an exam lookup has to
 * come directly before either. However the window is left, finish() closes the data once.
 */
#include "setup/ConstantsWindow.h"

#include "core/CodePage.h"
#include "core/Modes.h"
#include "core/NumericValue.h"
#include "db/ExamRecords.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace setup {
namespace {

QFont labelFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    return f;
}

// A linear search is enough here, since the layouts' index lists hold a few entries at most.
bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The text a loaded field shows: its value when that gives at least one character, else the
// empty value of its kind ("0" for a number).
QString shownText(const dao::Recordset& rs, const ConstantsBox& box) {
    // The value starts out invalid, so a field that gives nothing is treated like an empty one. A
    // null count then shows "0", while a null date or text shows an empty box.
    QVariant value;
    dao::tolerate([&] { value = rs.value(QString::fromLatin1(box.field)); });
    // The exam number is taken directly from the value and returns early, so it never goes through
    // the date or text conversion below.
    if (box.kind == BoxKind::ExamNumber)
        return value.isValid() ? value.toString() : QString();
    QString text;
    if (value.isValid() && !value.isNull()) {
        if (box.kind == BoxKind::Date)
            text = core::dateText(value);
        else
            dao::tolerate([&] { text = rs.text(QString::fromLatin1(box.field)); });
    }
    if (!text.isEmpty())
        return text;
    return box.kind == BoxKind::Number ? QStringLiteral("0") : QString();
}

const QString kNoRecord = QStringLiteral("Bu sınavın sabit bilgiler kaydı oluşturulamadı.");
const QString kRecordMissing = QStringLiteral("Bu sınavın sabit bilgiler kaydı bulunamadı.");
// The closing line break lets the caller append the cause, which then appears on a line of its
// own.
const QString kNotSaved = QStringLiteral("Sabit bilgiler kaydedilemedi; yazdıklarınız pencerede duruyor.\r");

QString quoted(const char* label) { return QStringLiteral("\"") + QString::fromUtf8(label) + QStringLiteral("\""); }

}  // namespace

// build() has to run before Form_Load(), because loading reaches the boxes through at(), which
// throws for an index that was not created.
ConstantsWindow::ConstantsWindow(core::ExamContext& context, Options options, QWidget* parent)
    : QDialog(parent), layout_(constantsLayout(options.mode)), context_(context), options_(std::move(options)) {
    build();
    Form_Load();
}

// Covers a window destroyed without having been closed through done(). The data is still released,
// but onClosed is not called.
ConstantsWindow::~ConstantsWindow() { finish(false); }

// Creates the widgets without setting any box text. The boxes are connected to updateSaveEnabled()
// before the save button exists, so a setText() inside the loop would run that slot too early,
// with boxes and button still to be created.
void ConstantsWindow::build() {
    setObjectName(QString::fromLatin1(layout_.objectName));
    setWindowTitle(QStringLiteral("Sabitlerin Girilmesi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(forms::twipsToPixels(layout_.clientWidth), forms::twipsToPixels(layout_.clientHeight));
    if (layout_.modeBackground) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, forms::modeColor(layout_.mode));
        setPalette(p);
    }

    // One filter serves all boxes and belongs to the window. Codes below 32 pass unchanged so that
    // control keys such as backspace (8) keep working; other codes are put in upper case in the
    // Turkish code page, so 97 (a) becomes 65 (A).
    auto* upperCase = new forms::KeyFilter(
        [](int code) { return code < 32 ? code : static_cast<int>(core::upperCaseCp1254(static_cast<std::uint8_t>(code))); },
        this);
    for (const ConstantsBox& b : layout_.boxes) {
        const bool hidden = contains(layout_.hiddenBoxes, b.index);
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        label->setObjectName(QStringLiteral("lblLabels_%1").arg(b.index));
        label->setGeometry(forms::twipsRect(120, b.top, b.labelWidth, b.labelHeight));
        label->setFont(labelFont());
        // Only labels taller than the usual 255 twips wrap. With the present layouts that is the
        // wrongs-per-right caption at 495.
        label->setWordWrap(b.labelHeight > 255);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (layout_.modeBackground) {
            QPalette p = label->palette();
            // The colour is in blue-green-red order, so 0x0000FFFF has no blue and full green and
            // red, which gives yellow.
            p.setColor(QPalette::WindowText, forms::colorFromBgr(0x0000FFFF));
            label->setPalette(p);
        }
        label->setVisible(!hidden);

        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtFields_%1").arg(b.index));
        box->setGeometry(forms::twipsRect(2040, b.top, b.width, 285));
        box->setMaxLength(b.maxLength);
        box->setEnabled(b.kind != BoxKind::ExamNumber);
        box->setVisible(!hidden);
        upperCase->watch(box);
        boxes_[b.index] = box;
        // textChanged also fires for setText(), unlike textEdited. Loading a record and filling in
        // the defaults therefore update the save button without a call of their own.
        connect(box, &QLineEdit::textChanged, this, &ConstantsWindow::updateSaveEnabled);
    }
    if (layout_.hint.text) {
        auto* hint = new QLabel(QString::fromUtf8(layout_.hint.text), this);
        hint->setObjectName(QStringLiteral("lblHint"));
        hint->setGeometry(forms::twipsRect(layout_.hint.left, layout_.hint.top, layout_.hint.width, 255));
        hint->setFont(labelFont());
        QPalette p = hint->palette();
        p.setColor(QPalette::WindowText, forms::colorFromBgr(0x00FFFFFF));
        hint->setPalette(p);
        hint->setVisible(!layout_.hintHidden);
    }

    auto button = [&](const char* name, const QString& caption, const ConstantsButton& at) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(forms::twipsRect(at.left, at.top, at.width, at.height));
        b->setFont(labelFont());
        return b;
    };
    save_ = button("Command1", QStringLiteral("Kay&det"), layout_.save);
    save_->setDefault(true);
    // With enabling counts the button starts disabled, and the text changes made while loading
    // switch it on. Without them nothing would ever enable it later, so it must start enabled.
    save_->setEnabled(layout_.enablingCounts.empty());
    exit_ = button("Command2", QStringLiteral("Çı&kış"), layout_.exit);
    connect(save_, &QPushButton::clicked, this, &ConstantsWindow::Command1_Click);
    connect(exit_, &QPushButton::clicked, this, &ConstantsWindow::Command2_Click);
    if (layout_.hasDefaults) {
        defaults_ = button("Command3", QStringLiteral("&Varsayılan"), layout_.defaults);
        connect(defaults_, &QPushButton::clicked, this, &ConstantsWindow::Command3_Click);
    }

    // Tab order: the boxes from top to bottom (the exam number is passed over), the buttons, then the
    // boxes that follow them.
    std::vector<const ConstantsBox*> rows;
    for (const ConstantsBox& b : layout_.boxes)
        if (b.kind != BoxKind::ExamNumber && !contains(layout_.tabAfterButtons, b.index))
            rows.push_back(&b);
    // Sorting by top separates the tab order from the layout's list order, which belongs to
    // saving. Boxes on equal tops would keep their listed order.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->top < b->top; });
    std::vector<QWidget*> order;
    for (const ConstantsBox* b : rows)
        order.push_back(boxes_.at(b->index));
    order.push_back(save_);
    order.push_back(exit_);
    if (defaults_)
        order.push_back(defaults_);
    for (int index : layout_.tabAfterButtons)
        order.push_back(boxes_.at(index));
    // Each call links one pair, so the pairs have to be set from first to last to form a single
    // chain.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    boxes_.at(layout_.dateBox)->setFocus();

    forms::centreOnScreen(this);
}

// Gives nullptr for an index the layout lacks, whereas the window's own code uses at() with
// indexes taken from the layout.
QLineEdit* ConstantsWindow::box(int index) const {
    auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second;
}

// Opens the mode's database and table for the life of the window. If the recordset does not open,
// loadRecord() reports it and the window still appears.
void ConstantsWindow::Form_Load() {
    const core::ModeFacts& facts = core::modeFacts(layout_.mode);
    dao::tolerate([&] {
        db_ = dao::Database::open(QString::fromLatin1(facts.databaseFile));
        rs_ = db_.openTable(QString::fromLatin1(facts.constantsTable));
    });
    loadRecord();
}

// The record is loaded once, when the window opens: coming back to the window from the main
// window keeps what was typed.
void ConstantsWindow::loadRecord() {
    const QString examNo = context_.examNo(layout_.mode);
    bool found = false;
    // found stays false for a closed table as well as for a missing record. Both continue to the
    // adding step below, which produces the message.
    dao::tolerate([&] { found = rs_.isOpen() && db::lookUpExam(rs_, examNo) == db::ExamLookup::Found; });
    if (found) {
        // shownText() reads the current record, so nothing may move the recordset between the
        // lookup and this loop.
        for (const ConstantsBox& b : layout_.boxes)
            boxes_.at(b.index)->setText(shownText(rs_, b));
        return;
    }
    // The record stays even when the window is left without saving: the chooser lists it.
    // Without it nothing typed here could be stored: better to say so now than at "Kaydet".
    QString failure;
    try {
        if (rs_.isOpen())
            db::findOrAddExamRecord(rs_, examNo);
        else
            failure = kNoRecord;
    } catch (const dao::Error& e) {
        failure = forms::withEngineText(kNoRecord, e.what());
    }
    if (!failure.isEmpty())
        forms::dialogs().message(this, failure, forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
    // Also done after a failure, so the window always names its exam. The other boxes stay blank
    // rather than showing "0", and in the ZOVA windows saving remains disabled until a count and a
    // date are entered.
    boxes_.at(layout_.examNumberBox)->setText(examNo);
    if (layout_.proposesInstitution)
        boxes_.at(layout_.institutionBox)->setText(options_.institutionProposal);
}

// Runs on every text change. A single count of 30 with a valid date enables saving; counts that
// are all 0, or a missing date, disable it. A negative sum enables it too, and checkBoxes() then
// refuses the negative entry.
void ConstantsWindow::updateSaveEnabled() {
    if (layout_.enablingCounts.empty())
        return;
    double sum = 0;
    for (int index : layout_.enablingCounts) {
        try {
            sum += core::numericValue(boxes_.at(index)->text());
        } catch (const core::NumericOverflow&) {
            sum = 1;  // far from nothing
        }
    }
    const bool dated = dao::isDateText(boxes_.at(layout_.dateBox)->text());
    save_->setEnabled(sum != 0 && dated);
}

// Changes the boxes and not the record. The exam number, date and institution have no default and
// keep their text, so saving still needs a date.
void ConstantsWindow::Command3_Click() {
    for (const ConstantsBox& b : layout_.boxes)
        if (b.defaultText)
            boxes_.at(b.index)->setText(QString::fromLatin1(b.defaultText));
}

// Stops at the first unacceptable box, reports it, and selects its text for retyping. Blank boxes
// pass. store() relies on this check, since it uses the parsed number of the bounded box without
// testing it again.
bool ConstantsWindow::checkBoxes() {
    for (const ConstantsBox& b : layout_.boxes) {
        QLineEdit* box = boxes_.at(b.index);
        const QString text = box->text();
        QString problem;
        if (b.kind == BoxKind::Number && !text.trimmed().isEmpty()) {
            const std::optional<double> value = dao::numberFromText(text);
            if (!value)
                problem = quoted(b.label) + QStringLiteral(" kutusuna bir sayı yazınız.");
            else if (*value < 0 && b.index != layout_.boundedCountBox)
                problem = quoted(b.label) + QStringLiteral(" kutusuna eksi olmayan bir sayı yazınız.");
        } else if (b.kind == BoxKind::Date && !text.trimmed().isEmpty() && !dao::isDateText(text)) {
            problem = quoted(b.label) + QStringLiteral(" kutusuna geçerli bir tarih yazınız (gün.ay.yıl).");
        }
        if (problem.isEmpty())
            continue;
        forms::dialogs().message(this, problem + QStringLiteral("\rBilgiler kaydedilmedi."), forms::MsgButtons::Ok,
                                 forms::MsgIcon::Exclamation);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

// Writes the boxes to the current record as one edit. It requires that the exam's record has just
// been looked up and that checkBoxes() has passed. On an engine error it returns false with the
// engine's text in failure.
bool ConstantsWindow::store(QString& failure) {
    try {
        rs_.edit();
        for (const ConstantsBox& b : layout_.boxes) {
            const QString field = QString::fromLatin1(b.field);
            const QString text = boxes_.at(b.index)->text();
            if (b.kind == BoxKind::Number || b.kind == BoxKind::Date) {
                // An empty box leaves its field as it was (the two ZOVA windows have made it "0").
                if (text.trimmed().isEmpty())
                    continue;
                if (b.index == layout_.boundedCountBox) {
                    // Only this box is written as a number cut to its limits: 100 stays 100 and
                    // 250 becomes 100. The other boxes hand over their text as typed.
                    rs_.setValue(field, std::clamp(*dao::numberFromText(text), 0.0, 100.0));
                    continue;
                }
            }
            // Text boxes get here even when empty, so clearing the institution clears the stored
            // field, unlike a blank number or date.
            rs_.setValue(field, text);
        }
        rs_.update();
        return true;
    } catch (const dao::Error& e) {
        // Ends the edit that was begun, so the recordset is not left in edit mode for the next
        // attempt. A failure of the cancel itself must not hide the first error.
        dao::tolerate([&] { rs_.cancelUpdate(); });
        failure = QString::fromStdString(e.what());
        return false;
    }
}

void ConstantsWindow::Command1_Click() {
    if (!save_->isEnabled())
        return;
    // Has to come before the check and the write, because store() skips blank numbers and would
    // leave the old count in the record.
    if (layout_.emptyNumbersBecomeZero) {
        for (const ConstantsBox& b : layout_.boxes)
            if (b.kind == BoxKind::Number && boxes_.at(b.index)->text().isEmpty())
                boxes_.at(b.index)->setText(QStringLiteral("0"));
    }
    if (!checkBoxes())
        return;
    // The exam's record may be gone (deleted while the window was open, or never added): then there
    // is nothing to store the boxes in, and the window stays with what was typed.
    QString failure;
    try {
        // The lookup is repeated at every save, both to notice a vanished record and to make the
        // exam's record current again for store().
        if (!rs_.isOpen() || db::lookUpExam(rs_, context_.examNo(layout_.mode)) != db::ExamLookup::Found)
            failure = kRecordMissing;
    } catch (const dao::Error& e) {
        failure = forms::withEngineText(kRecordMissing, e.what());
    }
    // store() runs only when the lookup left no failure, and it fills in failure itself when it
    // returns false. The message can therefore always show the cause.
    if (!failure.isEmpty() || !store(failure)) {
        forms::dialogs().message(this, kNotSaved + failure, forms::MsgButtons::Ok, forms::MsgIcon::Critical);
        return;
    }
    // Indexes run from 0 to 16, hence 17 entries. Indexes without a box keep an empty text.
    std::vector<QString> texts(17);
    for (const auto& [index, box] : boxes_)
        texts[static_cast<std::size_t>(index)] = box->text();
    // The context changes only after the record has been written, so a failed save leaves the rest
    // of the program on the old values.
    layout_.setContext(context_, texts);
    accept();
}

// Discards what was typed. A record added when the window opened is kept.
void ConstantsWindow::Command2_Click() { reject(); }

// Saving, leaving and the title bar's close button all end here. The deferred deletion means the
// window must be created with new, and callers must not use their pointer once control is back in
// the event loop.
void ConstantsWindow::done(int result) {
    QDialog::done(result);
    finish(true);
    deleteLater();
}

// The flag is set first, so the destructor's later call does nothing, even if onClosed leads to
// the window being destroyed. The recordset is closed before its database, and onClosed comes
// last, when both have been dealt with.
void ConstantsWindow::finish(bool notify) {
    if (finished_)
        return;
    finished_ = true;
    dao::tolerate([&] { rs_.close(); });
    dao::tolerate([&] { db_.close(); });
    if (notify && options_.onClosed)
        options_.onClosed();
}

}  // namespace setup
