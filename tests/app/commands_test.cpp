// The menu bar, the toolbar and its dispatch, the full-screen switch, the hints dialog,
// "Genel Sa&bitler" and the file dialogs.
#include "AnaFixture.h"

#include "app/clsDialog.h"
#include "app/frmIpucu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace app_tests {
namespace {

using CommandsTest = AnaTest;

TEST_F(CommandsTest, MenuBarHoldsEveryItemInOrderWithItsCaption) {
    Ana& a = make();
    const QList<QAction*> top = a.menuBar()->actions();
    // A failed ASSERT leaves the test at once, so the indexing below never runs past a shorter
    // menu bar; the EXPECT checks carry on and report every wrong caption.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&Sınav"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Bilgi"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("&Raporlar"));

    // One expected menu entry. Hidden entries are listed too, because QMenu::actions() returns an
    // action whether or not it is visible, and they count towards size and order.
    struct Item {
        const char* name;  // "" for a separator
        const char* caption;
        bool visible;
    };
    // Each menu is found by object name and paired with its full contents. Position matters:
    // "sinav" must hold 13 actions, three of them separators, with "cikis" at index 12.
    const std::pair<QMenu*, std::vector<Item>> menus[] = {
        {control<QMenu>(a, "sinav"),
         {{"YUX", "&ZOVA", true}, {"zova2", "Z&OVA2", true}, {"zoz", "&Ders Başarı", true}, {"", "", true},
          {"grupgir", "&Grup Bilgi Girişi", true}, {"dosduz", "Dosya Dü&zenleme", true},
          {"sinavdegis", "Sınav &No Değiştir", true}, {"sinavsil", "Sına&v Sil", true}, {"", "", true},
          {"ipucu", "İ&pucu", true}, {"gensab", "Genel Sa&bitler", true}, {"", "", true},
          {"cikis", "Çı&kış", true}}},
        {control<QMenu>(a, "bilgi"),
         {{"cevap", "&Cevap Anahtarları", true}, {"sabit", "&Sabit bilgiler", true},
          {"optik", "&Optik Okuyucu", true}, {"kontrol", "&Kontrol", true},
          {"degerlendirme", "&Değerlendirme", true}}},
        {control<QMenu>(a, "raporlar1"),
         {{"karneliste", "&Karne ve Listeler", true}, {"fre1", "&Soru Analizi (Genel)", false},
          {"fre2", "Soru &Analizi (Grup)", false}, {"OgrFrek", "Soru Analizi (Öğrenci)", false},
          {"pugrgraf", "Puanlara Göre Karşılaştırmalı Grup &Grafiği", false},
          {"degrgraf", "Derslere Göre Karşılaştırmalı Gru&p Grafiği", false},
          {"grbbaz_tum", "Grup Bazında Tüm Sınavlar Listesi", false},
          {"ogrbaztum", "Öğrenci &Bazında Tüm Sınavlar Listesi", false},
          {"grbaztum", "Grup Ba&zında Tüm Sınavlar Listesi", false}}},
    };
    for (const auto& [menu, items] : menus) {
        const QList<QAction*> got = menu->actions();
        ASSERT_EQ(got.size(), static_cast<qsizetype>(items.size())) << menu->title().toStdString();
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // A separator is checked by its kind alone, so its name, caption and visibility are
            // skipped.
            if (!*it.name) {
                EXPECT_TRUE(got[i]->isSeparator()) << i;
                continue;
            }
            EXPECT_EQ(got[i]->objectName(), QString::fromLatin1(it.name));
            // Captions hold Turkish letters and need UTF-8 decoding; the object names are plain
            // ASCII, for which Latin-1 is enough.
            EXPECT_EQ(got[i]->text(), QString::fromUtf8(it.caption)) << it.name;
            // QAction::isVisible() reports the action's own flag, so the menu need not be open for
            // this check.
            EXPECT_EQ(got[i]->isVisible(), it.visible) << it.name;
        }
    }
    // The mode entries of a window just made: exactly one of the three is checked, the same
    // starting mode that the locked toolbar test expects to find unchanged.
    EXPECT_TRUE(control<QAction>(a, "YUX")->isChecked());
    EXPECT_FALSE(control<QAction>(a, "zova2")->isChecked());
    EXPECT_FALSE(control<QAction>(a, "zoz")->isChecked());
}

