/*
 * Shows the sheets of a check screen's table one at a time, in boxes laid out from a per-mode
 * design, and lets the user move, search, edit, add and delete them. loadReaderFile fills the
 * table from the reader file and opens the records; the actions then work on the current record,
 * ShowReadSheetRecord copies it into the boxes, and writeBackReaderFile puts the table back into
 * the file. SheetAddMode decides whether save adds or edits, and setImageState shows the buttons
 * that fit the step. tails_ must follow added and deleted records, or a line could get another's
 * trailing bytes.
 */
#include "checking/ReadSheetScreen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include "core/SharedValues.h"
#include "checking/ReadSheetFile.h"
#include "checking/RowPicker.h"
#include "checking/SheetAsKey.h"
#include "core/FixedColumns.h"
#include "core/Modes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

namespace checking {

namespace {

// Where a box's text lives in the read sheet: a whole field, or one half of an answer string.
struct BoxDesign {
    // Names the widget and is what the design's other members refer to; it is not the position in
    // the boxes vector. In the first mode index 4 stands at position 2.
    int index;            // in the box array
    const char* label;    // nullptr: none (the second row of an answer string)
    int maxLength;
    const char* field;
    // With maxLength this cuts the box's part out of the field: offset 60 and length 60 show
    // characters 60 to 119, the second half of a 120-character answer string.
    int offset;           // first character of the field the box shows (0-based)
    // Answer boxes: the test and the number of their first question, and their two ruler lines.
    const char* test = nullptr;
    // The question of the box's first character: 61 in a second row makes its tenth character
    // question 70, which is where the tens ruler prints its 7. A non-null test is also what marks
    // a box as an answer box in build, save and storeAsKey.
    int firstQuestion = 1;
    const char* tens = nullptr;
    const char* tensName = nullptr;
    const char* unitsName = nullptr;
};

constexpr char kUnits60[] = "123456789012345678901234567890123456789012345678901234567890";
constexpr char kUnits50[] = "12345678901234567890123456789012345678901234567890";

}  // namespace

struct ReadSheetScreen::Design {
    const char* boxPrefix;    // objectName of a box: prefix and index
    const char* dataControl;  // objectName of the data control
    // Kept in order from top to bottom. build creates the widgets in this order, boxes_ shares its
    // positions, the tab order follows it, and save joins boxes of the same field in it, so the
    // two halves of an answer string must stand here by ascending offset.
    std::vector<BoxDesign> boxes;
    int nameBox;
    int numberBox;    // searched by "Ara" beside it; -1: the screen has no such search
    const char* numberField;
    int bookletBox;
    std::vector<int> requiredBoxes;  // "Kaydet" refuses a sheet while one of these is empty
    int answerWidth;                 // "Kaydet" fills the answer boxes up to this with blanks
    const char* emptyBookletBecomes; // nullptr: an empty booklet box stays empty
    // The display step shows every image even when there is no current sheet to show.
    bool showsImagesWithoutSheet;
    std::vector<int> images;  // the image buttons the screen has
};

namespace {

// The designs are static, so the reference a screen keeps stays valid for its whole life. A mode
// other than DersBasari gets the first design.
const ReadSheetScreen::Design& designOf(core::Mode mode) {
    static const ReadSheetScreen::Design zova{
        "txtFi_",
        "Data1",
        {
            {0, "Soyadı Adı", 20, "E_Adi", 0},
            {1, "TC Kimlik No", 11, "E_GrNO", 0},
            {4, "Genel Yetenek", 60, "E_CevSos", 0, "Genel Yetenek", 1,
             "         1         2         3         4         5         6", "Label16", "Label14"},
            {5, "Genel Kültür", 60, "E_CevSos", 60, "Genel Kültür", 1,
             "         1         2         3         4         5         6", "Label19", "Label18"},
            {6, "Eğitim Bilimleri", 60, "E_CevFen", 0, "Eğitim Bilimleri", 1,
             "         1         2         3         4         5         6", "Label17", "Label15"},
            {7, nullptr, 60, "E_CevFen", 60, "Eğitim Bilimleri", 61,
             "6        7         8         9        10        11        12", "Label20", "Label21"},
            {2, "Kitapçık Türü", 1, "E_Kit", 0},
        },
        0,
        -1,
        nullptr,
        2,
        {0, 1},
        60,
        "A",
        true,
        {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12},
    };
    // Here box 3, the booklet, is required, so an empty one is refused, where the first mode fills
    // in A. The 100 answers of the one test are two rows of 50 from the same field, the second
    // starting at question 51.
    static const ReadSheetScreen::Design dersBasari{
        "txtFields_",
        "datPrimaryRS",
        {
            {0, "Soyadı Adı", 20, "E_Adi", 0},
            {1, "Grup No", 3, "E_GrNO", 0},
            {2, "Öğrenci No", 5, "E_DERNO", 0},
            {3, "Kitapçık Türü", 1, "E_Kt", 0},
            {4, "Test", 50, "E_CevSos", 0, "Test", 1, "         1         2         3         4         5", "Label16",
             "Label14"},
            {5, nullptr, 50, "E_CevSos", 50, "Test", 51, "5        6         7         8         9         10",
             "Label17", "Label15"},
        },
        0,
        2,
        "E_DERNO",
        3,
        {0, 1, 2, 3},
        50,
        nullptr,
        false,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    };
    return mode == core::Mode::DersBasari ? dersBasari : zova;
}

struct ImageDesign {
    int number;
    const char* caption;
    QStyle::StandardPixmap icon;
};

// Looked up by number, not by position. Two entries read Ara: 12 searches by name, 6 by number.
const ImageDesign kImages[] = {
    {1, "Çıkış", QStyle::SP_DialogCloseButton},     {2, "İlk Kayıt", QStyle::SP_MediaSkipBackward},
    {3, "Önceki", QStyle::SP_MediaSeekBackward},    {4, "Sonraki", QStyle::SP_MediaSeekForward},
    {5, "Son Kayıt", QStyle::SP_MediaSkipForward},  {6, "Ara", QStyle::SP_FileDialogContentsView},
    {7, "Yeni Kayıt", QStyle::SP_FileIcon},          {8, "Kaydet", QStyle::SP_DialogSaveButton},
    {9, "Temizle", QStyle::SP_DialogResetButton},    {10, "Sil", QStyle::SP_TrashIcon},
    {11, "Tablo", QStyle::SP_FileDialogDetailedView}, {12, "Ara", QStyle::SP_FileDialogContentsView},
};

const ImageDesign& imageDesign(int number) {
    for (const ImageDesign& d : kImages)
        if (d.number == number)
            return d;
    return kImages[0];
}

// The rulers line up with the answers only while each character is equally wide, so the boxes and
// rulers share this font, and the style hint asks for another typewriter face where Courier New is
// absent.
QFont answerFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(8.25);
    return font;
}

// How far into a line edit its first character stands.
int textOffset(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.left() + box->textMargins().left() + 2;  // 2: the line edit's own margin
}

constexpr int kLabelLeft = 120;   // twips
constexpr int kBoxLeft = 1900;
constexpr int kBoxHeight = 285;
constexpr int kImageSize = 480;

}  // namespace

