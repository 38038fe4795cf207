#include "app/Ana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>

#include "app/AnaParts.h"
#include "app/Module1.h"
#include "app/SinavIni.h"
#include "app/frmIpucu.h"
#include "core/Answers.h"
#include "core/CodePage.h"
#include "core/Modes.h"
#include "platform/forms/Twips.h"
#include "db/Files.h"
#include "db/InUse.h"
#include "db/InstallationLock.h"
#include "db/ResultTables.h"
#include "db/Schema.h"
#include "platform/dao/Maintenance.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Program.h"

using forms::twipsRect;
using forms::twipsToPixels;
using namespace app;

namespace {


const QString kFatalMessage = QStringLiteral("Önemli Bir dosya silinmiş");

// The buttons of the toolbar, left to right. A button without a picture is a separator.
struct ToolbarButton {
    const char* key;
    const char* tooltip;
    const char* picture;
};
constexpr ToolbarButton kButtons[24] = {
    {"Yux", "ZOVA", "zova"},
    {"zova2", "Ön Lisans", "zova2"},
    {"zoz", "Ders Başarı", "zoz"},
    {"", "", nullptr},
    {"Degis", "Sınav No Değiştir", "change"},
    {"", "", nullptr},
    {"OptikOku", "Optik Okuyucu", "reader"},
    {"", "", nullptr},
    {"cevap", "Cevap Anahtarı", "answerkey"},
    {"sabit", "Sabit Bilgiler", "wrench"},
    {"kontrol", "Kontrol", "check"},
    {"deger", "Değerlendirme", "abc"},
    {"", "", nullptr},
    {"karne", "Karne ve Listeler", "pages"},
    {"", "", nullptr},
    {"", "", nullptr},
    {"", "", nullptr},
    {"", "", nullptr},
    {"duzen", "Dosya Düzenleme", "hierarchy"},
    {"cikis", "Çıkış", "exit"},
    {"-", "", nullptr},
    {"fullscr", "Ekranı Kapla", "monitor"},
    {"", "", nullptr},
    {"ipucu", "İpucu", "book"},
};

struct KeyCommand {
    const char* key;
    Ana::Command command;
};
const KeyCommand kDispatch[] = {
    {"Yux", &Ana::YUX_Click},
    {"zova2", &Ana::zova2_Click},
    {"zoz", &Ana::zoz_Click},
    {"Degis", &Ana::sinavdegis_Click},
    {"OptikOku", &Ana::optik_Click},
    {"cevap", &Ana::cevap_Click},
    {"sabit", &Ana::sabit_Click},
    {"kontrol", &Ana::kontrol_Click},
    {"deger", &Ana::degerlendirme_Click},
    {"karne", &Ana::karneliste_Click},
    {"duzen", &Ana::dosduz_Click},
    {"cikis", &Ana::cikis_Click},
    {"fullscr", &Ana::fullScreenSwitch},
    {"ipucu", &Ana::ipucu_Click},
    {"detay", &Ana::ShowExamSelectionFrame},
};


QAction* menuItem(QMenu* menu, const char* name, const char* caption, Ana* ana, void (Ana::*handler)()) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (handler)
        QObject::connect(a, &QAction::triggered, ana, [ana, handler] { (ana->*handler)(); });
    return a;
}

}  // namespace

namespace app {
void fillBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}  // namespace app

namespace {

// A database whose log stayed beside it (a full disk at the close): its results are whole only
// in the two files together.
void warnOfLogsLeft(const QStringList& files) {
    if (files.isEmpty())
        return;
    const QChar cr(13);
    QString text = QStringLiteral("Veritabanı kapatılırken günlük dosyası veritabanına aktarılamadı:");
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        text += cr + name + QStringLiteral(" ve ") + name + QStringLiteral("-wal");
    }
    text += cr + QStringLiteral("Sonuçlar bu iki dosyada birlikte güvendedir. İki dosyayı her zaman aynı klasörde, "
                                "yan yana saklayınız; .mdb dosyasını tek başına kopyalamayınız.");
    forms::dialogs().message(nullptr, text, forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
}

}  // namespace

