// The column-layout window, driven through its controls on the offscreen platform.
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "evaluation/ReaderTransfer.h"
#include "evaluation/transferY.h"
#include "StoredSheets.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// Drives the column-layout window from outside. Each test writes a reader file, opens the window
// on it, works the controls by their object names and then checks texts, messages, the saved
// layout or the database. The fixture shares readerPath and window between its helpers, so files
// and a changed readerPath must be in place before open(), and the control helpers work only after
// it. zova2Line() and setZova2Columns() describe the same columns, and a change to one needs the
// same change in the other.
class TransferWindow : public testing_support::InstallFolderTest {
protected:
    // The base class goes first because path() is used right after it. A test may still point
    // readerPath elsewhere before it calls open().
    void SetUp() override {
        InstallFolderTest::SetUp();
        readerPath = path(QStringLiteral("okuma.dat"));
    }
    // The window is destroyed while the base fixture is still set up, so it never outlives the
    // folder it works in.
    void TearDown() override {
        window.reset();
        InstallFolderTest::TearDown();
    }

    // WriteOnly truncates, so a second call with the same name replaces the file. The QFile closes
    // on return, which puts all bytes on disk before a window opens them. A failed ASSERT leaves
    // only this helper, not the calling test.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty file, so tests that
    // need a file to be absent ask QFile::exists() instead.
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The assignment builds the new window before it destroys the old one, so a test that opens
    // twice calls window.reset() in between. Showing the window matters for more than mouse
    // clicks: isVisible() on a child is true only when its parents are shown as well.
    transferY& open(core::Mode mode) {
        window = std::make_unique<transferY>(mode, readerPath, dao::Database::open(path(QStringLiteral("sinav.mdb"))));
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // Finds a control by object name and type together; a right name with the wrong type gives
    // null too. The failure is recorded with the name, and callers use the pointer at once, so the
    // name has to exist.
    template <class T>
    T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return child<QLineEdit>(name)->text(); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    // Sends real key events, so the window sees each step: for "20" the box is first emptied, then
    // holds "2", then "20". setText() would give it a single change.
    void type(const char* box, const QString& value) {
        QLineEdit* e = child<QLineEdit>(box);
        e->clear();
        QTest::keyClicks(e, value);
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    QString readerPath;
    std::unique_ptr<transferY> window;
};

// A second-mode line of 200 columns: name 1-19, number 20-30, booklet 31, department 32, answers
// 33-107 and 108-182, telephone 183-192.
QByteArray zova2Line(const QByteArray& name, char booklet) {
    // Pads by bytes and does not cut: a name over 19 bytes would push every later column to the
    // right. The parts add up to 19 + 11 + 1 + 1 + 75 + 75 + 10 = 192, and the last padding brings
    // the line to 200.
    QByteArray line = name.leftJustified(19, ' ');
    line += "12345678901";
    line += booklet;
    line += 'A';
    line += QByteArray(75, 'B');
    line += QByteArray(75, 'C');
    line += "5551234567";
    return line.leftJustified(200, ' ');
}

// The values are start and end pairs, one pair for each field, with 0, 0 for the unused surname.
// They are set in ascending order because a changed start box refills its end box; the wanted end
// must come after it.
void setZova2Columns(transferY& w) {
    const int boxes[16] = {1, 19, 0, 0, 20, 30, 33, 107, 108, 182, 31, 31, 32, 32, 183, 192};
    for (int i = 0; i < 16; ++i) w.Text2[i]->setText(QString::number(boxes[i]));
}

}  // namespace

TEST_F(TransferWindow, MissingLayoutFileOpensJoinedWithTheNamesEndBoxFilled) {
    // No layout file is written here, so the window has to start from its own defaults.
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    open(core::Mode::Zova2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Değerlendirme"));
    EXPECT_TRUE(child<QRadioButton>("Option1_0")->isChecked());
    // The end box is start + length - 1, and the empty start counts as 0: 0 + 19 - 1 = 18.
    EXPECT_EQ(text("Text2_1"), QStringLiteral("18"));
    for (const char* box : {"Text2_0", "Text2_2", "Text2_4", "Text2_15"}) EXPECT_EQ(text(box), QString()) << box;
    EXPECT_EQ(label("Label1_3"), QStringLiteral("Ad Soyad"));
    EXPECT_FALSE(child<QLineEdit>("Text2_2")->isVisible()) << "surname row hidden";
    EXPECT_TRUE(child<QLineEdit>("Text2_12")->isVisible()) << "department shown in the second mode";
    EXPECT_EQ(label("Label1_8"), QStringLiteral("G. Yetenek"));
    EXPECT_EQ(label("Label5_0"), QStringLiteral("19"));
    EXPECT_EQ(label("Label5_3"), QStringLiteral("75"));
    EXPECT_EQ(text("Text1"), path(QStringLiteral("okuma.dat")));
    EXPECT_FALSE(child<QLineEdit>("Text1")->isEnabled());
    // A missing layout file is an ordinary first start and raises no message.
    EXPECT_TRUE(dlg().messages().empty());
}

TEST_F(TransferWindow, FirstModeHidesTheDepartmentAndSavedSeparateModeShowsTheSurname) {
    writeFile(QStringLiteral("okuma.dat"), QByteArray(30, 'x') + "\r\n");
    // The first value picks the name mode, 1 for separate names; the sixteen after it fill Text2_0
    // to Text2_15 in order. Here the first name is saved as 3 to 7 and the surname as 8 to 12.
    writeFile(QStringLiteral("Degzova.ini"),
              " 1 \r\n 3 \r\n 7 \r\n 8 \r\n 12 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
              " 0 \r\n 0 \r\n");
    open(core::Mode::Zova);
    EXPECT_TRUE(child<QRadioButton>("Option1_1")->isChecked());
    EXPECT_EQ(label("Label1_3"), QStringLiteral("Ad"));
    EXPECT_TRUE(child<QLineEdit>("Text2_2")->isVisible());
    EXPECT_FALSE(child<QLineEdit>("Text2_12")->isVisible());
    EXPECT_EQ(label("Label1_8"), QStringLiteral("G. Yetenek & G. Kültür"));
    EXPECT_EQ(label("Label1_9"), QStringLiteral("Eğitim Bilimleri"));
    EXPECT_EQ(text("Text2_1"), QStringLiteral("12")) << "start 3 + first-name length 10 - 1";
    EXPECT_EQ(text("Text2_3"), QStringLiteral("12")) << "the other end boxes keep the saved values";
    EXPECT_EQ(label("Label5_1"), QStringLiteral("10"));
    // The end box is written as a plain decimal, with its zero before the point.
    child<QLineEdit>("Text2_0")->setText(QStringLiteral("-8.5"));
    // -8.5 + 10 - 1 = 0.5, so fractions and negative starts go through the same sum as whole
    // columns.
    EXPECT_EQ(text("Text2_1"), QStringLiteral("0.5"));
    child<QLineEdit>("Text2_0")->setText(QStringLiteral("3"));

    // Back to the joined mode by a click.
    QRadioButton* joined = child<QRadioButton>("Option1_0");
    // A radio button reacts only inside the click area its style gives it, which the centre of a
    // wide button can miss, so the click is placed near the left edge.
    QTest::mouseClick(joined, Qt::LeftButton, {}, QPoint(6, joined->height() / 2));  // on its circle
    EXPECT_FALSE(child<QLineEdit>("Text2_2")->isVisible());
    EXPECT_EQ(label("Label1_3"), QStringLiteral("Ad Soyad"));
    // Joined names take 20 columns in the first mode, against 19 in the second, and the surname's
    // length drops to 0.
    EXPECT_EQ(label("Label5_0"), QStringLiteral("20"));
    EXPECT_EQ(label("Label5_1"), QStringLiteral("0"));
}

TEST_F(TransferWindow, BoxChangesRefreshThePreviewsAndFillTheEndBox) {
    // The source text is UTF-8, so this name is five bytes long. zova2Line() pads it with 14
    // blanks to 19 bytes, and the number still starts in column 20.
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AYŞE", 'C') + "\r\nsecond\r\n");
    open(core::Mode::Zova2);
    type("Text2_4", QStringLiteral("20"));
    // The number is 11 columns long, so a start of 20 gives 20 + 11 - 1 = 30.
    EXPECT_EQ(text("Text2_5"), QStringLiteral("30"));
    EXPECT_EQ(text("Text3_2"), QStringLiteral("12345678901"));
    type("Text2_5", QStringLiteral("19"));
    EXPECT_EQ(text("Text3_2"), QString()) << "end before start shows nothing";
    type("Text2_10", QStringLiteral("31"));
    EXPECT_EQ(text("Text3_5"), QStringLiteral("C"));
    type("Text2_14", QStringLiteral("195"));
    type("Text2_15", QStringLiteral("260"));
    // Columns 195 to 200 are the six blanks of the line's padding; the 60 columns asked for beyond
    // them add nothing.
    EXPECT_EQ(text("Text3_7"), QStringLiteral("      ")) << "as far as the line reaches";

    // "Kutuları Boşalt" empties every box but the telephone's.
    click("Command4");
    // An emptied start box would by itself put a number into its end box, as 18 appears when the
    // window opens without a layout. Checking both boxes of each pair shows that the emptying
    // wins.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(window->Text2[i]->text(), QString()) << i;
    EXPECT_EQ(text("Text2_14"), QStringLiteral("195"));
    EXPECT_EQ(text("Text2_15"), QStringLiteral("260"));
}

TEST_F(TransferWindow, PreviewWindowFollowsTheScrollBar) {
    writeFile(QStringLiteral("okuma.dat"), QByteArray(272, 'a') + "\r\n");
    open(core::Mode::Zova);
    QScrollBar* bar = child<QScrollBar>("HScroll1");
    EXPECT_EQ(bar->minimum(), 1);
    // The bar's value is the first column shown, so it runs from 1 to the length of the first
    // line.
    EXPECT_EQ(bar->maximum(), 272);
    EXPECT_EQ(label("Label2_1").size(), 70);
    EXPECT_EQ(label("Label2_0"), QStringLiteral("1234567890").repeated(7));
    bar->setValue(250);
    // From column 250 to the last one, 272, there are 23 characters left, fewer than the 70 that
    // the label can show.
    EXPECT_EQ(label("Label2_1"), QString(23, QLatin1Char('a')));
    EXPECT_EQ(label("Label2_0"), QStringLiteral("01234567890123456789012"));
    // Each number of the tens ruler ends on its own column. The 25 covers columns 249 and 250, so
    // a view starting at 250 shows only its 5, then 26 ends at 260 and 27 at 270.
    EXPECT_EQ(label("Label2_2"), QStringLiteral("5        26        27")) << "the tens ruler ends at column 270";
}

TEST_F(TransferWindow, ShortAndOverlongFirstLines) {
    writeFile(QStringLiteral("okuma.dat"), "ABCDEFGHI\r\n");
    open(core::Mode::Zova2);
    // The ruler holds a full group of ten although the line has nine characters. The label is cut
    // to those nine, so the 1 in column 10 does not show.
    EXPECT_EQ(window->TensRuler, QStringLiteral("         1"));
    EXPECT_EQ(label("Label2_2"), QString(9, QLatin1Char(' ')));
    window.reset();

    writeFile(QStringLiteral("okuma.dat"), QByteArray(1500, 'z') + "\r\n");
    open(core::Mode::Zova2);
    // A longer first line is cut to 1000 characters, and the scroll bar takes its range from the
    // cut length.
    EXPECT_EQ(window->FirstLineLength, 1000);
    EXPECT_EQ(child<QScrollBar>("HScroll1")->maximum(), 1000);
}

TEST_F(TransferWindow, KontrolReportsAFileWithoutDataOrMissing) {
    // The second line holds data, but an empty first line is enough for the message.
    writeFile(QStringLiteral("okuma.dat"), "\r\nAHMET\r\n");
    open(core::Mode::Zova2);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("Dosya bilgi içermemektedir.")});
    window.reset();

