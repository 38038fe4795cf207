// The first mode's check: the import of the reader file behind "&Kontrol", the panel Frame2 with
// its navigation, search, storing, deleting and picker, and "Çıkış" writing the file back.
#include "CheckFixture.h"

#include "checking/ReadSheetFile.h"
#include "checking/RowPicker.h"
#include "checking/ZovaCheckPanel.h"

#include "platform/forms/DataControlBar.h"
#include "platform/forms/Twips.h"
#include "support/Typing.h"

#include <QFileInfo>
#include <QTableView>
#include <QTimer>

namespace checking_tests {
namespace {

using forms::MsgResult;

class ZovaCheck : public CheckTest {
protected:
    // "&Kontrol" answered with OK at the note and the name at the prompt.
    checking::ZovaCheckPanel* importFile(const QString& name) {
        dlg().messageAnswers.push_back(MsgResult::Ok);
        dlg().inputAnswers.push_back(name);
        ana->kontrol_Click();
        return testing_support::control<checking::ZovaCheckPanel>(*ana, "Frame2");
    }
    checking::ZovaCheckPanel* importLines(const QStringList& texts, const char* end = "\r\n") {
        writeFile(QStringLiteral("okunan.dat"), lines(texts, end));
        return importFile(QStringLiteral("okunan"));
    }
    QStringList storedNames() {
        QStringList names;
        for (const auto& s : checking::storedLines(dao::Database::open(QStringLiteral("sinav.mdb")),
                                                  checking::zovaCheckLayout(), {}))
            names << s.sheet[0].trimmed();
        return names;
    }
    void seedTable(const QStringList& names) {
        std::vector<checking::CheckLine> lines;
        for (const QString& n : names)
            lines.push_back({{n, {}, {}, {}, QStringLiteral("A")}, {}});
        dao::Database db = dao::Database::open(QStringLiteral("sinav.mdb"));
        checking::replaceReadSheets(db, checking::zovaCheckLayout(), lines);
    }
};

TEST_F(ZovaCheck, ImportsAFileOfLineFeedsAsOneSheetPerLineAndHoldsTheLock) {
    auto* panel = importLines({zovaLine("BİR"), zovaLine("İKİ"), zovaLine("ÜÇ")}, "\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->caption(), QStringLiteral("okunan.dat"));
    EXPECT_EQ(panel->pos(), QPoint(forms::twipsToPixels(10), forms::twipsToPixels(840)));
    EXPECT_EQ(storedNames(), (QStringList{"BİR", "İKİ", "ÜÇ"}));
    EXPECT_EQ(text(panel, 0), zovaLine("BİR").left(20));
    EXPECT_EQ(text(panel, 4), QString(60, u'A'));
    EXPECT_EQ(shownImages(panel), QStringLiteral("10 8 12 7 2 3 4 5"));
    EXPECT_TRUE(ana->menusLocked());
    EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Bu bölüm sadece Dorvak kağıtları içindir."));
    EXPECT_EQ(dlg().asked[0].buttons, forms::MsgButtons::OkCancel);
    EXPECT_EQ(dlg().asked[1].text, QStringLiteral("Dosya Adını Giriniz"));
}

// Every way the command ends without the panel leaves the earlier sheets and gives the lock back.
TEST_F(ZovaCheck, EndingsWithoutThePanelKeepTheTableAndFreeTheLock) {
    writeFile(QStringLiteral("bos.dat"), "\r\n\r\n");
    writeFile(QStringLiteral("x.dat.dat"), lines({zovaLine("X")}));
    const struct {
        const char* what;
        MsgResult note;
        QString name;
        std::vector<QString> messages;  // after the note
        bool emptied;
    } cases[] = {
        {"cancel at the note", MsgResult::Cancel, {}, {}, false},
        {"no name", MsgResult::Ok, {}, {}, false},
        {"a missing file, named with .dat", MsgResult::Ok, QStringLiteral("yok"),
         {QStringLiteral("yok.dat isimli dosya bulunamadı")}, false},
        {"a name ending in .dat gets another", MsgResult::Ok, QStringLiteral("x"),
         {QStringLiteral("x.dat isimli dosya bulunamadı")}, false},
        {"a file of empty lines", MsgResult::Ok, QStringLiteral("bos"), {QStringLiteral("Dosyada bilgi bulunmamaktadır")},
         true},
    };
    for (const auto& c : cases) {
        seedTable({QStringLiteral("EARLIER")});
        dlg().asked.clear();
        dlg().messageAnswers = {c.note};
        dlg().inputAnswers = {c.name};
        ana->kontrol_Click();
        std::vector<QString> shown = messages();
        shown.erase(shown.begin());
        EXPECT_EQ(shown, c.messages) << c.what;
        EXPECT_EQ(storedNames(), c.emptied ? QStringList{} : QStringList{QStringLiteral("EARLIER")}) << c.what;
        EXPECT_FALSE(ana->menusLocked()) << c.what;
        EXPECT_FALSE(testing_support::control<checking::ZovaCheckPanel>(*ana, "Frame2")->isVisible()) << c.what;
    }
}

// A file that is there but cannot be read (here one whose every read fails) changes nothing.
TEST_F(ZovaCheck, AFileThatCannotBeReadLeavesTheTableAndIsNeverWrittenBack) {
    seedTable({QStringLiteral("EARLIER")});
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path(QStringLiteral("okunan.dat"))));
    auto* panel = importFile(QStringLiteral("okunan"));
    EXPECT_EQ(messages().back(), QStringLiteral("okunan.dat isimli dosya okunamadı"));
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("EARLIER")});
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("okunan.dat"))).isSymLink());
}