// The program's pictures are compiled into the app library; a static library's resources are
// registered by hand.
static void initProgramResources() { Q_INIT_RESOURCE(resources); }

Ana::Ana(QWidget* parent) : QMainWindow(parent) {
    initProgramResources();
    setObjectName(QStringLiteral("Ana"));
    // The menu lock and the progress display that subsystems reach through core/.
    core::setWindowServices(this, this);
    // Typed letters of a registered box become upper case; Esc ends the program and types nothing.
    keyFilter_ = new forms::KeyFilter(
        [this](int code) {
            const int upper = FilterKeyUpperCase(code);
            return code == 27 ? 0 : upper;
        },
        this);
    // Every way out (the exit command, Esc, the title bar, the end of the event loop, a signal to
    // end) closes the databases, so their files alone hold every committed result; when one cannot
    // be folded back, the user must know that the file alone is not the database (after a signal
    // nobody may be at the screen, and the box says it on standard error).
    forms::setClosingStep([] { warnOfLogsLeft(dao::closeAllDatabases()); });
    // While the engine waits for a lock another program holds, the windows repaint; no input is
    // taken, so no command starts inside the wait, and no signal to end is taken either: the
    // ending would close the connection that is waiting.
    dao::setWhileWaiting([] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    });

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    fillBackground(client_, forms::modeColor(core::Mode::Zova));

    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildProgressPanel();

    // The exam chooser stands on the window as designed; the first activation places it.
    buildExamPanels();

    // The designed size: the client area below the menu bar, with a border the user cannot drag.
    fixNormalSize();

    trackActivation();
}

Ana::~Ana() {
    if (core::menuLock() == this) {
        core::setWindowServices(nullptr, nullptr);
        forms::setClosingStep({});
        dao::setWhileWaiting({});
    }
}


// ---- Building the window ----------------------------------------------------------------------