    readerPath = path(QStringLiteral("yok.dat"));
    open(core::Mode::Zova2);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosya bulunamadı"));
}

TEST_F(TransferWindow, ColumnCheckRefusesBadBoxesAndWritesNothing) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    // Box 9 is the end of the second answers; 201 is one above the largest value the message
    // allows.
    window->Text2[9]->setText(QStringLiteral("201"));
    click("Command2");
    EXPECT_EQ(dlg().messages().back(),
              QStringLiteral("Girmiş olduğunuz değerleri tekrar kontrol edin. En küçük değer 1 ve en büyük değer 200 "
                             "olabilir"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Degzova2.ini"))));

    // The refused window is still open with the bad value in it, so all boxes are set again. That
    // leaves the next change as the only error.
    setZova2Columns(*window);
    window->Text2[7]->setText(QStringLiteral("32"));  // the first answers end before they start
    click("Command2");
    EXPECT_EQ(dlg().messages().back(),
              QStringLiteral("G. Yetenek alanının bitiş değeri (32) başlangıç değerinden (33) küçük olamaz."));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->transferred());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Degzova2.ini"))));
}

TEST_F(TransferWindow, AFormWithoutBookletOrDepartmentColumnIsTransferred) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    // Start before end, so that a value the emptied start puts into the end box is removed by the
    // second clear. Empty boxes here and zeros below are two ways to say that the form has no such
    // column.
    for (int box : {10, 11}) window->Text2[box]->clear();
    window->Text2[12]->setText(QStringLiteral("0"));
    window->Text2[13]->setText(QStringLiteral("0"));
    click("Command2");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    EXPECT_TRUE(window->transferred());
    ASSERT_EQ(window->transferredSheets().size(), 1u);
    EXPECT_EQ(window->transferredSheets()[0].E_Kit, QStringLiteral(" ")) << "a blank booklet, which counts as A";
    EXPECT_EQ(window->transferredSheets()[0].E_Tur, QStringLiteral(" "));
}