using forms::twipsToPixels;

ReadSheetScreen::ReadSheetScreen(core::Mode mode, const core::ExamContext& context, CheckServices services,
                                 QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      mode_(mode),
      context_(context),
      design_(designOf(mode)),
      services_(std::move(services)),
      records_(QStringLiteral("select * from [YUGECICI]"), this) {
    records_.setObjectName(QLatin1String(design_.dataControl));
    // The control is given its database here but is not refreshed: loadReaderFile opens it once
    // the table is filled, and save opens it when it finds it closed. loadReaderFile also takes
    // the database name from it for its own connection.
    records_.DatabaseName = QLatin1String(core::modeFacts(mode).databaseFile);
    build();
}

ReadSheetScreen::~ReadSheetScreen() = default;

void ReadSheetScreen::build() {
    const QColor back = forms::modeColor(mode_);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, forms::colorFromBgr(0x0000FFFF));  // yellow labels
    setPalette(pal);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);

    const QFont mono = answerFont();
    const QFontMetrics fm(mono);
    // y, like the other layout counters, runs in twips, while geometry is set in pixels; right is
    // in pixels and keeps the right edge of the widest answer box.
    int y = 420;
    int right = 0;
    for (const BoxDesign& b : design_.boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(design_.boxPrefix) + QString::number(b.index));
        box->setMaxLength(b.maxLength);
        const bool answers = b.test != nullptr;
        if (answers) {
            box->setFont(mono);
            const int offset = textOffset(box);
            const int width = fm.horizontalAdvance(QString(b.maxLength, u'0')) + 2 * offset + 4;
            const int left = twipsToPixels(kBoxLeft);
            for (int line = 0; line < 2; ++line) {
                auto* ruler = new QLabel(this);
                ruler->setObjectName(QLatin1String(line == 0 ? b.tensName : b.unitsName));
                ruler->setFont(mono);
                ruler->setText(line == 0 ? QString::fromUtf8(b.tens)
                                         : QString::fromLatin1(b.maxLength == 60 ? kUnits60 : kUnits50));
                // Moved right by the text offset so that ruler digit n stands over answer n.
                ruler->setGeometry(left + offset, twipsToPixels(y) + line * fm.height(), width, fm.height());
            }
            // The font height is in pixels and y in twips, at 15 to a pixel: two ruler lines of 14
            // pixels take 2 * 14 * 15 + 30 = 450 twips before the box.
            y += 2 * fm.height() * 15 + 30;
            box->setGeometry(left, twipsToPixels(y), width, twipsToPixels(kBoxHeight));
            right = std::max(right, left + width);
        } else {
            const int chars = std::max(b.maxLength, 3);
            box->setGeometry(twipsToPixels(kBoxLeft), twipsToPixels(y),
                             box->fontMetrics().horizontalAdvance(QString(chars, u'W')) + 12, twipsToPixels(kBoxHeight));
        }
        if (b.label) {
            auto* label = new QLabel(QString::fromUtf8(b.label), this);
            label->setObjectName(QStringLiteral("lblLabels_%1").arg(b.index));
            label->setGeometry(twipsToPixels(kLabelLeft), twipsToPixels(y), twipsToPixels(kBoxLeft - kLabelLeft - 60),
                               twipsToPixels(kBoxHeight));
        }
        boxes_.push_back(box);
        y += answers ? kBoxHeight + 120 : kBoxHeight + 135;
    }

    // Slot 0 stays empty so that image numbers 1 to 12 index the vector directly; a button the
    // design lacks stays nullptr.
    images_.assign(13, nullptr);
    auto makeImage = [&](int number, int left, int top) {
        const ImageDesign& d = imageDesign(number);
        auto* image = new QToolButton(this);
        image->setObjectName(QStringLiteral("Image%1").arg(number));
        image->setAutoRaise(true);
        image->setIcon(style()->standardIcon(d.icon));
        image->setIconSize(QSize(24, 24));
        image->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(kImageSize), twipsToPixels(kImageSize));
        image->setToolTip(QString::fromUtf8(d.caption));
        auto* caption = new QLabel(QString::fromUtf8(d.caption), this);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(number));
        caption->setGeometry(twipsToPixels(left + kImageSize + 45), twipsToPixels(top), twipsToPixels(1100),
                             twipsToPixels(kImageSize));
        images_[number] = image;
    };
    auto has = [&](int number) {
        return std::find(design_.images.begin(), design_.images.end(), number) != design_.images.end();
    };
    // "Ara" beside the boxes it searches by.
    for (const auto& [number, boxIndex] : {std::pair{12, design_.nameBox}, std::pair{6, design_.numberBox}}) {
        if (!has(number) || !box(boxIndex))
            continue;
        const QRect r = box(boxIndex)->geometry();
        // The image is 480 twips high and the box 285, so starting 90 above the box leaves 105
        // below it, roughly centred.
        makeImage(number, forms::pixelsToTwips(r.right()) + 150, forms::pixelsToTwips(r.top()) - 90);
    }
    const int width = std::max(right + twipsToPixels(300), twipsToPixels(10900));
    const int rowNav = y + 150;
    const int rowAction = rowNav + kImageSize + 150;
    int x = kLabelLeft;
    for (int number : {2, 3, 4, 5}) {
        makeImage(number, x, rowNav);
        x += 1900;
    }
    makeImage(11, forms::pixelsToTwips(width) - 1900, rowNav);
    x = kLabelLeft;
    for (int number : {9, 7, 8, 10}) {
        makeImage(number, x, rowAction);
        x += 1900;
    }
    makeImage(1, forms::pixelsToTwips(width) - 1900, rowAction);

    keyButton_ = new QPushButton(QStringLiteral("&Cevap Anahtarı Olarak Ata"), this);
    keyButton_->setObjectName(QStringLiteral("Command24"));
    keyButton_->setGeometry(width - twipsToPixels(3000), twipsToPixels(120), twipsToPixels(2800), twipsToPixels(420));
    resize(width, twipsToPixels(rowAction + kImageSize + 200));

    // The tab order runs down the boxes to the answer-key button.
    for (std::size_t i = 1; i < boxes_.size(); ++i)
        setTabOrder(boxes_[i - 1], boxes_[i]);
    if (!boxes_.empty())
        setTabOrder(boxes_.back(), keyButton_);

    const std::pair<int, void (ReadSheetScreen::*)()> actions[] = {
        {1, &ReadSheetScreen::exitScreen},  {2, &ReadSheetScreen::firstSheet},     {3, &ReadSheetScreen::previousSheet},
        {4, &ReadSheetScreen::nextSheet},   {5, &ReadSheetScreen::lastSheet},      {6, &ReadSheetScreen::searchByNumber},
        {7, &ReadSheetScreen::newSheet},    {8, &ReadSheetScreen::save},           {9, &ReadSheetScreen::clearView},
        {10, &ReadSheetScreen::deleteSheet}, {11, &ReadSheetScreen::openPicker},  {12, &ReadSheetScreen::searchByName},
    };
    // The handler keeps its own copy of the member pointer, because the actions array is gone when
    // build returns. Numbers without a button are passed over.
    for (const auto& [number, action] : actions)
        if (QToolButton* image = images_[number])
            connect(image, &QToolButton::clicked, this, [this, a = action] { (this->*a)(); });
    connect(keyButton_, &QPushButton::clicked, this, &ReadSheetScreen::storeAsKey);
}