// One expected toolbar position. The key is compared with the action's data, and a null tooltip,
// not an empty key, marks a separator: the entry with key "-" is a separator too.
struct Button {
    const char* key;
    const char* tooltip;
};
// Left to right; a separator has no tooltip.
const Button kButtons[24] = {
    {"Yux", "ZOVA"}, {"zova2", "Ön Lisans"}, {"zoz", "Ders Başarı"}, {"", nullptr},
    {"Degis", "Sınav No Değiştir"}, {"", nullptr}, {"OptikOku", "Optik Okuyucu"}, {"", nullptr},
    {"cevap", "Cevap Anahtarı"}, {"sabit", "Sabit Bilgiler"}, {"kontrol", "Kontrol"},
    {"deger", "Değerlendirme"}, {"", nullptr}, {"karne", "Karne ve Listeler"}, {"", nullptr}, {"", nullptr},
    {"", nullptr}, {"", nullptr}, {"duzen", "Dosya Düzenleme"}, {"cikis", "Çıkış"}, {"-", nullptr},
    {"fullscr", "Ekranı Kapla"}, {"", nullptr}, {"ipucu", "İpucu"},
};

TEST_F(CommandsTest, ToolbarHasTwentyFourButtonsWithKeysTooltipsAndPictures) {
    Ana& a = make();
    const QList<QAction*> got = control<QToolBar>(a, "Toolbar1")->actions();
    ASSERT_EQ(got.size(), 24);
    for (int i = 0; i < 24; ++i) {
        const Button& b = kButtons[i];
        // A separator that carries no data yields an empty string here, which equals the "" in the
        // table; only the one at index 20 must carry "-".
        EXPECT_EQ(got[i]->data().toString(), QString::fromUtf8(b.key)) << i;
        EXPECT_EQ(got[i]->isSeparator(), b.tooltip == nullptr) << i;
        if (b.tooltip) {
            EXPECT_EQ(got[i]->toolTip(), QString::fromUtf8(b.tooltip)) << i;
            // Only real buttons are tested for a tooltip and a picture, since both fields mean
            // nothing for a separator.
            EXPECT_FALSE(got[i]->icon().isNull()) << b.key;
        }
    }
    EXPECT_EQ(control<QToolBar>(a, "Toolbar1")->geometry(), QRect(0, 0, 741, 44));
}

TEST_F(CommandsTest, EveryKeyRunsTheHandlerOfItsMenuItem) {
    // The 14 button keys of kButtons plus "detay", which has no button in that table but must
    // still resolve. Keys are not always the menu's object names: "Degis" leads to
    // sinavdegis_Click and "duzen" to dosduz_Click.
    const std::pair<const char*, Ana::Command> table[] = {
        {"Yux", &Ana::YUX_Click},           {"zova2", &Ana::zova2_Click},
        {"zoz", &Ana::zoz_Click},           {"Degis", &Ana::sinavdegis_Click},
        {"OptikOku", &Ana::optik_Click},    {"cevap", &Ana::cevap_Click},
        {"sabit", &Ana::sabit_Click},       {"kontrol", &Ana::kontrol_Click},
        {"deger", &Ana::degerlendirme_Click}, {"karne", &Ana::karneliste_Click},
        {"duzen", &Ana::dosduz_Click},      {"cikis", &Ana::cikis_Click},
        {"fullscr", &Ana::fullScreenSwitch}, {"ipucu", &Ana::ipucu_Click},
        {"detay", &Ana::ShowExamSelectionFrame},
    };
    // commandForKey only looks up a pointer to a member function, so the mapping is checked
    // without running a command or building a window.
    for (const auto& [key, command] : table)
        EXPECT_TRUE(Ana::commandForKey(QString::fromLatin1(key)) == command) << key;
    // Keys compare exactly, with case; separators and unknown keys run nothing.
    for (const char* key : {"-", "", "yux", "Zoz", "CIKIS", "grupgir", "sinavsil"})
        EXPECT_TRUE(Ana::commandForKey(QString::fromLatin1(key)) == nullptr) << key;
}

