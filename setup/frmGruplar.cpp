/*
 * Browses and edits the rows of one table through two text boxes and ten image buttons. The
 * constructor builds the controls and then opens the table. After that each button either moves
 * the recordset or acts on the record in the boxes. ShowGroupRecord links the two sides: it copies
 * the current record into the boxes and keeps its bookmark in shown_, and saving and deleting go
 * back to that bookmark instead of trusting the recordset's position. An empty shown_ means the
 * boxes belong to no stored record, and adding_ marks a new one being typed. Both decide whether a
 * save adds or overwrites.
 */
#include "setup/frmGruplar.h"

#include "db/Files.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace setup {
namespace {

constexpr char kTable[] = "Gruplar";
constexpr char kNumberField[] = "E_GrNO";
constexpr char kNameField[] = "E_GrAd";

// Indexes of image_: the designed Image1 .. Image10.
enum Img { Exit = 1, First, Previous, Next, Last, Search, New, Save, Clear, Delete };

// The number is in blue, green, red order: 0x0000FFFF has blue 0, green 255 and red 255, which is
// yellow. Read as red, green, blue it would be cyan.
const QColor& yellow() {
    static const QColor c = forms::colorFromBgr(0x0000FFFF);
    return c;
}

// Changes the text colour alone in a copy of the label's palette, so the rest still follows the
// window. The parent owns the label and deletes it.
QLabel* yellowLabel(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, yellow());
    l->setPalette(p);
    return l;
}

void message(QWidget* owner, const QString& text, forms::MsgIcon icon = forms::MsgIcon::None) {
    forms::dialogs().message(owner, text, forms::MsgButtons::Ok, icon);
}

}  // namespace

// The controls must exist first: Form_Load ends by clearing the boxes and switching the images
// through pointers that build() sets.
frmGruplar::frmGruplar(QWidget* parent) : QDialog(parent) {
    build();
    Form_Load();
}

// The recordset closes before the database it came from. Each close has its own tolerate, so a
// failure in the first does not skip the second, and no database error leaves the destructor.
frmGruplar::~frmGruplar() {
    dao::tolerate([&] { rs_.close(); });
    dao::tolerate([&] { db_.close(); });
}

void frmGruplar::build() {
    setObjectName(QStringLiteral("frmGruplar"));
    setWindowTitle(QStringLiteral("Kod Girişi"));
    // CustomizeWindowHint turns off the default title bar buttons, so just the title and the close
    // button named here appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(forms::twipsToPixels(7455), forms::twipsToPixels(3795));
    forms::centreOnScreen(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, forms::colorFromBgr(0x808080));
    setPalette(p);

    yellowLabel(this, "lblLabels_1", QStringLiteral("Grup No"), forms::twipsRect(120, 380, 1815, 255));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("txtFields_1"));
    number_->setGeometry(forms::twipsRect(2040, 380, 735, 285));
    number_->setMaxLength(3);
    yellowLabel(this, "lblLabels_2", QStringLiteral("Grup Adı"), forms::twipsRect(120, 700, 1815, 255));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtFields_0"));
    name_->setGeometry(forms::twipsRect(2040, 720, 5055, 285));
    name_->setMaxLength(50);
    setTabOrder(number_, name_);

    struct ImageRow {
        int image;
        int label;
        const char* caption;
        // The image; its label stands 600 twips right and 120 lower, wide enough for its caption in
        // this font.
        int left, top, size;
        QStyle::StandardPixmap icon;
    };
    // Example of the label offset: Exit at 5760, 2880 gets its caption at 6360, 3000. Search is
    // the smaller image, so its caption stands 480 to the right and level with it, at 3480, 360.
    const ImageRow rows[] = {
        {Search, 8, "Ara", 3000, 360, 240, QStyle::SP_FileDialogContentsView},
        {First, 0, "İlk Kayıt", 120, 1440, 480, QStyle::SP_MediaSkipBackward},
        {Previous, 1, "Önceki", 2160, 1440, 480, QStyle::SP_ArrowBack},
        {Next, 2, "Sonraki", 3840, 1440, 480, QStyle::SP_ArrowForward},
        {Last, 3, "Son Kayıt", 5760, 1440, 480, QStyle::SP_MediaSkipForward},
        {Clear, 4, "Temizle", 120, 2160, 480, QStyle::SP_DialogResetButton},
        {New, 5, "Yeni Kayıt", 2160, 2160, 480, QStyle::SP_FileIcon},
        {Save, 6, "Kaydet", 3840, 2160, 480, QStyle::SP_DialogSaveButton},
        {Delete, 9, "Sil", 5760, 2160, 360, QStyle::SP_TrashIcon},
        {Exit, 7, "Çıkış", 5760, 2880, 480, QStyle::SP_DialogCloseButton},
    };
    for (const ImageRow& r : rows) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Image%1").arg(r.image));
        const int height = r.image == Delete ? 330 : r.size;
        b->setGeometry(forms::twipsRect(r.left, r.top, r.size, height));
        b->setIcon(style()->standardIcon(r.icon));
        b->setIconSize(b->size() - QSize(4, 4));
        b->setAutoRaise(true);
        // A click on an image leaves the keyboard focus in the text box, and Tab moves between the
        // two boxes without stopping at the images.
        b->setFocusPolicy(Qt::NoFocus);
        // Stored under the designed number, 1 to 10, so slot 0 of the array stays null and must
        // not be used.
        image_[r.image] = b;
        const bool small = r.image == Search;
        yellowLabel(this, QStringLiteral("Label1_%1").arg(r.label).toLatin1().constData(), QString::fromUtf8(r.caption),
                    forms::twipsRect(r.left + (small ? 480 : 600), r.top + (small ? 0 : 120), 1000, 255));
    }
    // The handler's number is the value in Img: First is 2 and goes to Image2_Click, Delete is 10
    // and goes to Image10_Click.
    connect(image_[First], &QToolButton::clicked, this, &frmGruplar::Image2_Click);
    connect(image_[Previous], &QToolButton::clicked, this, &frmGruplar::Image3_Click);
    connect(image_[Next], &QToolButton::clicked, this, &frmGruplar::Image4_Click);
    connect(image_[Last], &QToolButton::clicked, this, &frmGruplar::Image5_Click);
    connect(image_[Search], &QToolButton::clicked, this, &frmGruplar::Image6_Click);
    connect(image_[New], &QToolButton::clicked, this, &frmGruplar::Image7_Click);
    connect(image_[Save], &QToolButton::clicked, this, &frmGruplar::Image8_Click);
    connect(image_[Clear], &QToolButton::clicked, this, &frmGruplar::Image9_Click);
    connect(image_[Delete], &QToolButton::clicked, this, &frmGruplar::Image10_Click);
    connect(image_[Exit], &QToolButton::clicked, this, &frmGruplar::Image1_Click);
    number_->setFocus();
}

