/*
 * Starts a program detached, with its three standard streams on the null device and, when no
 * folder is given, in the program's own folder.
 */
#include "platform/process/Process.h"

#include <QFileInfo>
#include <QProcess>

namespace process {

bool startDetached(const QString& absolutePath, const QStringList& arguments, const QString& workingFolder) {
    const QFileInfo program(absolutePath);
    // isFile is asked too, because a folder can also carry the execute permission.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    QProcess p;
    p.setProgram(program.absoluteFilePath());
    p.setArguments(arguments);
    p.setWorkingDirectory(workingFolder.isEmpty() ? program.absolutePath() : workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}

}  // namespace process
