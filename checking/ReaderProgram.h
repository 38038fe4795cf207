#pragma once
// The optical reader's own program, which scans the sheets into a reader file: started from the
// installation folder, beside this program, without waiting for it.
#include <QString>

class QWidget;

namespace checking {

// The reader program's file name in the installation folder.
inline constexpr char kReaderProgram[] = "tirmav.exe";

// Starts the reader program of the installation folder; when it is missing or cannot be started,
// says "Optik Okuyucu Programı bulunamadı." and returns false.
bool startReaderProgram(const QString& installationFolder, QWidget* owner = nullptr);

}  // namespace checking