// The move to the first record comes last in the tolerated block, so if it fails the database and
// table already assigned stay open for adding.
void frmGruplar::Form_Load() {
    // A database or table that cannot be opened leaves an empty list; the window still closes.
    dao::tolerate([&] {
        db_ = dao::Database::open(QString::fromLatin1(db::kSinavDb));
        rs_ = db_.openTable(QString::fromLatin1(kTable));
        rs_.moveFirst();
    });
    adding_ = false;
    ClearGroupFields();
}

// An image in neither list keeps its state. No caller lists Clear or Exit, so those two stay
// visible throughout. An image in both lists would end up hidden.
void frmGruplar::setImages(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
    for (int i : shown)
        image_[i]->setVisible(true);
    for (int i : hidden)
        image_[i]->setVisible(false);
}

void frmGruplar::showBrowsingImages() { setImages({Delete, Save, First, Previous, Next, Last}, {Search, New}); }

void frmGruplar::showIdleImages() { setImages({Search, New, First, Previous, Next, Last}, {Delete, Save}); }

// Forgets the shown record as well as the text, so a later save cannot overwrite it. It leaves
// adding_ alone; callers set that themselves.
void frmGruplar::ClearGroupFields() {
    name_->clear();
    number_->clear();
    shown_.reset();
    showIdleImages();
}

// Does not move the recordset, so the caller has to place it on the wanted record first.
void frmGruplar::ShowGroupRecord() {
    QString name, number;
    dao::tolerate([&] {
        name = rs_.text(QString::fromLatin1(kNameField));
        number = rs_.text(QString::fromLatin1(kNumberField));
        shown_ = rs_.bookmark();
    });
    name_->setText(name);
    number_->setText(number);
    // Offers searching and adding next to saving and deleting. After a search or a deletion this
    // set stays; navigate() narrows it afterwards with showBrowsingImages().
    setImages({First, Previous, Next, Last, Search, New, Save, Delete}, {});
}

// The count starts at 0, so a table that never opened, or whose count cannot be read, is treated
// as empty.
bool frmGruplar::tableEmpty() const {
    long count = 0;
    dao::tolerate([&] { count = rs_.isOpen() ? rs_.recordCount() : 0; });
    return count == 0;
}

void frmGruplar::navigate(Move move) {
    if (tableEmpty()) {
        message(this, QStringLiteral("Dosyada Kayıt Bulunmamaktadır"), forms::MsgIcon::Exclamation);
        return;
    }
    try {
        switch (move) {
        case Move::First: rs_.moveFirst(); ShowGroupRecord(); break;
        case Move::Last: rs_.moveLast(); ShowGroupRecord(); break;
        // Stepping back from the first record leaves the recordset before the start, without a
        // current record. It is put back on the first one, and the boxes keep their text while the
        // message shows.
        case Move::Previous:
            rs_.movePrevious();
            if (rs_.bof()) {
                rs_.moveFirst();
                message(this, QStringLiteral("Dosyadaki İlk Kayıt"));
            } else {
                ShowGroupRecord();
            }
            break;
        // The mirror of Previous: past the last record it returns to the last one and only the
        // message appears.
        case Move::Next:
            rs_.moveNext();
            if (rs_.eof()) {
                rs_.moveLast();
                message(this, QStringLiteral("Dosyadaki Son Kayıt"));
            } else {
                ShowGroupRecord();
            }
            break;
        }
    } catch (const dao::Error&) {
        // The current record was gone (deleted elsewhere): start again from the first.
        dao::tolerate([&] { rs_.moveFirst(); });
    }
    // Reached after a database error too, so the images end in the same state either way.
    showBrowsingImages();
}

