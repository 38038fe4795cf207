// The group-codes window "Kod Girişi": browsing with its messages, the images each action shows,
// searching by number, adding, changing and deleting groups, and leaving.
#include "setup/frmGruplar.h"
#include "support/InstallFolder.h"
#include "support/Typing.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

using forms::MsgResult;

class GroupsWindowTest : public testing_support::InstallFolderTest {
protected:
    void addGroups(std::initializer_list<std::pair<const char*, const char*>> groups) {
        dao::Database db = dao::Database::open(QStringLiteral("sinav.mdb"));
        dao::Recordset rs = db.openTable(QStringLiteral("Gruplar"));
        for (const auto& [no, name] : groups) {
            rs.addNew();
            rs.setValue(QStringLiteral("E_GrNO"), QString::fromUtf8(no));
            rs.setValue(QStringLiteral("E_GrAd"), QString::fromUtf8(name));
            rs.update();
        }
    }
    // The groups stored, as "no:name" in the table's order.
    QStringList stored() {
        dao::Database db = dao::Database::open(QStringLiteral("sinav.mdb"));
        dao::Recordset rs = db.openTable(QStringLiteral("Gruplar"));
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("E_GrNO")) + ":" + rs.text(QStringLiteral("E_GrAd"));
        return out;
    }

    setup::frmGruplar& open() {
        window = std::make_unique<setup::frmGruplar>();
        window->show();
        return *window;
    }
    QToolButton* image(int i) { return window->findChild<QToolButton*>(QStringLiteral("Image%1").arg(i)); }
    void click(int i) { QTest::mouseClick(image(i), Qt::LeftButton); }
    QLineEdit* number() { return window->findChild<QLineEdit*>(QStringLiteral("txtFields_1")); }
    QLineEdit* name() { return window->findChild<QLineEdit*>(QStringLiteral("txtFields_0")); }
    QString boxes() { return number()->text() + ":" + name()->text(); }
    // The images shown, as a string of the designed numbers in order 2..10 ("-" where hidden).
    QString images() {
        QString s;
        for (int i = 2; i <= 10; ++i)
            s += image(i)->isVisible() ? QString::number(i % 10) : QStringLiteral("-");
        return s;
    }
    void TearDown() override {
        window.reset();
        InstallFolderTest::TearDown();
    }

    std::unique_ptr<setup::frmGruplar> window;
};

// The images of each state, as images() writes them (navigation 2-5, Ara 6, Yeni Kayıt 7,
// Kaydet 8, Temizle 9, Sil 0).
const QString kIdle = QStringLiteral("234567-9-");
const QString kBrowsing = QStringLiteral("2345--890");
const QString kShown = QStringLiteral("234567890");
const QString kAdding = QStringLiteral("------89-");

TEST_F(GroupsWindowTest, AnEmptyTableSaysSoAndTakesItsFirstGroup) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kod Girişi"));
    EXPECT_EQ(images(), kIdle);
    for (int i : {2, 3, 4, 5})
        click(i);
    EXPECT_EQ(dlg().messages(), std::vector<QString>(4, QStringLiteral("Dosyada Kayıt Bulunmamaktadır")));
    EXPECT_EQ(dlg().asked.back().icon, forms::MsgIcon::Exclamation);

    QTest::keyClicks(number(), QStringLiteral("12"));
    click(6);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosyada kayıt bulunmamaktadır"));
    EXPECT_EQ(boxes(), QStringLiteral(":"));

    click(7);
    EXPECT_TRUE(window->adding());
    EXPECT_EQ(images(), kAdding);
    testing_support::typeText(name(), QStringLiteral("Sayısal a"));
    click(8);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Eksik bilgi girişi yaptınız"));
    EXPECT_TRUE(stored().isEmpty());
    QTest::keyClicks(number(), QStringLiteral("1a"));
    click(8);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1a:Sayısal a")});  // no key filter: typed as is
    EXPECT_FALSE(window->adding());
    EXPECT_EQ(images(), kIdle);
    EXPECT_EQ(boxes(), QStringLiteral("1a:Sayısal a"));
    // The stored group is current: "Sil" deletes it.
    click(2);
    click(10);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(boxes(), QStringLiteral(":"));
}

