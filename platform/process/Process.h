#pragma once
// Starting an outside program beside this one: by its absolute path, with its arguments handed over
// as they are (no shell reads them, no search of the program path), without waiting for it.
#include <QString>
#include <QStringList>

namespace process {

// Starts the program file at `absolutePath` in `workingFolder` and returns at once. False when the
// path is not absolute, names no executable file, or the program cannot be started.
bool startDetached(const QString& absolutePath, const QStringList& arguments = {}, const QString& workingFolder = {});

}  // namespace process
