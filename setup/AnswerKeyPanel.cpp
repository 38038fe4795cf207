#include "setup/AnswerKeyPanel.h"

#include "core/AnswerKeyBoxes.h"
#include "core/Modes.h"
#include "platform/forms/Twips.h"
#include "db/ExamRecords.h"
#include "platform/forms/Dialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cstdint>

namespace setup {

namespace {

// Where one key box stands and what is drawn beside it; which key string and which part of it the
// box holds, and its row label, are core::answerKeyBoxes, in the same order.
struct BoxDesign {
    int top;               // twips
    const char* tens;      // the ruler's tens line; the units line follows from the half's width
    int labelLeft, labelTop;  // of the row label, where the box has one
};

constexpr char kTens60[] = "         1         2         3         4         5         6";
constexpr char kTens40[] = "         1         2         3         4";
constexpr char kTens50[] = "         1         2         3         4         5";

}  // namespace

struct AnswerKeyPanel::Design {
    const char* frame;
    const char* selector;
    const char* saveButton;
    const char* exitButton;
    int boxWidth;
    std::uint32_t labelBgr;
    std::vector<BoxDesign> boxes;
};

namespace {

const AnswerKeyPanel::Design& designOf(core::Mode mode) {
    using D = AnswerKeyPanel::Design;
    static const D zova{"Frame1", "Combo1", "Command1", "Command2", 7335, 0xFFFF,
                        {
                            {720, kTens60, 120, 720},
                            {1800, kTens60, 120, 1680},
                            {2880, kTens60, 120, 2880},
                            {3840, "6        7         8         9        10        11        12", 0, 0},
                        }};
    static const D zova2{"Frame7", "Combo3", "Command15", "Command16", 4935, 0xFFFF,
                         {
                             {720, kTens40, 120, 720},
                             {1800, "4        5         6         7", 0, 0},
                             {2880, kTens40, 120, 2880},
                             {3840, "4        5         6         7", 0, 0},
                         }};
    static const D dersBasari{"Frame8", "Combo5", "Command18", "Command19", 6150, 0x000000,
                              {
                                  {720, kTens50, 240, 840},
                                  {1560, "5        6         7         8         9         10", 0, 0},
                              }};
    switch (mode) {
    case core::Mode::Zova: return zova;
    case core::Mode::Zova2: return zova2;
    case core::Mode::DersBasari: break;
    }
    return dersBasari;
}

// The legend of the letters that mark a question with more than one correct choice or none.
struct LegendRow {
    const char* letter;
    const char* meaning;
};
constexpr LegendRow kLegend[] = {
    {"boşluk", "Soru İptal"},        {"F", "Hem A hem B doğru"}, {"G", "Hem A hem C doğru"},
    {"H", "Hem A hem D doğru"},      {"I", "Hem A hem E doğru"}, {"J", "Hem B hem C doğru"},
    {"K", "Hem B hem D doğru"},      {"L", "Hem B hem E doğru"}, {"M", "Hem C hem D doğru"},
    {"N", "Hem C hem E doğru"},      {"O", "Hem D hem E doğru"}, {"X", "Bütün şıklar doğru"},
};

const QString kWarning = QStringLiteral("KİTAPÇIK TÜRÜNÜ DEĞİŞTİRMEDEN ÖNCE KAYDET TUŞUNA BASMAYI UNUTMAYIN.");
const QString kNotSaved = QStringLiteral("Cevap anahtarı kaydedilemedi. Yazdıklarınız kutularda duruyor.");
const QString kNoRecord = QStringLiteral("Bu sınavın cevap anahtarı kaydı oluşturulamadı.");

constexpr int kPanelWidth = 11055;
constexpr int kPanelHeight = 6015;
constexpr int kBoxHeight = 360;
constexpr std::uint32_t kButtonBgr = 0x808080;

QFont arial(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Boxes and rulers share this font, so column k of a ruler stands over character k of its box.
QFont fixedPitch() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

void setColor(QWidget* w, QPalette::ColorRole role, std::uint32_t bgr) {
    QPalette pal = w->palette();
    pal.setColor(role, forms::colorFromBgr(bgr));
    w->setPalette(pal);
}

// How far right of its own edge a line edit draws its first character.
int textLeftOf(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    // The line edit keeps a fixed margin of two pixels inside its contents.
    return contents.x() + box->textMargins().left() + 2;
}

// The units line of a ruler: 1 to 9 and 0, again and again, one digit per column.
QString unitsLine(int width) {
    QString line;
    for (int i = 1; i <= width; ++i)
        line += QChar(u'0' + i % 10);
    return line;
}

// A key box takes a pasted key whole. A key copied from elsewhere is one box's half, often with the
// line end it was copied with; pasted into a box that still holds an earlier key, the length limit
// would keep only the part that fits beside it, so the questions would be shifted or missing. A
// paste as long as the box replaces the box's text; a shorter one is inserted as usual.
class KeyBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void pasteKey(QClipboard::Mode source = QClipboard::Clipboard) {
        if (isReadOnly())
            return;
        QString text = QGuiApplication::clipboard()->text(source);
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        if (text.isEmpty() && !hasSelectedText())
            return;
        if (text.size() >= maxLength())
            selectAll();
        insert(text);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            pasteKey();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        // The standard menu names its paste item by the line edit's own translation, followed by
        // the shortcut after a tab.
        const QString paste = QLineEdit::tr("&Paste");
        for (QAction* action : menu->actions()) {
            if (action->text() == paste || action->text().startsWith(paste + u'\t')) {
                action->disconnect(this);
                connect(action, &QAction::triggered, this, [this] { pasteKey(); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            pasteKey(QClipboard::Selection);
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
};

}  // namespace

AnswerKeyPanel::AnswerKeyPanel(core::Mode mode, const core::ExamContext& context, AnswerKeySources sources,
                               QWidget* parent)
    : QFrame(parent), mode_(mode), context_(context), design_(designOf(mode)), sources_(std::move(sources)) {
    const core::ModeFacts& facts = core::modeFacts(mode);
    setObjectName(QLatin1String(design_.frame));
    setAutoFillBackground(true);
    setColor(this, QPalette::Window, facts.colorBgr);
    resize(forms::twipsToPixels(kPanelWidth), forms::twipsToPixels(kPanelHeight));

    auto label = [this](const QString& text, QRect rect, const QFont& font, const QString& name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(font);
        l->setGeometry(rect);
        setColor(l, QPalette::WindowText, design_.labelBgr);
        return l;
    };

    const QFont fixed = fixedPitch();
    const std::vector<core::AnswerKeyBox>& keyBoxes = core::answerKeyBoxes(mode);
    for (std::size_t i = 0; i < keyBoxes.size(); ++i) {
        const core::AnswerKeyBox& k = keyBoxes[i];
        const BoxDesign& b = design_.boxes[i];
        const int width = k.width;
        auto* box = new KeyBox(this);
        box->setObjectName(k.objectName);
        box->setFont(fixed);
        box->setMaxLength(width);
        box->setGeometry(forms::twipsRect(1200, b.top, design_.boxWidth, kBoxHeight));
        boxes_.push_back(box);

        // The rulers start where the box draws its first character, not at the box's edge.
        const int left = box->x() + textLeftOf(box);
        const int rulerWidth = box->width() - textLeftOf(box);
        const QString suffix = QString::number(k.index);
        label(QString::fromLatin1(b.tens),
              QRect(left, forms::twipsToPixels(b.top - 480), rulerWidth, forms::twipsToPixels(180) + 1), fixed,
              QStringLiteral("rulerTens_") + suffix);
        label(unitsLine(width), QRect(left, forms::twipsToPixels(b.top - 300), rulerWidth, forms::twipsToPixels(285)),
              fixed, QStringLiteral("rulerUnits_") + suffix);
        if (k.ownLabel) {
            QLabel* row = label(k.caption, forms::twipsRect(b.labelLeft, b.labelTop, 1065, 495),
                                arial(8.25), QStringLiteral("rowLabel_") + suffix);
            row->setWordWrap(true);
            row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    // Rulers stand close above their boxes; the boxes are drawn over them.
    for (QLineEdit* box : boxes_)
        box->raise();

    label(QStringLiteral("Kitapçık Türü"), forms::twipsRect(120, 4560, 1215, 315), arial(8.25),
          QStringLiteral("bookletLabel"));
    selector_ = new QComboBox(this);
    selector_->setObjectName(QLatin1String(design_.selector));
    selector_->setEditable(false);
    selector_->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E")});
    selector_->setGeometry(forms::twipsRect(1440, 4560, 2535, 315));
    selector_->setFont(arial(8.25));
    setColor(selector_, QPalette::Button, 0xFFFFFF);
    setColor(selector_, QPalette::Base, 0xFFFFFF);
    // A new booklet replaces the boxes' text unsaved: the warning below says so. The wheel turning
    // over the list would do that in passing, so only the mouse's pick and the keys choose.
    connect(selector_, &QComboBox::currentIndexChanged, this, [this] { loadBooklet(); });
    selector_->installEventFilter(this);

    QLabel* warning = label(kWarning, forms::twipsRect(240, 5040, 6375, 615), arial(12, /*bold=*/true),
                            QStringLiteral("warningLabel"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);

    auto button = [this](const QString& caption, const char* name, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(forms::twipsRect(left, 5160, 1095, 495));
        b->setFont(arial(8.25));
        b->setAutoDefault(false);
        setColor(b, QPalette::Button, kButtonBgr);
        return b;
    };
    connect(button(QStringLiteral("Kay&det"), design_.saveButton, 6600), &QPushButton::clicked, this,
            [this] { save(); });
    connect(button(QStringLiteral("Çı&kış"), design_.exitButton, 7800), &QPushButton::clicked, this,
            [this] { exit(); });

    label(QStringLiteral("Hatalı Sorular için"), forms::twipsRect(8640, 240, 2295, 255), arial(8.25),
          QStringLiteral("legendHeading"));
    int top = 720;
    int row = 0;
    for (const LegendRow& r : kLegend) {
        label(QString::fromUtf8(r.letter), forms::twipsRect(8640, top, 615, 255), arial(8.25),
              QStringLiteral("legendLetter_%1").arg(row));
        label(QString::fromUtf8(r.meaning), forms::twipsRect(9480, top, 1575, 255), arial(8.25),
              QStringLiteral("legendMeaning_%1").arg(row));
        top += 360;
        ++row;
    }
    hide();
}

bool AnswerKeyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == selector_ && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

int AnswerKeyPanel::booklet() const {
    const int index = selector_->currentIndex();
    return index >= 0 && index < core::kBookletCount ? index : -1;
}

bool AnswerKeyPanel::open() {
    dao::Recordset* keys = sources_.keys ? sources_.keys() : nullptr;
    const QString examNo = context_.examNo(mode_);
    // A panel without its record could save nothing; better not to show it at all.
    if (!keys || !dao::tolerate([&] { db::findOrAddExamRecord(*keys, examNo); })) {
        forms::dialogs().message(parentWidget(), kNoRecord, forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
        return false;
    }
    show();
    raise();
    {
        const QSignalBlocker blocker(selector_);
        selector_->setCurrentIndex(0);
    }
    loadBooklet();
    return true;
}

void AnswerKeyPanel::loadBooklet() {
    const int b = booklet();
    dao::Recordset* keys = sources_.keys ? sources_.keys() : nullptr;
    if (b < 0 || !db::findExamRecord(keys, context_.examNo(mode_)))
        return;
    db::BookletKey key;
    if (!dao::tolerate([&] { key = db::readBookletKey(*keys, mode_, b); }))
        return;
    const std::vector<core::AnswerKeyBox>& keyBoxes = core::answerKeyBoxes(mode_);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const core::AnswerKeyBox& k = keyBoxes[i];
        boxes_[i]->setText(key.strings[static_cast<std::size_t>(k.keyString)].mid(k.firstPosition, k.width));
    }
}

void AnswerKeyPanel::save() {
    const int b = booklet();
    if (b < 0)
        return;
    const core::ModeFacts& facts = core::modeFacts(mode_);
    std::array<std::array<QString, 2>, 2> halves;
    const std::vector<core::AnswerKeyBox>& keyBoxes = core::answerKeyBoxes(mode_);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const core::AnswerKeyBox& k = keyBoxes[i];
        halves[static_cast<std::size_t>(k.keyString)][static_cast<std::size_t>(k.half)] =
            boxes_[i]->text().leftJustified(k.width, u' ', true);
    }
    db::BookletKey key;
    for (int s = 0; s < facts.keyStrings; ++s)
        key.strings[static_cast<std::size_t>(s)] =
            halves[static_cast<std::size_t>(s)][0] + halves[static_cast<std::size_t>(s)][1];

    dao::Recordset* keys = sources_.keys ? sources_.keys() : nullptr;
    dao::Database* database = keys && sources_.keysDatabase ? sources_.keysDatabase() : nullptr;
    // The working copy stands or falls with the key record: a key the evaluation will not see must
    // not be printed on the report cards either, nor the other way round.
    if (!database || !dao::tolerate([&] {
            db::saveBookletKey(*database, *keys, mode_, context_.examNo(mode_), b, key, false);
        }))
        forms::dialogs().message(parentWidget(), kNotSaved, forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
}

void AnswerKeyPanel::exit() {
    hide();
    if (releaseLock_)
        releaseLock_();
}

}  // namespace setup