// Goes by the design's index and relies on boxes_ having the positions of design_.boxes. Returns
// nullptr for -1 or an index the design lacks.
QLineEdit* ReadSheetScreen::box(int index) const {
    for (std::size_t i = 0; i < design_.boxes.size(); ++i)
        if (design_.boxes[i].index == index)
            return boxes_[i];
    return nullptr;
}

QLineEdit* ReadSheetScreen::nameBox() const { return box(design_.nameBox); }

QToolButton* ReadSheetScreen::image(int number) const {
    return number >= 0 && number < static_cast<int>(images_.size()) ? images_[number] : nullptr;
}

QString ReadSheetScreen::boxText(int index) const {
    const QLineEdit* b = box(index);
    return b ? b->text() : QString();
}

// ---- Images -------------------------------------------------------------------------------------------

void ReadSheetScreen::setImageState(ImageState state) {
    // Shown turns on all nine buttons listed below; Navigation leaves delete, save and movement;
    // Adding leaves save alone; Cleared and Saved leave the searches, new sheet and movement.
    // Exit, clear and the table picker (1, 9 and 11) are not in the list and stay visible, so
    // there is a way out of adding.
    const bool any = state == ImageState::Shown;
    const bool del = any || state == ImageState::Navigation;
    const bool save = del || state == ImageState::Adding;
    const bool search = any || state == ImageState::Cleared || state == ImageState::Saved;
    const bool navigation = state != ImageState::Adding;
    const std::pair<int, bool> shown[] = {{10, del},    {8, save},       {12, search},     {6, search},
                                          {7, search},  {2, navigation}, {3, navigation}, {4, navigation},
                                          {5, navigation}};
    for (const auto& [number, visible] : shown)
        if (QToolButton* i = image(number))
            i->setVisible(visible);
}