void Ana::buildMenus() {
    sinav = menuBar()->addMenu(QStringLiteral("&Sınav"));
    sinav->setObjectName(QStringLiteral("sinav"));
    YUX = menuItem(sinav, "YUX", "&ZOVA", this, &Ana::YUX_Click);
    zova2 = menuItem(sinav, "zova2", "Z&OVA2", this, &Ana::zova2_Click);
    zoz = menuItem(sinav, "zoz", "&Ders Başarı", this, &Ana::zoz_Click);
    for (QAction* m : {YUX, zova2, zoz})
        m->setCheckable(true);
    YUX->setChecked(true);
    sinav->addSeparator();
    grupgir = menuItem(sinav, "grupgir", "&Grup Bilgi Girişi", this, &Ana::grupgir_Click);
    dosduz = menuItem(sinav, "dosduz", "Dosya Dü&zenleme", this, &Ana::dosduz_Click);
    sinavdegis = menuItem(sinav, "sinavdegis", "Sınav &No Değiştir", this, &Ana::sinavdegis_Click);
    sinavsil = menuItem(sinav, "sinavsil", "Sına&v Sil", this, &Ana::sinavsil_Click);
    sinav->addSeparator();
    ipucu = menuItem(sinav, "ipucu", "İ&pucu", this, &Ana::ipucu_Click);
    gensab = menuItem(sinav, "gensab", "Genel Sa&bitler", this, &Ana::gensab_Click);
    sinav->addSeparator();
    cikis = menuItem(sinav, "cikis", "Çı&kış", this, &Ana::cikis_Click);

    bilgi = menuBar()->addMenu(QStringLiteral("&Bilgi"));
    bilgi->setObjectName(QStringLiteral("bilgi"));
    cevap = menuItem(bilgi, "cevap", "&Cevap Anahtarları", this, &Ana::cevap_Click);
    sabit = menuItem(bilgi, "sabit", "&Sabit bilgiler", this, &Ana::sabit_Click);
    optik = menuItem(bilgi, "optik", "&Optik Okuyucu", this, &Ana::optik_Click);
    kontrol = menuItem(bilgi, "kontrol", "&Kontrol", this, &Ana::kontrol_Click);
    degerlendirme = menuItem(bilgi, "degerlendirme", "&Değerlendirme", this, &Ana::degerlendirme_Click);

    raporlar1 = menuBar()->addMenu(QStringLiteral("&Raporlar"));
    raporlar1->setObjectName(QStringLiteral("raporlar1"));
    karneliste = menuItem(raporlar1, "karneliste", "&Karne ve Listeler", this, &Ana::karneliste_Click);
    fre1 = menuItem(raporlar1, "fre1", "&Soru Analizi (Genel)", this, &Ana::fre1_Click);
    fre2 = menuItem(raporlar1, "fre2", "Soru &Analizi (Grup)", this, &Ana::fre2_Click);
    OgrFrek = menuItem(raporlar1, "OgrFrek", "Soru Analizi (Öğrenci)", this, nullptr);
    pugrgraf = menuItem(raporlar1, "pugrgraf", "Puanlara Göre Karşılaştırmalı Grup &Grafiği", this, nullptr);
    degrgraf = menuItem(raporlar1, "degrgraf", "Derslere Göre Karşılaştırmalı Gru&p Grafiği", this, nullptr);
    grbbaz_tum = menuItem(raporlar1, "grbbaz_tum", "Grup Bazında Tüm Sınavlar Listesi", this, nullptr);
    ogrbaztum = menuItem(raporlar1, "ogrbaztum", "Öğrenci &Bazında Tüm Sınavlar Listesi", this, nullptr);
    grbaztum = menuItem(raporlar1, "grbaztum", "Grup Ba&zında Tüm Sınavlar Listesi", this, nullptr);
    for (QAction* hidden : {fre1, fre2, OgrFrek, pugrgraf, degrgraf, grbbaz_tum, ogrbaztum, grbaztum})
        hidden->setVisible(false);
}

void Ana::buildToolbar() {
    Toolbar1 = new QToolBar(client_);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setGeometry(twipsRect(0, 0, kClientWidthTwips, 660));
    // The toolbar keeps its own face colour whatever the mode's colour of the window.
    fillBackground(Toolbar1, palette().color(QPalette::Button));
    // A separator is a plain gap between buttons, not a drawn line: four in a row stand as one
    // wider gap.
    Toolbar1->setStyleSheet(QStringLiteral("QToolBar::separator { width: 8px; background: transparent; }"));
    Toolbar1->installEventFilter(this);
    for (const ToolbarButton& b : kButtons) {
        const QString key = QString::fromUtf8(b.key);
        if (!b.picture) {
            QAction* sep = Toolbar1->addSeparator();
            sep->setData(key);
            continue;
        }
        QAction* a = Toolbar1->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(b.picture))),
                                         QString::fromUtf8(b.tooltip));
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setData(key);
        a->setObjectName(QStringLiteral("Toolbar1_") + key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        if (QWidget* button = Toolbar1->widgetForAction(a)) {
            button->setObjectName(key);
            button->setMouseTracking(true);
            button->installEventFilter(this);
        }
        if (key == QStringLiteral("fullscr"))
            fullscr_ = a;
    }
    Toolbar1->setMouseTracking(true);
}

void Ana::buildStatusBar() {
    Picture1 = new QFrame(client_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    // The status bar can take the focus, as designed: keys typed into the window's other
    // controls then never reach the window's own key handler.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    fillBackground(Picture1, palette().color(QPalette::Button));

    staLabel = new QLabel(Picture1);
    staLabel->setObjectName(QStringLiteral("staLabel"));
    staLabel->setGeometry(twipsRect(0, 0, 6975, 255));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    staLabel->setFont(f);

    Label33 = new QLabel(QStringLiteral("Sürüm 2.11"), Picture1);
    Label33->setObjectName(QStringLiteral("Label33"));
    Label33->setGeometry(twipsRect(9240, 0, 1815, 255));
}

void Ana::fixNormalSize() {
    // The designed size, and never smaller; no upper bound, because a window manager offers no
    // maximise button for a window whose smallest and largest sizes are equal.
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize designed(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips) + menuHeight);
    setMinimumSize(designed);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(designed);
}

