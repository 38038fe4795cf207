// The course-achievement check window: its first activation loads the reader file, its searches
// and its closing write the sheets back once, whichever way it is closed.
#include "CheckFixture.h"

#include "checking/ReadSheetFile.h"
#include "checking/RowPicker.h"
#include "checking/frmDBSGECICI.h"

#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <QCloseEvent>

#include <functional>

namespace checking_tests {

// A course-achievement reader line of 129 columns.
inline QString dbLine(const QString& name, const QString& group, const QString& number, const QString& booklet = "A",
                      QChar answer = u'B') {
    return (name + blanks(20)).left(20) + (group + blanks(3)).left(3) + (number + blanks(5)).left(5) + booklet +
           QString(100, answer);
}

class DersBasariCheck : public CheckTest {
protected:
    // "&Kontrol" in course achievement, the prompt answered with the name.
    checking::frmDBSGECICI* open(const QString& name) {
        ana->zoz_Click();
        dlg().inputAnswers.push_back(name);
        ana->kontrol_Click();
        // The window deletes itself when its first activation is abandoned.
        QPointer<checking::frmDBSGECICI> window;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<checking::frmDBSGECICI*>(w))
                window = f;
        for (int i = 0; window && window->FirstActivation && i < 200; ++i)
            QTest::qWait(10);
        QApplication::processEvents();
        return window;
    }
    checking::frmDBSGECICI* openLines(const QStringList& texts, const char* end = "\r\n") {
        writeFile(QStringLiteral("ZOZ.dat"), lines(texts, end));
        return open(QStringLiteral("ZOZ"));
    }
    static bool isOpen(const QPointer<checking::frmDBSGECICI>& w) { return w && w->isVisible(); }
};

namespace {

TEST_F(DersBasariCheck, LoadsTheFileOnItsFirstActivationAndWritesItBackOnceWhenClosed) {
    auto* w = openLines({dbLine("AYŞE", "012", "00042", " "), dbLine("ÖMER", "013", "7"), QString()}, "\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Okunan Kağıtların Kontrolü"));
    EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Dosya Adını Giriniz"));
    EXPECT_EQ(dlg().asked[0].defaultText, QStringLiteral("ZOZ"));
    EXPECT_EQ(w->ReaderFileName, QStringLiteral("ZOZ.dat"));
    EXPECT_EQ(text(w, 0).trimmed(), QStringLiteral("AYŞE"));
    EXPECT_EQ(text(w, 3), QStringLiteral("A"));  // a blank booklet loads as A
    EXPECT_EQ(text(w, 4), QString(50, u'B'));
    EXPECT_TRUE(ana->menusLocked());

    int writes = 0;
    QFile::remove(path(QStringLiteral("ZOZ.dat")));
    ASSERT_TRUE(click(w, 1));  // "Çıkış"
    writes += QFile::exists(path(QStringLiteral("ZOZ.dat")));
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")),
              lines({dbLine("AYŞE", "012", "00042", "A"), dbLine("ÖMER", "013", "7")}));
    EXPECT_EQ(writes, 1);
    QApplication::processEvents();
    EXPECT_FALSE(ana->menusLocked());
}

TEST_F(DersBasariCheck, AnAbandonedFirstActivationClosesWithoutTouchingTableOrFile) {
    writeFile(QStringLiteral("ZOZ.dat.dat"), lines({dbLine("X", "1", "1")}));
    const struct {
        const char* what;
        QString name;
        std::vector<QString> messages;
    } cases[] = {
        {"no name", {}, {}},
        {"a missing file gets .dat once more", QStringLiteral("ZOZ.dat"), {QStringLiteral("ZOZ.dat.dat isimli dosya bulunamadı")}},
    };
    // A name of ZOZ.dat looks for ZOZ.dat.dat, which is there: rename it away for the missing case.
    QFile::rename(path(QStringLiteral("ZOZ.dat.dat")), path(QStringLiteral("other.dat")));
    for (const auto& c : cases) {
        dlg().asked.clear();
        QPointer<checking::frmDBSGECICI> w = open(c.name);
        EXPECT_EQ(messages(), c.messages) << c.what;
        QApplication::processEvents();
        EXPECT_FALSE(isOpen(w)) << c.what;
        EXPECT_FALSE(ana->menusLocked()) << c.what;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("ZOZ.dat")))) << c.what;
    }
}

