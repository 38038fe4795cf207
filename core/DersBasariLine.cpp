#include "core/DersBasariLine.h"

#include <algorithm>

namespace core {

namespace {

// Columns first..last (1-based, both included) as far as the line reaches.
QString columns(QStringView line, int first, int last) {
    if (line.size() < first) return QString();
    return line.mid(first - 1, std::min<qsizetype>(last, line.size()) - (first - 1)).toString();
}

bool allNul(QStringView line, int first, int last) {
    if (line.size() < last) return false;
    for (int i = first - 1; i < last; ++i)
        if (line[i] != QChar(0)) return false;
    return true;
}

}  // namespace

DersBasariLineFields cutDersBasariLine(QStringView line) {
    DersBasariLineFields f;
    f.E_Adi = columns(line, 1, 20);
    f.E_GrNO = columns(line, 21, 23);
    f.E_DERNO = columns(line, 24, 28);
    f.E_Kt = columns(line, 29, 29);
    f.E_CevSos = columns(line, 30, kDersBasariLineLength);
    return f;
}

bool isDersBasariNulLine(QStringView line) { return allNul(line, 1, 20) && allNul(line, 24, 28); }

}  // namespace core