void Ana::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!client_)
        return;
    const int w = client_->width();
    Toolbar1->resize(w, Toolbar1->height());
    const int barHeight = twipsToPixels(375);
    Picture1->setGeometry(0, client_->height() - barHeight, w, barHeight);
}

// ---- Start-up, activation and ending ----------------------------------------------------------

namespace {

void endStartUp(const QString& text) {
    forms::dialogs().message(nullptr, text, forms::MsgButtons::Ok, forms::MsgIcon::None);
    forms::endProgram();
}

}  // namespace

bool Ana::Form_Load() {
    // Every file of the program is named without a path from here on.
    const QString folder =
        installationFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : installationFolder_;
    QDir::setCurrent(folder);
    // A second copy on the same folder would share the read-sheet table with this one: it ends
    // before it has opened, made or written anything.
    switch (installationLock_.take(QDir::currentPath())) {
    case db::InstallationLock::Taken: break;
    case db::InstallationLock::HeldElsewhere:
        endStartUp(QStringLiteral("Program bu klasörde zaten çalışıyor.") + Module1::LineBreak +
                   QStringLiteral("Aynı klasörde programın ikinci bir kopyası açılamaz."));
        return false;
    case db::InstallationLock::FolderReadOnly:
        endStartUp(QStringLiteral("Programın klasörüne yazılamıyor:") + Module1::LineBreak + QDir::currentPath() +
                   Module1::LineBreak + QStringLiteral("Klasörün yazma iznini denetledikten sonra programı yeniden başlatınız."));
        return false;
    }
    move(0, 0);
    Module1::DeletePromptPrefix.clear();
    // The bound panels open their records themselves, later; here they only learn their files.
    Data1.DatabaseName = QString::fromLatin1(db::kSinavDb);
    Data2.DatabaseName = QString::fromLatin1(db::kSinavDb);
    Data3.DatabaseName = QString::fromLatin1(db::kZozDb);
    datPrimaryRS.DatabaseName = QString::fromLatin1(db::kSinavDb);

    // A database that another program holds is reported after a short wait, not after every
    // step has waited out the usual one.
    const dao::ShortLockWait shortWait;

    using Failure = db::OpenDatabases::Failure;
    Failure failure = databases_.openFiles();
    // Files the engine could open for reading only would fail at the first write, deep inside a
    // run, with the engine's own words; this is said before anything is written.
    if (failure == Failure::None) {
        const QStringList unwritable = databases_.unwritableFiles();
        if (!unwritable.isEmpty()) {
            databases_.closeFiles();
            endStartUp(QStringLiteral("Veritabanı dosyalarına yazılamıyor:") + Module1::LineBreak +
                       unwritable.join(Module1::LineBreak) + Module1::LineBreak +
                       QStringLiteral("Dosyaların yazma iznini denetledikten sonra programı yeniden başlatınız."));
            return false;
        }
    }
    // The tables without which no command can work. Those that come with the installation are
    // looked for before anything is written: a file that lost them is left as it was found.
    if (failure == Failure::None)
        failure = databases_.findShippedTables();
    if (failure == Failure::None) {
        AddBookletField(QStringLiteral("YUGECICI"));
        UpgradeDatabaseSchema();
        failure = databases_.openRequired();
    }
    if (failure != Failure::None) {
        databases_.closeFiles();
        endStartUp(failure == Failure::Locked
                       ? db::databaseInUseMessage(QStringLiteral("Onu kapattıktan sonra programı yeniden başlatınız."))
                       : kFatalMessage);
        return false;
    }

    // Tables whose absence only their own commands notice; a missing one makes the student
    // register when it is not there.
    if (!databases_.openOptional())
        CreateOgrenciTable();

    // Until the exam chooser first confirms a number, each activation applies the start mode.
    YUX->setChecked(true);
    ilkgecis = true;
    AnswerCodes = core::AnswerCodeTable();
    ReadSinavIni();
    return true;
}