// ---- The clear and display steps ------------------------------------------------------------------------

void ReadSheetScreen::ClearReadSheetFields() {
    // Ends a running name search too, so the next Ara starts from the first sheet with the text
    // then in the box. The record position and SheetAddMode are left alone; callers that change
    // mode set it themselves.
    SearchActive = false;
    SearchText.clear();
    for (QLineEdit* b : boxes_)
        b->clear();
    setImageState(ImageState::Cleared);
}

void ReadSheetScreen::ShowReadSheetRecord() {
    if (records_.hasCurrentRecord()) {
        const dao::Recordset& rs = records_.Recordset();
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const BoxDesign& b = design_.boxes[i];
            QString value;
            // mid gives an empty text when the stored string ends before the offset, so a short
            // answer string leaves its second row empty.
            if (dao::tolerate([&] { value = rs.text(QLatin1String(b.field)); }))
                boxes_[i]->setText(value.mid(b.offset, b.maxLength));
        }
    } else if (!design_.showsImagesWithoutSheet) {
        return;
    }
    setImageState(ImageState::Shown);
}

void ReadSheetScreen::showFirstSheet() {
    if (!records_.isOpen() || records_.Recordset().recordCount() == 0)
        return;
    records_.moveFirst();
    ShowReadSheetRecord();
}