TEST_F(ZovaCheck, TheSecondModeHasNoCheckScreen) {
    seedTable({QStringLiteral("EARLIER")});
    ana->zova2_Click();
    ana->kontrol_Click();
    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_TRUE(ana->windowTitle().startsWith(QStringLiteral("ZOVA2 ")));
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("EARLIER")});
}

TEST_F(ZovaCheck, NavigationStopsAtBothEndsWithItsMessages) {
    auto* panel = importLines({zovaLine("BİR"), zovaLine("İKİ"), zovaLine("ÜÇ")});
    ASSERT_TRUE(click(panel, 3));  // "Önceki" on the first
    EXPECT_EQ(messages().back(), QStringLiteral("Dosyadaki İlk Kayıt"));
    EXPECT_EQ(panel->records().absolutePosition(), 0);
    EXPECT_EQ(shownImages(panel), QStringLiteral("10 8 2 3 4 5"));  // "Ara" and "Yeni Kayıt" hidden
    EXPECT_FALSE(click(panel, 12));
    ASSERT_TRUE(click(panel, 4));
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("İKİ"));
    ASSERT_TRUE(click(panel, 5));
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("ÜÇ"));
    panel->box(0)->setText(QStringLiteral("TYPED"));
    ASSERT_TRUE(click(panel, 4));  // "Sonraki" on the last: the boxes are not refreshed
    EXPECT_EQ(messages().back(), QStringLiteral("Dosyadaki Son Kayıt"));
    EXPECT_EQ(text(panel, 0), QStringLiteral("TYPED"));
    ASSERT_TRUE(click(panel, 2));
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("BİR"));
    ASSERT_TRUE(click(panel, 9));  // "Temizle"
    EXPECT_EQ(shownImages(panel), QStringLiteral("12 7 2 3 4 5"));
}

// A sheet cut short shows empty boxes where it has nothing: no box keeps the sheet before it, which
// "Kaydet" would otherwise store into this one.
TEST_F(ZovaCheck, AShortSheetShowsEmptyBoxesWhereItHasNothing) {
    auto* panel = importLines({zovaLine("BİR", "22222222222", u'C', "D"), QStringLiteral("KISA")});
    ASSERT_TRUE(click(panel, 4));
    EXPECT_EQ(text(panel, 0), QStringLiteral("KISA"));
    for (int b : {1, 4, 5, 6, 7})
        EXPECT_TRUE(text(panel, b).isEmpty()) << b;
    EXPECT_EQ(text(panel, 2), QStringLiteral("A"));
}