TEST_F(TransferWindow, EnterPressesTheFocusedButton) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    writeFile(QStringLiteral("Degzova2.ini"), " 0 \r\n 1 \r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    // Qt reports the main Enter key and the one on the number pad as different keys, so both are
    // tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QPushButton* clear = child<QPushButton>("Command4");
        clear->setFocus();
        QTest::keyClick(clear, key);
        // In an edit box, Enter starts the transfer and closes the window. A window still open
        // shows that the focused button took the key instead.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(text("Text2_4"), QString()) << "the boxes were emptied";
        setZova2Columns(*window);
    }
    QPushButton* exit = child<QPushButton>("Command3");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->transferred());
    EXPECT_EQ(window->readerPath(), QString());
    EXPECT_EQ(readFile(QStringLiteral("Degzova2.ini")), QByteArray(" 0 \r\n 1 \r\n")) << "layout not rewritten";
}

TEST_F(TransferWindow, PreviewsShowALongNameFromItsFirstCharacter) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("SEVG\x98 NUR ERDALO\xA6LU", 'A') + "\r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    QLineEdit* name = child<QLineEdit>("Text3_0");
    // The reader's bytes 98 and A6 show as İ and Ğ. The name is exactly 19 characters long and
    // fills its columns without a trailing blank.
    EXPECT_EQ(name->text(), QStringLiteral("SEVGİ NUR ERDALOĞLU"));
    // setText() leaves the cursor at the end, which scrolls a narrow box to the last letters.
    // Position 0 keeps the beginning in view.
    EXPECT_EQ(name->cursorPosition(), 0);
    for (int k = 0; k < evaluation::kReaderFieldCount; ++k) EXPECT_EQ(window->Text3[k]->cursorPosition(), 0) << k;
}