// ---- The reader file -----------------------------------------------------------------------------------

bool ReadSheetScreen::loadReaderFile(const QString& path, std::size_t& sheetCount) {
    const SheetLayout& layout = mode_ == core::Mode::DersBasari ? dersBasariCheckLayout() : zovaCheckLayout();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Tails belong to the records of one load: a bookmark in the refilled table could equal an old
    // one and attach the wrong bytes.
    tails_.clear();
    // No write-back of this file is under way while it is loaded.
    removeWriteBackLeftovers(path);
    const std::optional<std::vector<CheckLine>> lines = readCheckFile(path, layout);
    bool loaded = false;
    if (lines) {
        // The table is filled on a connection of its own, then the records are opened on it anew.
        records_.close();
        loaded = dao::tolerate([&] {
            dao::Database database = dao::Database::open(records_.DatabaseName);
            tails_ = replaceReadSheets(database, layout, *lines);
            database.close();
        });
        dao::tolerate([&] { records_.Refresh(); });
        loaded &= records_.isOpen();
    }
    QApplication::restoreOverrideCursor();
    if (!lines) {
        forms::dialogs().message(window(), path + QStringLiteral(" isimli dosya okunamadı"));
        return false;
    }
    if (!loaded) {
        // The records are closed so that sheets from an earlier load are not shown as this file's;
        // sheetCount stays as the caller passed it.
        tails_.clear();
        records_.close();
        forms::dialogs().message(window(), QStringLiteral("Okunan kağıtlar tabloya yazılamadı."));
        return false;
    }
    sheetCount = lines->size();
    return true;
}