void frmGruplar::Image2_Click() { navigate(Move::First); }
void frmGruplar::Image3_Click() { navigate(Move::Previous); }
void frmGruplar::Image4_Click() { navigate(Move::Next); }
void frmGruplar::Image5_Click() { navigate(Move::Last); }

void frmGruplar::Image6_Click() {
    const QString wanted = number_->text();
    if (wanted.isEmpty())
        return;
    if (tableEmpty()) {
        message(this, QStringLiteral("Dosyada kayıt bulunmamaktadır"));
        ClearGroupFields();
        return;
    }
    bool found = false;
    // found stays false when the search itself fails, so the user is then told that the record was
    // not found.
    dao::tolerate([&] {
        rs_.findFirst({QString::fromLatin1(kNumberField), dao::Criterion::Equals, wanted});
        found = !rs_.noMatch();
    });
    if (found)
        ShowGroupRecord();
    else
        message(this, QStringLiteral("Aradığınız Kayıt Bulunamadı"));
}

void frmGruplar::Image7_Click() {
    ClearGroupFields();
    adding_ = true;
    // Must follow ClearGroupFields, which shows the idle images. With navigation and search
    // hidden, adding ends through Kaydet, Temizle or closing the window.
    setImages({Save}, {Delete, Search, New, First, Previous, Next, Last});
    name_->setFocus();
}

void frmGruplar::Image8_Click() {
    if (name_->text().isEmpty() || number_->text().isEmpty()) {
        message(this, QStringLiteral("Eksik bilgi girişi yaptınız"));
        return;
    }
    try {
        // Boxes that show no stored record make a new one: a record the screen does not show is
        // never overwritten.
        if (adding_ || !shown_) {
            rs_.addNew();
        } else {
            // The recordset may have moved since the boxes were filled, so it returns to the shown
            // record before editing starts.
            rs_.setBookmark(*shown_);
            rs_.edit();
        }
        rs_.setValue(QString::fromLatin1(kNameField), name_->text());
        rs_.setValue(QString::fromLatin1(kNumberField), number_->text());
        rs_.update();
        // After an added record is stored, the recordset does not stand on it by itself. Going to
        // the last modified record makes the next Önceki or Sonraki start from the one just saved.
        rs_.setBookmark(rs_.lastModified());
        shown_ = rs_.bookmark();
    } catch (const dao::Error& e) {
        // Drops the half-made addition or edit so the next try starts afresh. It is tolerated
        // because the failure may have come before either began.
        dao::tolerate([&] { rs_.cancelUpdate(); });
        // Nothing typed is lost: the boxes and the adding state stay for another try.
        message(this, QStringLiteral("Grup kaydedilemedi.\r") + QString::fromStdString(e.what()),
                forms::MsgIcon::Critical);
        return;
    }
    adding_ = false;
    showIdleImages();
}

void frmGruplar::Image9_Click() {
    adding_ = false;
    ClearGroupFields();
}

void frmGruplar::Image10_Click() {
    // Only the record the boxes show is ever deleted.
    if (!shown_)
        return;
    const forms::MsgResult answer = forms::dialogs().message(this, QStringLiteral("Bu kayıt silinecek"),
                                                             forms::MsgButtons::OkCancel, forms::MsgIcon::Exclamation);
    if (answer == forms::MsgResult::Ok) {
        try {
            rs_.setBookmark(*shown_);
            rs_.remove();
            // Forgotten as soon as the record is gone, so a failure in the steps below cannot
            // leave a bookmark to a deleted record.
            shown_.reset();
            if (rs_.recordCount() == 0) {
                ClearGroupFields();
            } else {
                // The deleted record stays current until a move. Of records 1, 2 and 3, deleting 2
                // shows 3, while deleting 3 runs past the end and falls back to 2.
                rs_.moveNext();
                if (rs_.eof())
                    rs_.moveLast();
                ShowGroupRecord();
            }
        } catch (const dao::Error& e) {
            message(this, QStringLiteral("Grup silinemedi.\r") + QString::fromStdString(e.what()),
                    forms::MsgIcon::Critical);
        }
    }
}

// QDialog::reject() calls done(), so the clearing there runs for this button as well.
void frmGruplar::Image1_Click() { reject(); }

void frmGruplar::done(int result) {
    ClearGroupFields();
    adding_ = false;
    QDialog::done(result);
}

}  // namespace setup