TEST_F(ZovaCheck, ANameSearchStepsFromHitToHitWithTheTextOfItsFirstClick) {
    auto* panel = importLines({zovaLine("O'NEIL AYŞE"), zovaLine("DEMİR"), zovaLine("o'neil ali"), zovaLine("O*NEIL")});
    ASSERT_TRUE(click(panel, 9));
    QTest::keyClicks(panel->box(0), QStringLiteral("o'ne"));
    EXPECT_EQ(text(panel, 0), QStringLiteral("O'NE"));  // the key filter upper-cases
    ASSERT_TRUE(click(panel, 12));
    EXPECT_EQ(panel->records().absolutePosition(), 0);
    ASSERT_TRUE(click(panel, 12));  // the box now shows the hit; the search goes on with "O'NE"
    EXPECT_EQ(panel->records().absolutePosition(), 2);
    EXPECT_TRUE(messages().empty() || messages().back() != QStringLiteral("Aradığınız Kayıt Bulunamadı"));
    ASSERT_TRUE(click(panel, 12));
    EXPECT_EQ(messages().back(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
    EXPECT_EQ(panel->records().absolutePosition(), 2);
    EXPECT_FALSE(panel->SearchActive);
}

TEST_F(ZovaCheck, SaveFillsTheAnswerBoxesAndRefusesASheetWithoutNameOrNumber) {
    auto* panel = importLines({zovaLine("BİR")});
    ASSERT_TRUE(click(panel, 7));  // "Yeni Kayıt"
    EXPECT_EQ(shownImages(panel), QStringLiteral("8"));
    QTest::keyClicks(panel->box(0), QStringLiteral("yeni"));
    QTest::keyClicks(panel->box(4), QStringLiteral("abc"));
    ASSERT_TRUE(click(panel, 8));
    EXPECT_EQ(messages().back(), QStringLiteral("Eksik bilgi girişi yaptınız"));
    EXPECT_EQ(text(panel, 4), QStringLiteral("ABC") + blanks(57));
    EXPECT_EQ(text(panel, 7), blanks(60));
    EXPECT_EQ(text(panel, 2), QStringLiteral("A"));
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("BİR")});

    QTest::keyClicks(panel->box(1), QStringLiteral("22222222222"));
    panel->box(5)->setText(QString(59, u'B'));  // one short: the next box keeps its question numbers
    ASSERT_TRUE(click(panel, 8));
    EXPECT_EQ(shownImages(panel), QStringLiteral("12 7 2 3 4 5"));
    EXPECT_EQ(panel->records().absolutePosition(), 1);
    EXPECT_EQ(panel->SheetAddMode, 0);

    ASSERT_TRUE(click(panel, 1));  // "Çıkış"
    const QByteArray file = readFile(QStringLiteral("okunan.dat"));
    const QString second = QStringLiteral("YENİ") + blanks(16) + QStringLiteral("22222222222") + QStringLiteral("ABC") +
                           blanks(57) + QString(59, u'B') + blanks(1) + blanks(120) + QStringLiteral("A");
    EXPECT_EQ(file, lines({zovaLine("BİR"), second}));
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ZovaCheck, DeletingMovesToTheNextSheetAndAsksWithThePrefixOnce) {
    auto* panel = importLines({zovaLine("BİR"), zovaLine("İKİ"), zovaLine("ÜÇ")});
    ASSERT_TRUE(click(panel, 5));
    Module1::DeletePromptPrefix = QStringLiteral("ÖNCE") + QChar(13);
    dlg().messageAnswers = {MsgResult::Cancel};
    ASSERT_TRUE(click(panel, 10));
    EXPECT_EQ(dlg().asked.back().text, QStringLiteral("ÖNCE\rBu kayıt silinecek"));
    EXPECT_EQ(dlg().asked.back().icon, forms::MsgIcon::Exclamation);
    EXPECT_TRUE(Module1::DeletePromptPrefix.isEmpty());
    EXPECT_EQ(storedNames().size(), 3);

    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));  // the last of three: the new last is shown
    EXPECT_EQ(dlg().asked.back().text, QStringLiteral("Bu kayıt silinecek"));
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("İKİ"));
    ASSERT_TRUE(click(panel, 2));
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));  // the first: the next one is shown
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("İKİ"));
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));  // the only one: the boxes are cleared, the panel stays
    EXPECT_TRUE(text(panel, 0).isEmpty());
    EXPECT_EQ(shownImages(panel), QStringLiteral("12 7 2 3 4 5"));
    EXPECT_TRUE(storedNames().isEmpty());
    ASSERT_TRUE(click(panel, 1));
    EXPECT_EQ(readFile(QStringLiteral("okunan.dat")), QByteArray());
}