bool ReadSheetScreen::writeBackReaderFile(const QString& path) {
    const SheetLayout& layout = mode_ == core::Mode::DersBasari ? dersBasariCheckLayout() : zovaCheckLayout();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<CheckLine> lines;
    // Reading comes first and the && stops there on an error, so an incomplete list of lines never
    // reaches the file.
    const bool written = dao::tolerate([&] { lines = storedLines(records_.Database(), layout, tails_); }) &&
                         writeCheckFile(path, lines, layout);
    QApplication::restoreOverrideCursor();
    if (written)
        return true;
    // The user may always leave: the file stays as it was, and the sheets typed so far stay in the
    // read-sheet table until the next load or evaluation empties it.
    const QString text = path + QStringLiteral(" isimli dosyaya yazılamadı; dosya eski haliyle duruyor.") +
                         core::shared::LineBreak +
                         QStringLiteral("Tamam: dosyaya yazmadan kapatılır. İptal: ekran açık kalır.");
    // The result means the screen may close, not that the file was written: Ok on this prompt also
    // gives true.
    return forms::dialogs().message(window(), text, forms::MsgButtons::OkCancel, forms::MsgIcon::Exclamation) ==
           forms::MsgResult::Ok;
}

// ---- Navigation ----------------------------------------------------------------------------------------

template <class Move>
void ReadSheetScreen::navigate(Move move) {
    // The count stays 0 when the records are closed or cannot be counted, so those cases get the
    // same message as an empty table.
    long count = 0;
    dao::tolerate([&] { count = records_.isOpen() ? records_.Recordset().recordCount() : 0; });
    if (count == 0) {
        forms::dialogs().message(window(), QStringLiteral("Dosyada Kayıt Bulunmamaktadır"), forms::MsgButtons::Ok,
                                 forms::MsgIcon::Exclamation);
        return;
    }
    move(records_.absolutePosition(), count);
    // Has to follow the move: ShowReadSheetRecord sets Shown, and this narrows it to hide the
    // searches and new sheet. It also runs when the move only gave a message at either end.
    setImageState(ImageState::Navigation);
}

void ReadSheetScreen::firstSheet() {
    navigate([this](long, long) {
        records_.moveFirst();
        ShowReadSheetRecord();
    });
}

void ReadSheetScreen::previousSheet() {
    navigate([this](long position, long) {
        if (position == 0) {
            forms::dialogs().message(window(), QStringLiteral("Dosyadaki İlk Kayıt"));
            return;
        }
        if (position < 0)
            records_.moveFirst();
        else
            records_.movePrevious();
        ShowReadSheetRecord();
    });
}

void ReadSheetScreen::nextSheet() {
    navigate([this](long position, long count) {
        // Positions count from 0, so with 40 sheets the last is 39. Without a current sheet (below
        // 0) the step goes to the last one, where previousSheet goes to the first.
        if (position == count - 1) {
            forms::dialogs().message(window(), QStringLiteral("Dosyadaki Son Kayıt"));
            return;
        }
        if (position < 0)
            records_.moveLast();
        else
            records_.moveNext();
        ShowReadSheetRecord();
    });
}

void ReadSheetScreen::lastSheet() {
    navigate([this](long, long) {
        records_.moveLast();
        ShowReadSheetRecord();
    });
}

// ---- Searches ----------------------------------------------------------------------------------------------

bool ReadSheetScreen::hasSheetsToSearch() {
    long count = 0;
    dao::tolerate([&] { count = records_.isOpen() ? records_.Recordset().recordCount() : 0; });
    if (count > 0)
        return true;
    forms::dialogs().message(window(), QStringLiteral("Dosyada kayıt bulunmamaktadır"));
    ClearReadSheetFields();
    return false;
}