TEST_F(TransferWindow, DegerlendirSavesTheLayoutAndTransfersEverySheet) {
    // The literal is split after \x9E because the E that follows is a hexadecimal digit and would
    // be read as part of the escape. The second line feed at the end makes an empty line, which is
    // no sheet.
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\n" + zova2Line("AY\x9E" "E", 'B') + "\n\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    QTest::keyClick(child<QLineEdit>("Text2_15"), Qt::Key_Return);  // Enter presses "&Değerlendir"
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(window->transferred());
    ASSERT_EQ(window->transferredSheets().size(), 2u);
    EXPECT_EQ(window->transferredSheets()[1].lineNumber, 2);
    EXPECT_EQ(window->readerPath(), path(QStringLiteral("okuma.dat")));
    // The file holds the name mode, then the sixteen boxes in order, each with a blank on both
    // sides and CR LF behind it.
    EXPECT_EQ(readFile(QStringLiteral("Degzova2.ini")),
              QByteArray(" 0 \r\n 1 \r\n 19 \r\n 0 \r\n 0 \r\n 20 \r\n 30 \r\n 33 \r\n 107 \r\n 108 \r\n 182 \r\n 31 \r\n"
                         " 31 \r\n 32 \r\n 32 \r\n 183 \r\n 192 \r\n"));

    // A new connection reads what was stored in the file, not what the window still holds in
    // memory.
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    dao::Recordset rs = db.openTable(QStringLiteral("ZOGECICI2"));
    const std::vector<ReadSheet> sheets = evaluation_tests::storedSheets(rs);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].E_Adi, QStringLiteral("AYŞE").leftJustified(19, QLatin1Char(' ')));
    EXPECT_EQ(sheets[1].E_Kit, QStringLiteral("B"));
    EXPECT_EQ(sheets[0].E_CevFen, QString(75, QLatin1Char('C')));

    // The next opening reads the saved layout back.
    window.reset();
    open(core::Mode::Zova2);
    EXPECT_EQ(text("Text2_7"), QStringLiteral("107"));
    EXPECT_EQ(text("Text2_1"), QStringLiteral("19")) << "start 1 + 19 - 1";
}

