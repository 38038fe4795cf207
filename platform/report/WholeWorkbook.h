#pragma once
// A check that a workbook file holds every part whole. The spreadsheet library builds each part of
// a workbook in a scratch file of its own and does not notice when a write to that file fails (a
// full disk): the part then ends short, inside the workbook it reports as made.
#include <QString>

namespace report {

// True when path is a zip file whose every XML part inflates to what its entry says (size and
// checksum) and is a well-formed document. Otherwise false, with part naming the first broken part
// (empty when the file itself is not a readable zip).
bool xmlPartsAreWhole(const QString& path, QString* part = nullptr);

}  // namespace report
