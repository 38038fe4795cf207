// The exam-constants command and the group-codes command of the main window.
#include "app/Ana.h"
#include "app/Module1.h"
#include "app/SinavIni.h"
#include "setup/ConstantsWindow.h"
#include "setup/frmGruplar.h"

#include <QPointer>

namespace {

// The last constants window opened; a closed one waits for its deletion. The lock keeps a second
// one from opening.
QPointer<setup::ConstantsWindow> openConstantsWindow;

// The institution a new course-achievement record proposes: line 13 of sinav.ini, which holds the
// institution's name alone; nothing when the file has no such line.
QString institutionFromSettings() {
    const auto lines = app::readIniLines(QString::fromLatin1(app::kSinavIni));
    return lines && lines->size() >= 13 ? lines->at(12) : QString();
}

}  // namespace

void Ana::sabit_Click() {
    setStatus(QString());
    const core::Mode mode = checkedMode();
    core::ExamContext& context = core::examContext();
    if (context.examNo(mode).isEmpty())
        return;
    Module1::DisableMainMenus();
    if (openConstantsWindow && openConstantsWindow->isVisible()) {
        openConstantsWindow->raise();
        openConstantsWindow->activateWindow();
        return;
    }
    setup::ConstantsWindow::Options options;
    options.mode = mode;
    if (mode == core::Mode::DersBasari)
        options.institutionProposal = institutionFromSettings();
    options.onClosed = [] { Module1::EnableMainMenus(); };
    openConstantsWindow = new setup::ConstantsWindow(context, std::move(options));
    openConstantsWindow->show();
}

bool Ana::OpenConstantsWindowForEvaluation() {
    sabit_Click();
    return openConstantsWindow && openConstantsWindow->isVisible();
}

void Ana::grupgir_Click() {
    setup::frmGruplar window(this);
    window.exec();
}