TEST_F(CommandsTest, ClickingButtonsSwitchesModesAndExitEndsTheProgram) {
    Ana& a = shown();
    // The tool button is looked up by object name, which therefore has to match its key; a renamed
    // button would make findChild return null.
    QTest::mouseClick(control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("zoz")), Qt::LeftButton);
    EXPECT_EQ(a.checkedMode(), core::Mode::DersBasari);
    QTest::mouseClick(control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("zova2")),
                      Qt::LeftButton);
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova2);
    // A separator has no button to press, so its key goes straight to the click handler. The mode
    // chosen just before must survive.
    a.Toolbar1_ButtonClick(QStringLiteral("-"));
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova2);
    // Nothing so far may have ended the program; this makes the count of 1 below belong to the
    // exit click alone.
    EXPECT_EQ(endCalls(), 0);
    // Exit works while the exam chooser is open.
    ASSERT_TRUE(control<QWidget>(a, "Frame13")->isVisible());
    QTest::mouseClick(control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("cikis")),
                      Qt::LeftButton);
    EXPECT_EQ(endCalls(), 1);
    // No dialog was requested during the whole test, so leaving asks for no confirmation.
    EXPECT_TRUE(dlg().asked.empty());
}

// Two buttons with different visible effects are tried: exit would raise endCalls(), and "zoz"
// would move the mode away from its starting value. Both must stay as they were after
// DisableMainMenus().
TEST_F(CommandsTest, LockedToolbarTakesNoClick) {
    Ana& a = shown();
    Module1::DisableMainMenus();
    QTest::mouseClick(control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("cikis")),
                      Qt::LeftButton);
    QTest::mouseClick(control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("zoz")), Qt::LeftButton);
    EXPECT_EQ(endCalls(), 0);
    EXPECT_EQ(a.checkedMode(), core::Mode::Zova);
}

TEST_F(CommandsTest, TitleBarMaximiseButtonHasRoomToWorkAndNormalSizeIsTheDesignedOne) {
    Ana& a = shown();
    // Taken before any state change, as the reference for the limits and for the size restored
    // later.
    const QSize designed = a.size();
    // A window manager offers no maximise for a window whose smallest and largest sizes agree.
    EXPECT_TRUE(a.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GT(a.maximumWidth(), designed.width());
    EXPECT_GT(a.maximumHeight(), designed.height());
    // The designed size is the lower limit, so the window can grow but not shrink below its
    // layout.
    EXPECT_EQ(a.minimumSize(), designed);
    a.setWindowState(Qt::WindowMaximized);  // what the title bar's button asks for
    // The window system may apply a state change later, so the test runs the event loop until it
    // shows. Reading the state at once could still give the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.isMaximized(); }));
    a.setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.isMaximized(); }));
    (void)QTest::qWaitFor([&] { return a.size() == designed; }, 500);
    // The size can arrive after the state has changed, hence the extra wait of up to 500 ms. Its
    // result is dropped because this comparison decides, and prints both sizes if they differ.
    EXPECT_EQ(a.size(), designed);
}

TEST_F(CommandsTest, FullScreenSwitchMaximisesAndRestoresTheStartingSizeInPlace) {
    Ana& a = shown();
    // A position of the test's own choosing, so that restoring the size but not the place would be
    // noticed. Pending events are handled before the geometry is recorded.
    a.move(40, 30);
    QApplication::processEvents();
    const QRect before = a.geometry();
    QToolButton* button = control<QToolBar>(a, "Toolbar1")->findChild<QToolButton*>(QStringLiteral("fullscr"));
    // Index 21 is the "fullscr" entry of kButtons; inserting or removing a toolbar item before it
    // shifts this number.
    QAction* action = control<QToolBar>(a, "Toolbar1")->actions()[21];
    // The mouse handler rewrites the tip from the window state: the toolbar starts with "Ekranı
    // Kapla", and after this call the second word has a small k.
    a.Toolbar1_MouseMove();
    EXPECT_EQ(action->toolTip(), QStringLiteral("Ekranı kapla"));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.isMaximized(); }));
    // The click itself has to change the tip, before any mouse movement; the call below then shows
    // that a refresh keeps it.
    EXPECT_EQ(action->toolTip(), QStringLiteral("Önceki boyut"));
    a.Toolbar1_MouseMove();
    EXPECT_EQ(action->toolTip(), QStringLiteral("Önceki boyut"));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.isMaximized(); }));
    (void)QTest::qWaitFor([&] { return a.geometry() == before; }, 500);
    EXPECT_EQ(a.geometry(), before);
    EXPECT_EQ(action->toolTip(), QStringLiteral("Ekranı kapla"));
    // The client area returns to the same 741 pixels that the toolbar test expects as the
    // toolbar's width.
    EXPECT_EQ(a.client()->width(), 741);

    // Maximised some other way, the tip follows as soon as the mouse moves over the toolbar.
    a.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.isMaximized(); }));
    // Still the old tip: maximising from outside the button does not update it until the mouse
    // moves.
    EXPECT_EQ(action->toolTip(), QStringLiteral("Ekranı kapla"));
    // Two different points, so that the second is a real movement wherever the pointer was before.
    // The events go to the button, which shows that movement over a button also reaches the
    // refresh.
    QTest::mouseMove(button, QPoint(3, 3));
    QTest::mouseMove(button, button->rect().center());
    EXPECT_EQ(action->toolTip(), QStringLiteral("Önceki boyut"));
}