void Ana::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this)
        keysPressedHere_.insert(event->key());
    QMainWindow::keyPressEvent(event);
}

void Ana::keyReleaseEvent(QKeyEvent* event) {
    // Keys typed into a control of the window are that control's alone, and so is the release of
    // a key that went down elsewhere.
    QWidget* focus = QApplication::focusWidget();
    if ((focus && focus != this) || event->isAutoRepeat() || !keysPressedHere_.remove(event->key())) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    const int key = event->key() == Qt::Key_Escape ? 27 : event->key();
    if (key >= 0 && key <= 255)
        Form_KeyUp(key, static_cast<int>(event->modifiers() >> 25));
}

void Ana::Form_KeyUp(int KeyCode, int) { FilterKeyUpperCase(KeyCode); }

int Ana::FilterKeyUpperCase(int KeyAscii, int) {
    if (KeyAscii == 27) {
        forms::endProgram();
        return KeyAscii;
    }
    return forms::upperCaseKey(KeyAscii);
}

void Ana::registerUpperCaseBox(QWidget* box) {
    if (box)
        keyFilter_->watch(box);
}

void Ana::Form_QueryUnload(bool& Cancel, int) { Cancel = menusLocked(); }

void Ana::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    forms::runClosingStep();
    event->accept();
}

void Ana::cikis_Click() { forms::endProgram(); }

// ---- Settings file ----------------------------------------------------------------------------

void Ana::ReadSinavIni() {
    const QString name = QString::fromLatin1(kSinavIni);
    auto lines = readIniLines(name);
    // Only a missing file is made anew: a file that is there but cannot be read keeps what it
    // holds, and the run goes on as if every line were empty.
    if (!lines && !QFileInfo::exists(name)) {
        dao::tolerate<std::runtime_error>([&] { WriteDefaultSinavIni(); });
        lines = readIniLines(name);
    }
    if (!lines) {
        // Not even the default file could be made: every read fails.
        Module1::LogoOnLists = false;
        Module1::NamesFromFile = false;
        return;
    }
    const StartupSettings s = readStartupSettings(*lines, Module1::StartMode);
    Module1::StartMode = s.startMode;
    Module1::LogoOnLists = s.logoOnLists;
    Module1::NamesFromFile = s.namesFromFile;
}

void Ana::WriteDefaultSinavIni() { writeIniLines(QString::fromLatin1(kSinavIni), defaultIniLines()); }

// ---- Database steps ---------------------------------------------------------------------------

// The upgrade is of sinav.mdb as a whole, the file of both ZOVA modes.
void Ana::UpgradeDatabaseSchema() { db::UpgradeDatabaseSchema(databases_.database(core::Mode::Zova)); }
void Ana::CreateOgrenciTable() { db::CreateOgrenciTable(databases_.database(core::Mode::DersBasari)); }
void Ana::AddBookletField(const QString& table) { db::AddBookletField(databases_.database(core::Mode::Zova), table); }

// ---- Modes and the caption --------------------------------------------------------------------

void Ana::YUX_Click() { switchMode(core::Mode::Zova); }
void Ana::zova2_Click() { switchMode(core::Mode::Zova2); }
void Ana::zoz_Click() { switchMode(core::Mode::DersBasari); }