TEST_F(DersBasariCheck, SearchesByNameStepOnAndByNumberFindTheFirst) {
    auto* w = openLines({dbLine("KAYA ALİ", "1", "00001"), dbLine("DEMİR", "1", "00002"), dbLine("KAYA VELİ", "2", "00001")});
    ASSERT_TRUE(click(w, 9));  // "Temizle"
    QTest::keyClicks(w->box(0), QStringLiteral("kaya"));
    ASSERT_TRUE(click(w, 12));
    EXPECT_EQ(w->records().absolutePosition(), 0);
    ASSERT_TRUE(click(w, 12));
    EXPECT_EQ(w->records().absolutePosition(), 2);
    ASSERT_TRUE(click(w, 12));
    EXPECT_EQ(messages().back(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
    EXPECT_EQ(w->records().absolutePosition(), 2);

    w->box(2)->setText(QStringLiteral("00002"));
    ASSERT_TRUE(click(w, 6));
    EXPECT_EQ(text(w, 0).trimmed(), QStringLiteral("DEMİR"));
    w->box(2)->setText(QStringLiteral("0'01"));
    ASSERT_TRUE(click(w, 6));
    EXPECT_EQ(messages().back(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
    EXPECT_EQ(w->records().absolutePosition(), 1);
    w->close();
}

TEST_F(DersBasariCheck, SaveNeedsEveryHeadBoxAndFillsTheAnswers) {
    auto* w = openLines({dbLine("BİR", "1", "1")});
    ASSERT_TRUE(click(w, 7));
    QTest::keyClicks(w->box(0), QStringLiteral("yeni"));
    QTest::keyClicks(w->box(2), QStringLiteral("9"));
    QTest::keyClicks(w->box(3), QStringLiteral("c"));
    ASSERT_TRUE(click(w, 8));
    EXPECT_EQ(messages().back(), QStringLiteral("Eksik bilgi girişi yaptınız"));
    EXPECT_EQ(text(w, 4), blanks(50));
    QTest::keyClicks(w->box(1), QStringLiteral("5"));
    ASSERT_TRUE(click(w, 8));
    EXPECT_EQ(w->records().absolutePosition(), 1);
    // Esc in a box does nothing here.
    QTest::keyClick(w->box(0), Qt::Key_Escape);
    EXPECT_EQ(endCalls(), 0);
    EXPECT_TRUE(isOpen(w));
    w->close();
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")),
              lines({dbLine("BİR", "1", "1"), (QStringLiteral("YENİ") + blanks(16)) + QStringLiteral("5  9    C") + blanks(100)}));
}

// What a line holds after column 129 (a telephone, a department) no box shows; closing without a
// correction gives the file back byte for byte, and so it does for a file in the exact layout.
TEST_F(DersBasariCheck, ClosingWithoutCorrectionsGivesTheFileBackByteForByte) {
    const QStringList exact{dbLine("AYŞE", "012", "00042", "B"), dbLine("ÖMER", "013", "7"), dbLine("CAN", "1", "1", "C")};
    for (const auto& f : withAndWithoutTails(exact)) {
        writeFile(QStringLiteral("ZOZ.dat"), f.file);
        QPointer<checking::frmDBSGECICI> w = open(QStringLiteral("ZOZ"));
        ASSERT_TRUE(isOpen(w)) << f.what;
        EXPECT_EQ(text(w, 0).trimmed(), QStringLiteral("AYŞE")) << f.what;
        ASSERT_TRUE(click(w, 1));
        QApplication::processEvents();
        EXPECT_FALSE(isOpen(w)) << f.what;
        EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), f.file) << f.what;
    }
}

// Each line's tail stays with its sheet: a corrected sheet keeps it, the last sheet deleted takes
// it along and the sheet typed in after it has none; nor has one typed in after every sheet went.
TEST_F(DersBasariCheck, TailsStayWithTheirSheetsThroughCorrectionsDeletionsAndNewSheets) {
    const auto tail = [](int i) { return QStringLiteral("TEL 0532 000 0%1").arg(i); };
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts << dbLine(QStringLiteral("ADAY %1").arg(i), "1", QString::number(i)) + tail(i);
    // Typed in, the name in lower case: the box shows it in upper case.
    const auto addSheet = [this](checking::frmDBSGECICI* w, const QString& name) {
        ASSERT_TRUE(click(w, 7));
        for (const auto& [box, typed] : {std::pair{0, name}, {1, QStringLiteral("2")}, {2, QStringLiteral("9")},
                                         {3, QStringLiteral("c")}})
            QTest::keyClicks(w->box(box), typed);
        ASSERT_TRUE(click(w, 8));
    };
    const auto typedIn = [](const QString& name) {
        return (name + blanks(20)).left(20) + QStringLiteral("2  9    C") + blanks(100);
    };

    QPointer<checking::frmDBSGECICI> w = openLines(texts);
    ASSERT_TRUE(isOpen(w));
    ASSERT_TRUE(click(w, 4));  // the second sheet, corrected
    w->box(1)->setText(QStringLiteral("7"));
    ASSERT_TRUE(click(w, 8));
    ASSERT_TRUE(click(w, 5));  // the last, deleted
    dlg().messageAnswers = {forms::MsgResult::Ok};
    ASSERT_TRUE(click(w, 10));
    addSheet(w, QStringLiteral("yeni"));
    ASSERT_TRUE(click(w, 1));
    QApplication::processEvents();
    const QString corrected = dbLine(QStringLiteral("ADAY 1"), "7", "1") + tail(1);
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), lines({texts[0], corrected, typedIn(QStringLiteral("YENİ"))}));

    w = open(QStringLiteral("ZOZ"));
    ASSERT_TRUE(isOpen(w));
    for (int i = 0; i < 3; ++i) {
        dlg().messageAnswers = {forms::MsgResult::Ok};
        ASSERT_TRUE(click(w, 10));
    }
    addSheet(w, QStringLiteral("son"));
    ASSERT_TRUE(click(w, 1));
    QApplication::processEvents();
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), lines({typedIn(QStringLiteral("SON"))}));
}