TEST_F(CommandsTest, HintsDialogShowsItsTwentySixLinesAndOpensAtTheTopEachTime) {
    const QString text = frmIpucu::hintsText();
    // The text ends with a line break, so 26 breaks mean 26 lines, and split() below gives 27
    // parts with an empty last one. Indexes into the parts start at 0.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 26);
    EXPECT_TRUE(text.endsWith(QStringLiteral("inceleyebilirsiniz.\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("İpuçları : "));
    EXPECT_EQ(lines[13], QStringLiteral("4. İsim Listesi'ni alfabetik olarak almak isterseniz sıralama şeklini "
                                        "\"Adı Soyadı\" olarak seçin. "));
    EXPECT_EQ(lines[18], QStringLiteral("danışın. Bu soru çıktığında \"Cancel\" düğmesini tıklarsanız istenilen "
                                        "biçemde kayıt yapmaz ancak "));
    for (int empty : {1, 3, 8, 12, 15, 20, 23})
        EXPECT_TRUE(lines[empty].isEmpty()) << empty;

    Ana& a = shown();
    int opened = 0;
    // The dialog blocks its caller while it is open, so the checks run from a timer inside the
    // dialog's event loop. A std::function is used because the lambda has to name itself to be
    // scheduled again.
    std::function<void()> look = [&] {
        auto* d = qobject_cast<frmIpucu*>(QApplication::activeModalWidget());
        // The dialog may not be up yet when the timer fires; in that case look again in 10 ms.
        if (!d) {
            QTimer::singleShot(10, look);
            return;
        }
        ++opened;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("İpucu"));
        EXPECT_TRUE(d->Text1->isReadOnly());
        // The text box returns line breaks as "\n", so the expected text is converted on a copy,
        // leaving the shared one as it is.
        EXPECT_EQ(d->Text1->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(d->Text1->verticalScrollBar()->value(), 0);
        // Neither Esc nor Enter closes it.
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d->Text1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Scrolled to the end before closing, so the second round would find a nonzero position if
        // the dialog kept it.
        d->Text1->verticalScrollBar()->setValue(d->Text1->verticalScrollBar()->maximum());
        // This click closes the dialog, which lets the blocked trigger() return and the loop go
        // on.
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    };
    for (int i = 0; i < 2; ++i) {
        // Must be queued before trigger(), which does not return until the dialog has closed.
        QTimer::singleShot(0, look);
        control<QAction>(a, "ipucu")->trigger();
    }
    // Proves that the checks in the timer really ran, once for each opening.
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(a.menusLocked());
}

TEST_F(CommandsTest, GeneralSettingsItemOnlySaysItIsNotReady) {
    Ana& a = started();
    // Triggered twice, so the second message shows that the first use neither disabled nor changed
    // the item.
    control<QAction>(a, "gensab")->trigger();
    control<QAction>(a, "gensab")->trigger();
    ASSERT_EQ(dlg().messages().size(), 2u);
    EXPECT_EQ(dlg().messages()[1], QStringLiteral("Bu bölüm henüz hazırlanmadı"));
    EXPECT_EQ(dlg().asked[1].buttons, forms::MsgButtons::Ok);
    EXPECT_EQ(dlg().asked[1].icon, forms::MsgIcon::None);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- File dialogs --------------------------------------------------------------------------------

TEST_F(CommandsTest, OpenDialogRemembersTheLastPathAndAlwaysOffersItsOwnFilters) {
    // One object serves all three calls, because the remembered path lives in it.
    clsDialog d;
    // Answers are used in order, one per dialog; the empty one stands for a cancelled dialog. The
    // first has blanks around it, which must be gone from the returned path.
    dlg().fileAnswers = {QStringLiteral("  /veri/okuma1.dat  "), QString(), QStringLiteral("/veri/b.txt")};
    const QString filter = QStringLiteral("Veri Dosyaları (*.dat)|*.dat|; (*.txt)|*.txt|");
    EXPECT_EQ(d.ShowOpen(nullptr, QStringLiteral("Dosya Aç"), QString(), filter, clsDialog::kPathMustExist),
              QStringLiteral("/veri/okuma1.dat"));
    EXPECT_EQ(d.ShowOpen(nullptr, QStringLiteral("Dosya Aç"), QString(), filter, 2048), QString());  // cancelled
    // Cancelling returns an empty string but leaves the remembered path alone.
    EXPECT_EQ(d.FileName(), QStringLiteral("/veri/okuma1.dat"));
    EXPECT_EQ(d.ShowOpen(nullptr, QStringLiteral("Dosya Aç"), QStringLiteral("/baska"), QStringLiteral("x|*.x|"), 0),
              QStringLiteral("/veri/b.txt"));
    ASSERT_EQ(dlg().asked.size(), 3u);
    EXPECT_TRUE(dlg().asked[0].request.initialDir.isEmpty());  // a new object: no starting folder
    // With no folder given, the remembered path is passed on whole, file name included; a folder
    // given by the caller, as in the third call, takes precedence.
    EXPECT_EQ(dlg().asked[1].request.initialDir, QStringLiteral("/veri/okuma1.dat"));
    EXPECT_EQ(dlg().asked[2].request.initialDir, QStringLiteral("/baska"));
    // All three requests carry the same filter, although the last caller passed "x|*.x|": the
    // filter argument has no effect on opening.
    for (const auto& asked : dlg().asked) {
        EXPECT_EQ(asked.request.kind, forms::FileDialogKind::Open);
        EXPECT_EQ(asked.request.title, QStringLiteral("Dosya Aç"));
        EXPECT_EQ(asked.request.filter, QStringLiteral("Veri Dosyaları|*.dat|Metin Dosyaları|*.txt|Tüm Dosyalar|*.*|"));
    }
    // Each pair of caption and pattern becomes one Qt entry, so "Veri Dosyaları|*.dat|" turns into
    // "Veri Dosyaları (*.dat)", and entries are joined by ";;".
    EXPECT_EQ(forms::qtFilterFromPipes(clsDialog::openFilter()),
              QStringLiteral("Veri Dosyaları (*.dat);;Metin Dosyaları (*.txt);;Tüm Dosyalar (*.*)"));
}

TEST_F(CommandsTest, WrittenFileNameIsTheNextStartingFolderAndSaveAddsItsExtension) {
    clsDialog d;
    d.setFileName(QStringLiteral("/ogrenci/liste"));
    dlg().fileAnswers = {QStringLiteral("/ogrenci/sonuc"), QStringLiteral("/ogrenci/sinif.xls")};
    // The filter here uses NUL characters as dividers, so its length is given: 5 + 1 + 5 + 1 = 12.
    // Without it the string would end after "Excel". The chosen "sonuc" has no extension and gains
    // ".xls".
    EXPECT_EQ(d.ShowSave(nullptr, QStringLiteral("Kaydet"), QString(),
                         QString::fromUtf8("Excel\0*.xls\0", 12), QStringLiteral("xls"), 0),
              QStringLiteral("/ogrenci/sonuc.xls"));
    EXPECT_EQ(dlg().asked[0].request.initialDir, QStringLiteral("/ogrenci/liste"));
    EXPECT_EQ(dlg().asked[0].request.kind, forms::FileDialogKind::Save);
    // The NUL dividers have become pipes by the time the request is made.
    EXPECT_EQ(dlg().asked[0].request.filter, QStringLiteral("Excel|*.xls|"));
    // The same filter written with pipes is accepted as well, and a name that already ends in
    // ".xls" does not get a second one.
    EXPECT_EQ(d.ShowSave(nullptr, QStringLiteral("Kaydet"), QString(), QStringLiteral("Excel|*.xls|"),
                         QStringLiteral("xls"), 0),
              QStringLiteral("/ogrenci/sinif.xls"));
    // The path is remembered with the added extension, not as the dialog returned it.
    EXPECT_EQ(dlg().asked[1].request.initialDir, QStringLiteral("/ogrenci/sonuc.xls"));
    EXPECT_EQ(d.FileName(), QStringLiteral("/ogrenci/sinif.xls"));
}

}  // namespace
}  // namespace app_tests