// A file that cannot be written stays as it was; the user chooses between going back to the panel
// with what was typed (İptal) and closing without writing (Tamam), which gives the lock back.
TEST_F(ZovaCheck, AWriteBackThatFailsLetsTheUserStayOrCloseWithoutWriting) {
    auto* panel = importLines({zovaLine("BİR"), zovaLine("İKİ")});
    const QByteArray old = readFile(QStringLiteral("okunan.dat"));
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));
    panel->box(4)->setText(QStringLiteral("TYPED"));
    const QString question = QStringLiteral("okunan.dat isimli dosyaya yazılamadı; dosya eski haliyle duruyor.\r"
                                            "Tamam: dosyaya yazmadan kapatılır. İptal: ekran açık kalır.");

    dlg().messageAnswers = {MsgResult::Cancel};
    withFileSizeLimit(100, [&] { EXPECT_TRUE(click(panel, 1)); });
    EXPECT_EQ(dlg().asked.back().text, question);
    EXPECT_EQ(dlg().asked.back().buttons, forms::MsgButtons::OkCancel);
    EXPECT_EQ(readFile(QStringLiteral("okunan.dat")), old);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ana->menusLocked());
    EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("İKİ"));
    EXPECT_EQ(text(panel, 4), QStringLiteral("TYPED"));

    dlg().messageAnswers = {MsgResult::Ok};
    withFileSizeLimit(100, [&] { EXPECT_TRUE(click(panel, 1)); });
    EXPECT_EQ(dlg().asked.back().text, question);
    EXPECT_EQ(readFile(QStringLiteral("okunan.dat")), old);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("İKİ")});  // the corrections stay in the table
}

// Names are typed by the Turkish upper case, so a typed name searches and stores as it is written;
// the answers and the booklet keep the key letters ("i" is the key letter I).
TEST_F(ZovaCheck, NamesAreTypedInTurkishUpperCaseAndAnswersInKeyLetters) {
    auto* panel = importLines({zovaLine("ELIF KAYA"), zovaLine("ELİF ŞAHİN"), zovaLine("ILGAZ")});
    ASSERT_TRUE(click(panel, 9));
    const struct {
        int box;
        QString typed;
        QString shown;
    } cases[] = {
        {0, QStringLiteral("elif şahin"), QStringLiteral("ELİF ŞAHİN")},
        {0, QStringLiteral("ılgaz"), QStringLiteral("ILGAZ")},
        {4, QStringLiteral("aibıe"), QStringLiteral("AIBIE")},
        {2, QStringLiteral("i"), QStringLiteral("I")},
    };
    for (const auto& c : cases) {
        panel->box(c.box)->clear();
        testing_support::typeText(panel->box(c.box), c.typed);
        EXPECT_EQ(text(panel, c.box), c.shown) << c.typed.toStdString();
    }

    ASSERT_TRUE(click(panel, 9));
    QTest::keyClicks(panel->box(0), QStringLiteral("elif"));
    ASSERT_TRUE(click(panel, 12));
    EXPECT_EQ(panel->records().absolutePosition(), 1);
    ASSERT_TRUE(click(panel, 12));
    EXPECT_EQ(messages().back(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));

    ASSERT_TRUE(click(panel, 7));
    QTest::keyClicks(panel->box(0), QStringLiteral("yeni aday"));
    QTest::keyClicks(panel->box(1), QStringLiteral("1"));
    ASSERT_TRUE(click(panel, 8));
    EXPECT_EQ(storedNames().back(), QStringLiteral("YENİ ADAY"));
}