// A closing that cannot write keeps the old file and asks: İptal keeps the window with what was
// typed, Tamam closes it without writing and gives the lock back.
TEST_F(DersBasariCheck, AClosingThatCannotWriteLetsTheUserStayOrCloseWithoutWriting) {
    QPointer<checking::frmDBSGECICI> w = openLines({dbLine("BİR", "1", "1"), dbLine("İKİ", "1", "2")});
    ASSERT_TRUE(w);
    const QByteArray old = readFile(QStringLiteral("ZOZ.dat"));
    const QString question = QStringLiteral("ZOZ.dat isimli dosyaya yazılamadı; dosya eski haliyle duruyor.\r"
                                            "Tamam: dosyaya yazmadan kapatılır. İptal: ekran açık kalır.");
    const struct {
        const char* how;
        std::function<void()> close;
    } ways[] = {
        {"Çıkış", [&] { EXPECT_TRUE(click(w, 1)); }},
        {"the title bar", [&] { w->close(); }},
    };
    for (const auto& way : ways) {
        w->box(4)->setText(QStringLiteral("TYPED"));
        dlg().messageAnswers = {forms::MsgResult::Cancel};
        withFileSizeLimit(100, way.close);
        QApplication::processEvents();
        EXPECT_EQ(dlg().asked.back().text, question) << way.how;
        EXPECT_EQ(dlg().asked.back().buttons, forms::MsgButtons::OkCancel) << way.how;
        EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), old) << way.how;
        ASSERT_TRUE(isOpen(w)) << way.how;
        EXPECT_EQ(text(w, 4), QStringLiteral("TYPED")) << way.how;
        EXPECT_TRUE(ana->menusLocked()) << way.how;
    }

    dlg().messageAnswers = {forms::MsgResult::Ok};
    withFileSizeLimit(100, [&] { EXPECT_TRUE(click(w, 1)); });
    QApplication::processEvents();
    EXPECT_EQ(dlg().asked.back().text, question);
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), old);
    EXPECT_FALSE(isOpen(w));
    EXPECT_FALSE(ana->menusLocked());
}

