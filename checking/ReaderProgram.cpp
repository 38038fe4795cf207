/*
 * Resolves the program's path against the installation folder, which is also handed to the launch,
 * and starts it detached; a message box appears only when that fails.
 */
#include "checking/ReaderProgram.h"

#include <QDir>

#include "platform/forms/Dialogs.h"
#include "platform/process/Process.h"

namespace checking {

bool startReaderProgram(const QString& installationFolder, QWidget* owner) {
    const QString program = QDir(installationFolder).absoluteFilePath(QString::fromLatin1(kReaderProgram));
    if (process::startDetached(program, {}, installationFolder))
        return true;
    forms::dialogs().message(owner, QStringLiteral("Optik Okuyucu Programı bulunamadı."));
    return false;
}

}  // namespace checking