TEST_F(GroupsWindowTest, BrowsingStartsAtTheFirstRecordUnshownAndStopsAtBothEnds) {
    addGroups({{"1", "Bir"}, {"2", "İki"}, {"3", "Üç"}});
    open();
    click(3);  // Önceki right after opening: the first record is current but not shown
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosyadaki İlk Kayıt"));
    EXPECT_EQ(dlg().asked.back().icon, forms::MsgIcon::None);
    EXPECT_EQ(boxes(), QStringLiteral(":"));
    EXPECT_EQ(images(), kBrowsing);
    click(4);
    EXPECT_EQ(boxes(), QStringLiteral("2:İki"));
    click(5);
    EXPECT_EQ(boxes(), QStringLiteral("3:Üç"));
    name()->setText(QStringLiteral("değişen"));
    click(4);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosyadaki Son Kayıt"));
    EXPECT_EQ(name()->text(), QStringLiteral("değişen"));  // edits are kept
    click(2);
    EXPECT_EQ(boxes(), QStringLiteral("1:Bir"));
    click(9);  // Temizle brings Ara and Yeni Kayıt back
    EXPECT_EQ(images(), kIdle);
}

TEST_F(GroupsWindowTest, ChangingAShownRecordChangesItAndAddsNone) {
    addGroups({{"1", "Bir"}, {"2", "İki"}});
    open();
    click(4);
    click(4);
    number()->setText(QStringLiteral("20"));
    click(8);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:Bir"), QStringLiteral("20:İki")}));
    // Boxes that show no record (after "Temizle") add a new group instead of overwriting one.
    click(9);
    number()->setText(QStringLiteral("3"));
    name()->setText(QStringLiteral("Üç"));
    click(8);
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(GroupsWindowTest, SearchFindsTheTypedNumberAsAValueWithoutRegardToCase) {
    addGroups({{"A1", "Birinci"}, {"x'1", "Tırnaklı"}, {"A1", "İkinci A1"}});
    open();
    number()->setText(QStringLiteral("a1"));
    click(6);
    EXPECT_EQ(boxes(), QStringLiteral("A1:Birinci"));  // the first of two in the table's order
    EXPECT_EQ(images(), kShown);
    number()->setText(QStringLiteral("x'1"));
    click(6);
    EXPECT_EQ(boxes(), QStringLiteral("x'1:Tırnaklı"));
    number()->setText(QStringLiteral("' o"));
    click(6);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Aradığınız Kayıt Bulunamadı"));
    EXPECT_EQ(name()->text(), QStringLiteral("Tırnaklı"));
    dlg().asked.clear();
    number()->clear();
    click(6);
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(GroupsWindowTest, DeleteAsksFirstAndShowsTheNextOrTheNewLastRecord) {
    addGroups({{"1", "Bir"}, {"2", "İki"}, {"3", "Üç"}});
    open();
    click(5);
    dlg().messageAnswers = {MsgResult::Cancel};
    click(10);
    EXPECT_EQ(dlg().asked.back().text, QStringLiteral("Bu kayıt silinecek"));
    EXPECT_EQ(dlg().asked.back().buttons, forms::MsgButtons::OkCancel);
    EXPECT_EQ(stored().size(), 3);
    click(10);  // OK on the last record: the new last one is shown
    EXPECT_EQ(boxes(), QStringLiteral("2:İki"));
    click(2);
    click(10);  // on the first: the next one
    EXPECT_EQ(boxes(), QStringLiteral("2:İki"));
    click(10);  // the only one left: the view is cleared
    EXPECT_EQ(boxes(), QStringLiteral(":"));
    EXPECT_TRUE(stored().isEmpty());
    click(2);
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Dosyada Kayıt Bulunmamaktadır"));
}

TEST_F(GroupsWindowTest, LeavingWhileAddingStoresNothingAndEscDoesNotEndTheProgram) {
    open();
    click(7);
    name()->setText(QStringLiteral("Yarım"));
    number()->setText(QStringLiteral("9"));
    QTest::keyClick(name(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endCalls(), 0);
    EXPECT_TRUE(stored().isEmpty());

    open();
    click(7);
    number()->setText(QStringLiteral("9"));
    window->close();  // the title bar
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(GroupsWindowTest, AStoreTheTableRefusesSaysSoAndKeepsWhatWasTyped) {
    open();
    dao::Database::open(QStringLiteral("sinav.mdb")).deleteField(QStringLiteral("Gruplar"), QStringLiteral("E_GrAd"));
    click(7);
    name()->setText(QStringLiteral("Ad"));
    number()->setText(QStringLiteral("5"));
    click(8);
    ASSERT_FALSE(dlg().messages().empty());
    EXPECT_TRUE(dlg().messages().back().startsWith(QStringLiteral("Grup kaydedilemedi.")));
    EXPECT_TRUE(window->adding());
    EXPECT_EQ(boxes(), QStringLiteral("5:Ad"));
}

}  // namespace