// The load removes what a write-back of the same file killed before its rename left beside it, and
// none of the user's own files there.
TEST_F(ZovaCheck, TheImportRemovesTheLeftoverOfAKilledWriteBackAndNothingElse) {
    writeFile(QStringLiteral(".okunan.dat.kontrol.QwErTy.tmp"), lines({zovaLine("YARIM")}));
    const QStringList users{QStringLiteral("okunan.dat.backup"), QStringLiteral("okunan.dat.eskisi"),
                            QStringLiteral("okunan.dat.AbCdEf"), QStringLiteral("okunan.dat.yedek1")};
    for (const QString& name : users)
        writeFile(name, lines({zovaLine("YEDEK")}));
    auto* panel = importLines({zovaLine("BİR")});
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral(".okunan.dat.kontrol.QwErTy.tmp"))));
    for (const QString& name : users)
        EXPECT_EQ(readFile(name), lines({zovaLine("YEDEK")})) << name.toStdString();
}

// What a line holds after the layout (a telephone, a department) no box shows; "Çıkış" without a
// correction gives the file back byte for byte, and so it does for a file in the exact layout.
TEST_F(ZovaCheck, ExitWithoutCorrectionsGivesTheFileBackByteForByte) {
    const QStringList exact{zovaLine("BİR"), zovaLine("İKİ", "22222222222", u'C', "D"), zovaLine("ÜÇ")};
    for (const auto& f : withAndWithoutTails(exact)) {
        writeFile(QStringLiteral("okunan.dat"), f.file);
        auto* panel = importFile(QStringLiteral("okunan"));
        ASSERT_TRUE(panel->isVisible()) << f.what;
        EXPECT_EQ(text(panel, 0).trimmed(), QStringLiteral("BİR")) << f.what;
        ASSERT_TRUE(click(panel, 1));
        EXPECT_FALSE(panel->isVisible()) << f.what;
        EXPECT_EQ(readFile(QStringLiteral("okunan.dat")), f.file) << f.what;
    }
}

// Each line's tail stays with its sheet: a corrected sheet keeps it, a deleted one takes it along
// (the sheets after it move up a place, their tails with them), and a sheet typed in has none,
// also when it takes the place of the last sheet, deleted just before, in a table opened anew in
// between (as compaction does), where the engine numbers it as the deleted one was.
TEST_F(ZovaCheck, TailsStayWithTheirSheetsThroughCorrectionsDeletionsAndNewSheets) {
    const auto tail = [](int i) { return QStringLiteral("TEL 0532 000 0%1").arg(i); };
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts << zovaLine(QStringLiteral("ADAY %1").arg(i)) + tail(i);
    auto* panel = importLines(texts);
    ASSERT_TRUE(click(panel, 4));  // the second sheet, corrected
    panel->box(4)->setText(QString(60, u'X'));
    ASSERT_TRUE(click(panel, 8));
    ASSERT_TRUE(click(panel, 4));  // the third, deleted
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));
    ASSERT_TRUE(click(panel, 5));  // the last, deleted
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));
    panel->records().close();
    panel->records().Refresh();
    ASSERT_TRUE(click(panel, 7));  // a new one
    QTest::keyClicks(panel->box(0), QStringLiteral("yeni"));
    QTest::keyClicks(panel->box(1), QStringLiteral("1"));
    ASSERT_TRUE(click(panel, 8));
    ASSERT_TRUE(click(panel, 1));

    const QString corrected = (QStringLiteral("ADAY 1") + blanks(20)).left(20) + QStringLiteral("11111111111") +
                              QString(60, u'X') + QString(180, u'A') + QStringLiteral("A");
    const QString typedIn = QStringLiteral("YENİ") + blanks(16) + QStringLiteral("1") + blanks(10) + blanks(240) +
                            QStringLiteral("A");
    EXPECT_EQ(readFile(QStringLiteral("okunan.dat")),
              lines({texts[0], corrected + tail(1), texts[3], typedIn}));
}