// The name box types the Turkish upper case, so "elif" finds "ELİF ŞAHİN" and not "ELIF KAYA";
// the booklet and answer boxes keep the key letters.
TEST_F(DersBasariCheck, TheNameBoxTypesTurkishUpperCase) {
    QPointer<checking::frmDBSGECICI> w =
        openLines({dbLine("ELIF KAYA", "1", "00001"), dbLine("ELİF ŞAHİN", "1", "00002")});
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(w, 9));
    QTest::keyClicks(w->box(0), QStringLiteral("elif"));
    EXPECT_EQ(text(w, 0), QStringLiteral("ELİF"));
    ASSERT_TRUE(click(w, 12));
    EXPECT_EQ(w->records().absolutePosition(), 1);
    EXPECT_EQ(text(w, 0).trimmed(), QStringLiteral("ELİF ŞAHİN"));
    for (int box : {3, 4, 5}) {
        w->box(box)->clear();
        QTest::keyClicks(w->box(box), QStringLiteral("i"));
        EXPECT_EQ(text(w, box), QStringLiteral("I")) << box;
    }
    w->close();
}

// On an empty table the picker hands back -1 and the window shows nothing; with sheets the picked
// row comes back, and only the picker's return moves the window.
TEST_F(DersBasariCheck, ThePickerHandsBackItsRowOrNoneOnAnEmptyTable) {
    auto* w = openLines({dbLine("BİR", "1", "1"), dbLine("İKİ", "1", "2"), dbLine("ÜÇ", "1", "3")});
    long seenInPicker = -2;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<checking::RowPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), QStringLiteral("FrmGridD"));
        seenInPicker = picker->position();
        picker->grid()->setCurrentIndex(picker->grid()->model()->index(1, 0));
        picker->accept();
    });
    ASSERT_TRUE(click(w, 11));
    EXPECT_EQ(seenInPicker, 0);
    EXPECT_EQ(text(w, 0).trimmed(), QStringLiteral("İKİ"));
    w->box(0)->setText(QStringLiteral("TYPED"));
    w->CheckRowPosition = 0;
    w->Form_Activate();  // a later activation leaves the sheet and the typed text
    EXPECT_EQ(text(w, 0), QStringLiteral("TYPED"));

    for (int i = 0; i < 3; ++i) {
        dlg().messageAnswers = {forms::MsgResult::Ok};
        ASSERT_TRUE(click(w, 10));
    }
    QTimer::singleShot(0, [&] {
        if (auto* picker = qobject_cast<checking::RowPicker*>(QApplication::activeModalWidget())) {
            seenInPicker = picker->grid()->model()->rowCount();
            picker->close();
        }
    });
    ASSERT_TRUE(click(w, 11));
    EXPECT_EQ(seenInPicker, 0);
    EXPECT_EQ(w->CheckRowPosition, -1);
    EXPECT_TRUE(text(w, 0).isEmpty());
    w->close();
    EXPECT_EQ(readFile(QStringLiteral("ZOZ.dat")), QByteArray());
}

}  // namespace
}  // namespace checking_tests
