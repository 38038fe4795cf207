#pragma once
// The values every window of the program reads and writes: they sit here, below every subsystem,
// so a subsystem reaches them without knowing the main window.
#include <QString>

#include <cstdint>

namespace core::shared {

// Shown in front of the next delete confirmation of a read sheet; emptied when used.
inline QString DeletePromptPrefix;
// A single carriage return, the line break inside message texts (the dialogs show it as a new line).
inline const QString LineBreak = QStringLiteral("\r");

// From sinav.ini: line 1 (3 course achievement, any other value the first mode), line 14 (the
// logo on the course-achievement lists) and line 18 (read but used by nothing).
inline std::int16_t StartMode = 0;
inline bool LogoOnLists = false;
inline bool NamesFromFile = false;

// The reader file of the current check or evaluation; emptied by the column-layout window's exit to
// tell the evaluation that the transfer was cancelled.
inline QString ReaderFilePath;

// The index that orders the next report and the caption of that order.
inline QString ReportSortIndex;
inline QString ReportSortCaption;

}  // namespace core::shared
