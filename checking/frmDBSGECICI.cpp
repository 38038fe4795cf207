#include "checking/frmDBSGECICI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "platform/forms/Dialogs.h"
#include "platform/forms/KeyFilter.h"

namespace checking {

frmDBSGECICI::frmDBSGECICI(const core::ExamContext& context, CheckServices services)
    : ReadSheetScreen(core::Mode::DersBasari, context, std::move(services), nullptr,
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmDBSGECICI"));
    setWindowTitle(QStringLiteral("Okunan Kağıtların Kontrolü"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Typed letters become upper case (a name by the Turkish rules); Esc in a box does nothing here.
    auto* keys = new forms::KeyFilter(&forms::upperCaseKey, this);
    auto* names = new forms::KeyFilter(&forms::nameUpperCaseKey, this);
    for (QLineEdit* b : boxes())
        (b == nameBox() ? names : keys)->watch(b);
    SheetAddMode = 0;
    ClearReadSheetFields();
    if (QLineEdit* name = box(0))
        name->setFocus();
}

frmDBSGECICI::~frmDBSGECICI() {
    // However the window goes, the lock goes with it.
    if (!lockReleased_ && services().releaseLock)
        services().releaseLock();
}

bool frmDBSGECICI::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && FirstActivation)
        QTimer::singleShot(0, this, &frmDBSGECICI::Form_Activate);
    return ReadSheetScreen::event(event);
}

void frmDBSGECICI::Form_Activate() {
    NotLoaded = 0;
    if (!FirstActivation)
        return;
    FirstActivation = false;
    const QString name = forms::dialogs().input(this, QStringLiteral("Dosya Adını Giriniz"), {}, QStringLiteral("ZOZ"));
    if (name.isEmpty()) {
        NotLoaded = 1;
        close();
        return;
    }
    ReaderFileName = name + QStringLiteral(".dat");
    const QFileInfo file(ReaderFileName);
    if (!file.isFile() || file.isHidden()) {
        NotLoaded = 1;
        forms::dialogs().message(this, ReaderFileName + QStringLiteral(" isimli dosya bulunamadı"));
        close();
        return;
    }
    // The whole file first: one that cannot be read leaves the table as it was and is never
    // written back.
    std::size_t sheets = 0;
    if (!loadReaderFile(ReaderFileName, sheets)) {
        NotLoaded = 1;
        close();
        return;
    }
    showFirstSheet();
}

void frmDBSGECICI::keyPressEvent(QKeyEvent* event) {
    // Only a key that no control of the window took: Esc in a box is not the window's.
    QWidget* focus = QApplication::focusWidget();
    if (event->key() == Qt::Key_Escape && (!focus || focus == this)) {
        ClearReadSheetFields();
        close();
        return;
    }
    ReadSheetScreen::keyPressEvent(event);
}

void frmDBSGECICI::exitScreen() { close(); }

void frmDBSGECICI::closeEvent(QCloseEvent* event) {
    if (NotLoaded == 0 && !FirstActivation) {
        if (!writeBackReaderFile(ReaderFileName)) {
            event->ignore();
            return;
        }
        ClearReadSheetFields();
    }
    records().close();
    event->accept();
    lockReleased_ = true;
    if (services().releaseLock)
        services().releaseLock();
}

}  // namespace checking