TEST_F(TransferWindow, ExitEscAndTitleBarCloseTransferNothing) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    writeFile(QStringLiteral("Degzova2.ini"), " 0 \r\n 1 \r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    click("Command3");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->transferred());
    EXPECT_EQ(window->readerPath(), QString());
    EXPECT_EQ(readFile(QStringLiteral("Degzova2.ini")), QByteArray(" 0 \r\n 1 \r\n")) << "layout kept";
    window.reset();

    open(core::Mode::Zova2);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->readerPath(), QString());
    window.reset();

    open(core::Mode::Zova2);
    // Unlike the exit button and Esc, closing by the title bar leaves readerPath() filled. A
    // caller has to ask transferred() to learn whether sheets were loaded.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->transferred());
    EXPECT_EQ(window->readerPath(), path(QStringLiteral("okuma.dat"))) << "the path stays, the run still stops";
}

TEST_F(TransferWindow, AReaderFileGoneBeforeTheTransferIsAFileError) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    // Removed only after the window has opened, so the opening checks and the column check pass
    // and the transfer itself is the first step to fail.
    QFile::remove(path(QStringLiteral("okuma.dat")));
    click("Command2");
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosya Hatası   !!!"));
    // A file error ends the window, whereas refused columns leave it open for correction.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->transferred());
}

// A read-sheet table that cannot be emptied (a full disk) keeps the sheets of the earlier load,
// and none of the file joins them.
TEST_F(TransferWindow, ATableThatCannotBeEmptiedKeepsTheEarlierSheetsAlone) {
    writeFile(QStringLiteral("okuma.dat"), zova2Line("AHMET", 'A') + "\r\n");
    std::vector<ReadSheet> earlier;
    {
        dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        dao::Recordset rs = db.openTable(QStringLiteral("ZOGECICI2"));
        for (const char* name : {"ESKİ BİR", "ESKİ İKİ"}) {
            rs.addNew();
            rs.setValue(QStringLiteral("E_Adi"), QString::fromUtf8(name));
            rs.update();
        }
        dao::Recordset back = db.openTable(QStringLiteral("ZOGECICI2"));
        // Read back through the same helper as the later result, so fields that were never set
        // compare equal on both sides.
        earlier = evaluation_tests::storedSheets(back);
        // The trigger is stored in the database file and therefore also acts on the window's own
        // connection. It runs once for each deleted row, so it needs the two rows added above.
        // Inserts are not blocked: new sheets could still get in if the failed emptying were
        // ignored.
        ASSERT_EQ(sqlite3_exec(db.handle(),
                               "CREATE TRIGGER full BEFORE DELETE ON ZOGECICI2 BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    open(core::Mode::Zova2);
    setZova2Columns(*window);
    click("Command2");
    EXPECT_FALSE(window->transferred());
    ASSERT_FALSE(dlg().messages().empty());
    EXPECT_TRUE(dlg().messages().back().startsWith(QStringLiteral("Okunan kağıtlar aktarılamadı."))) << dlg().messages().back().toStdString();

    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    dao::Recordset rs = db.openTable(QStringLiteral("ZOGECICI2"));
    const std::vector<ReadSheet> after = evaluation_tests::storedSheets(rs);
    ASSERT_EQ(after.size(), earlier.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(evaluation_tests::sameSheet(after[i], earlier[i])) << i;
}