void ReadSheetScreen::searchByName() {
    // While a search runs, its first text is used and not the box, because ShowReadSheetRecord has
    // replaced the box's text with the found name: after AH finds AHMET, the next click still
    // looks for AH.
    const QString text = SearchActive ? SearchText : boxText(design_.nameBox);
    if (!SearchActive)
        SearchText = text;
    if (text.isEmpty())
        return;
    if (!hasSheetsToSearch())
        return;
    dao::Recordset& rs = records_.Recordset();
    const dao::Criterion byName{QStringLiteral("E_Adi"), dao::Criterion::BeginsWith, text};
    bool found = false;
    dao::tolerate([&] {
        if (SearchActive)
            rs.findNext(byName);
        else
            rs.findFirst(byName);
        found = !rs.noMatch();
    });
    if (!found) {
        SearchActive = false;
        forms::dialogs().message(window(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
        return;
    }
    SearchActive = true;
    ShowReadSheetRecord();
}

void ReadSheetScreen::searchByNumber() {
    if (design_.numberBox < 0)
        return;
    const QString text = boxText(design_.numberBox);
    if (text.isEmpty())
        return;
    if (!hasSheetsToSearch())
        return;
    dao::Recordset& rs = records_.Recordset();
    bool found = false;
    dao::tolerate([&] {
        rs.findFirst({QLatin1String(design_.numberField), dao::Criterion::Equals, text});
        found = !rs.noMatch();
    });
    if (!found) {
        forms::dialogs().message(window(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
        return;
    }
    ShowReadSheetRecord();
}

// ---- Editing --------------------------------------------------------------------------------------------

void ReadSheetScreen::newSheet() {
    ClearReadSheetFields();
    SheetAddMode = 1;
    // Set last because ClearReadSheetFields has just chosen the Cleared buttons; with Adding, save
    // is the only one of the switched buttons left.
    setImageState(ImageState::Adding);
    if (QLineEdit* name = box(design_.nameBox))
        name->setFocus();
}

void ReadSheetScreen::save() {
    // Judged before the filling below; the answer boxes are not required, so a sheet without any
    // answers is stored as blanks. The filling stays in the boxes even when the sheet is then
    // refused.
    bool complete = true;
    for (int index : design_.requiredBoxes)
        complete &= !boxText(index).isEmpty();
    // The answer boxes are filled up in place, so every answer keeps its question number.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (design_.boxes[i].test && boxes_[i]->text().size() < design_.answerWidth)
            boxes_[i]->setText(core::padToWidth(boxes_[i]->text(), design_.answerWidth));
    if (design_.emptyBookletBecomes && boxText(design_.bookletBox).isEmpty())
        box(design_.bookletBox)->setText(QString::fromUtf8(design_.emptyBookletBecomes));
    if (!complete) {
        forms::dialogs().message(window(), QStringLiteral("Eksik bilgi girişi yaptınız"));
        return;
    }
    if (!records_.isOpen() && !dao::tolerate([&] { records_.Refresh(); }))
        return;
    dao::Recordset& rs = records_.Recordset();
    if (SheetAddMode == 0 && !records_.hasCurrentRecord())
        return;  // outside adding mode there is no sheet to store into
    // The values of every field, from its boxes in order.
    std::vector<std::pair<QString, QString>> values;
    // Boxes of one field are joined in design order: two 60-character rows become one string of
    // 120. The padding above is what puts the second row at character 60; with 45 answers in the
    // first row unpadded, question 1 of the next would land at 45.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QString field = QLatin1String(design_.boxes[i].field);
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == field; });
        if (it == values.end())
            values.emplace_back(field, boxes_[i]->text());
        else
            it->second += boxes_[i]->text();
    }
    try {
        if (SheetAddMode == 1)
            rs.addNew();
        else
            rs.edit();
        for (const auto& [field, value] : values)
            rs.setValue(field, value);
        rs.update();
        // A sheet typed in has nothing after the layout, whatever record it takes.
        if (SheetAddMode == 1)
            tails_.erase(rs.lastModified());
        // Makes the stored sheet the current one, so a delete or another save acts on it.
        rs.setBookmark(rs.lastModified());
    } catch (const dao::Error&) {
        // Drops the pending add or edit. SheetAddMode and the boxes are kept, so a further save
        // tries the same thing again.
        dao::tolerate([&] { rs.cancelUpdate(); });
        forms::dialogs().message(window(), QStringLiteral("Kayıt yapılamadı."));
        return;
    }
    // From here a further save edits this sheet instead of adding it a second time.
    SheetAddMode = 0;
    setImageState(ImageState::Saved);
}

void ReadSheetScreen::clearView() {
    SheetAddMode = 0;
    ClearReadSheetFields();
    if (QLineEdit* name = box(design_.nameBox))
        name->setFocus();
}

void ReadSheetScreen::deleteSheet() {
    const QString prompt = core::shared::DeletePromptPrefix + QStringLiteral("Bu kayıt silinecek");
    // The prefix serves one question only: it is emptied before the dialog, so a refusal does not
    // leave it for the next deletion.
    core::shared::DeletePromptPrefix.clear();
    const forms::MsgResult answer =
        forms::dialogs().message(window(), prompt, forms::MsgButtons::OkCancel, forms::MsgIcon::Exclamation);
    unsetCursor();
    if (answer != forms::MsgResult::Ok || !records_.hasCurrentRecord())
        return;
    dao::Bookmark deleted = 0;
    if (!dao::tolerate([&] {
            // Read before the deletion, as it is the key of the sheet's tail and the record is
            // gone afterwards. The tail is dropped only if the deletion worked.
            deleted = records_.Recordset().bookmark();
            records_.deleteRecord();
        }))
        return;
    tails_.erase(deleted);
    if (records_.Recordset().recordCount() == 0)
        ClearReadSheetFields();
    else
        ShowReadSheetRecord();
}

// ---- The row picker ---------------------------------------------------------------------------------------

void ReadSheetScreen::openPicker() {
    CheckRowPosition = records_.absolutePosition();
    {
        // The picker gets the position, not the records, and is destroyed before the pick is
        // applied. Its position is taken however the dialog was closed.
        RowPicker picker(mode_, CheckRowPosition, window());
        picker.exec();
        CheckRowPosition = picker.pickedPosition();
    }
    applyPickedPosition(CheckRowPosition);
}

void ReadSheetScreen::applyPickedPosition(long position) {
    long count = 0;
    dao::tolerate([&] { count = records_.isOpen() ? records_.Recordset().recordCount() : 0; });
    // The clamp brings a position outside the table to its nearest end: with 40 sheets, -1 becomes
    // 0 and 45 becomes 39. The count test must come first, as std::clamp needs its upper bound not
    // below the lower.
    if (count > 0)
        records_.setAbsolutePosition(std::clamp(position, 0L, count - 1));
    ShowReadSheetRecord();
}

// ---- A sheet as answer key -----------------------------------------------------------------------------------

void ReadSheetScreen::storeAsKey() {
    // The answers come from the boxes as they are shown, so typed changes count even when they
    // have not been saved.
    std::vector<KeyBox> answerBoxes;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const BoxDesign& b = design_.boxes[i];
        if (b.test)
            answerBoxes.push_back({boxes_[i]->text(), QString::fromUtf8(b.test), b.firstQuestion});
    }
    const QString examNo = context_.examNo(mode_);
    // A statement of its own because the order in which call arguments are evaluated is not fixed,
    // and keysDatabase has to be asked after keys.
    dao::Recordset* keys = services_.keys ? services_.keys() : nullptr;  // opens the connection asked next
    const SheetKeyResult result =
        storeSheetAsKey(mode_, boxText(design_.bookletBox), answerBoxes, examNo, keys,
                        services_.keysDatabase ? services_.keysDatabase() : nullptr);
    if (result.outcome != SheetKeyOutcome::Stored) {
        if (!result.message.isEmpty())
            forms::dialogs().message(window(), result.message);
        return;
    }
    // deleteSheet puts this in front of its question, so one dialog reports the stored key and
    // asks whether to delete the sheet.
    core::shared::DeletePromptPrefix = keyStoredPromptPrefix();
    deleteSheet();
}

}  // namespace checking