TEST_F(ZovaCheck, EscInABoxEndsTheProgramWithoutWritingBack) {
    auto* panel = importLines({zovaLine("BİR")});
    const QByteArray old = readFile(QStringLiteral("okunan.dat"));
    panel->box(0)->setFocus();
    QTest::keyClick(panel->box(0), Qt::Key_Escape);
    EXPECT_EQ(endCalls(), 1);
    EXPECT_EQ(readFile(QStringLiteral("okunan.dat")), old);
}

TEST_F(ZovaCheck, ComingBackToTheWindowKeepsTheSheetAndWhatWasTyped) {
    auto* panel = importLines({zovaLine("BİR"), zovaLine("İKİ")});
    ASSERT_TRUE(click(panel, 4));
    panel->box(0)->setText(QStringLiteral("TYPED"));
    panel->CheckRowPosition = 0;
    ana->Form_Activate();
    EXPECT_EQ(panel->records().absolutePosition(), 1);
    EXPECT_EQ(text(panel, 0), QStringLiteral("TYPED"));
}

// The picker opens on the panel's sheet and hands back the picked row, however it is closed.
TEST_F(ZovaCheck, ThePickerHandsItsRowBackToThePanel) {
    auto* panel = importLines({zovaLine("A1"), zovaLine("A2"), zovaLine("A3"), zovaLine("A4"), zovaLine("A5")});
    ASSERT_TRUE(click(panel, 4));
    ASSERT_TRUE(click(panel, 4));
    for (const bool byButton : {true, false}) {
        QString caption;
        QStringList headers;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<checking::RowPicker*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            caption = picker->bar()->caption();
            for (int c = 0; c < picker->grid()->model()->columnCount(); ++c)
                headers << picker->grid()->model()->headerData(c, Qt::Horizontal).toString();
            picker->grid()->setCurrentIndex(picker->grid()->model()->index(byButton ? 4 : 0, 0));
            if (byButton)
                QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("cmdClose")), Qt::LeftButton);
            else
                picker->close();
        });
        ASSERT_TRUE(click(panel, 11));
        EXPECT_EQ(caption, byButton ? QStringLiteral("Record: 3") : QStringLiteral("Record: 5"));
        EXPECT_EQ(headers, (QStringList{"Ad Soyad", "Grup", "Kitap", "Sözel", "Sayisal"}));
        EXPECT_EQ(panel->CheckRowPosition, byButton ? 4 : 0);
        EXPECT_EQ(text(panel, 0).trimmed(), byButton ? QStringLiteral("A5") : QStringLiteral("A1"));
        EXPECT_EQ(shownImages(panel), QStringLiteral("10 8 12 7 2 3 4 5"));
    }
}

// With every sheet deleted "Tablo" hands over -1; back from the empty picker the boxes stay empty,
// every image is shown, and "Sil" then deletes nothing.
TEST_F(ZovaCheck, TabloOnAnEmptyTableComesBackToEmptyBoxes) {
    auto* panel = importLines({zovaLine("BİR")});
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));
    long handedOver = -2;
    QTimer::singleShot(0, [&] {
        handedOver = panel->CheckRowPosition;
        if (QWidget* picker = QApplication::activeModalWidget())
            picker->close();
    });
    ASSERT_TRUE(click(panel, 11));
    EXPECT_EQ(handedOver, -1);
    EXPECT_EQ(panel->CheckRowPosition, -1);
    EXPECT_TRUE(text(panel, 0).isEmpty());
    EXPECT_EQ(shownImages(panel), QStringLiteral("10 8 12 7 2 3 4 5"));
    dlg().messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(click(panel, 10));
    EXPECT_TRUE(storedNames().isEmpty());
    EXPECT_TRUE(panel->isVisible());
}

}  // namespace
}  // namespace checking_tests