void Ana::switchMode(core::Mode mode) {
    YUX->setChecked(mode == core::Mode::Zova);
    zova2->setChecked(mode == core::Mode::Zova2);
    zoz->setChecked(mode == core::Mode::DersBasari);
    UpdateMainCaption();
    fillBackground(client_, forms::modeColor(mode));
    Toolbar1->repaint();
    staLabel->repaint();
    Picture1->repaint();
    if (core::examContext().examNo(mode).isEmpty()) {
        // A chooser that fails inside ends the switch there; the steps before it stay done.
        openExamChooser();
    } else if (Frame13) {
        Frame13->hide();
    }
}

core::Mode Ana::checkedMode() const {
    if (YUX->isChecked())
        return core::Mode::Zova;
    if (zova2->isChecked())
        return core::Mode::Zova2;
    if (zoz->isChecked())
        return core::Mode::DersBasari;
    return core::Mode::Zova;
}

void Ana::UpdateMainCaption() {
    if (!YUX->isChecked() && !zova2->isChecked() && !zoz->isChecked())
        return;
    const core::Mode mode = checkedMode();
    const QString& number = core::examContext().examNo(mode);
    const QString prefix = QString::fromLatin1(core::modeFacts(mode).captionPrefix);
    setWindowTitle(number.isEmpty() ? prefix + QStringLiteral(" Sınav no girilmedi")
                                    : prefix + QStringLiteral(" Sınav no: ") + number);
}

// ---- Menu lock, status line, progress ---------------------------------------------------------

void Ana::setMainMenusEnabled(bool enabled) {
    Toolbar1->repaint();
    bilgi->menuAction()->setEnabled(enabled);
    sinav->menuAction()->setEnabled(enabled);
    raporlar1->menuAction()->setEnabled(enabled);
    // A disabled menu still owns its access letter in the menu bar, so Alt+B or Alt+S would be
    // swallowed there instead of pressing a panel's button of that letter. The bar holds these
    // three menus alone; a disabled bar takes no shortcut at all.
    menuBar()->setEnabled(enabled);
    Toolbar1->setEnabled(enabled);
}

bool Ana::menusLocked() const { return !sinav->menuAction()->isEnabled(); }

void Ana::setStatus(const QString& text) {
    staLabel->setText(text);
    staLabel->repaint();
    Picture1->repaint();
}

QString Ana::status() const { return staLabel->text(); }

void Ana::setStatusText(const QString& text) { staLabel->setText(text); }

clsDialog& Ana::fileDialog() {
    if (!FileDialog)
        FileDialog = std::make_unique<clsDialog>();
    return *FileDialog;
}

// ---- Toolbar and small commands ---------------------------------------------------------------

Ana::Command Ana::commandForKey(const QString& key) {
    for (const KeyCommand& k : kDispatch)
        if (key == QLatin1String(k.key))
            return k.command;
    return nullptr;
}

void Ana::Toolbar1_ButtonClick(const QString& key) {
    if (Command c = commandForKey(key))
        (this->*c)();
}

bool Ana::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Toolbar1 || (watched->parent() == Toolbar1 && watched->isWidgetType())) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::ToolTip: Toolbar1_MouseMove(); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Ana::Toolbar1_MouseMove() {
    if (fullscr_)
        fullscr_->setToolTip(isMaximized() ? QStringLiteral("Önceki boyut") : QStringLiteral("Ekranı kapla"));
}

void Ana::fullScreenSwitch() {
    QString tip;
    if (isMaximized()) {
        showNormal();
        fixNormalSize();
        tip = QStringLiteral("Ekranı kapla");
    } else {
        showMaximized();
        tip = QStringLiteral("Önceki boyut");
    }
    if (fullscr_)
        fullscr_->setToolTip(tip);
}

void Ana::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMaximized() && !isMinimized() && !isFullScreen())
        fixNormalSize();
}

void Ana::ipucu_Click() {
    frmIpucu hints(this);
    hints.exec();
}

void Ana::gensab_Click() {
    forms::dialogs().message(this, QStringLiteral("Bu bölüm henüz hazırlanmadı"), forms::MsgButtons::Ok,
                             forms::MsgIcon::None);
}
