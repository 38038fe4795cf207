#include "core/DersBasariLine.h"

#include "core/FixedColumns.h"

namespace core {

namespace {

bool allNul(QStringView line, int first, int last) {
    if (line.size() < last) return false;
    for (int i = first - 1; i < last; ++i)
        if (line[i] != QChar(0)) return false;
    return true;
}

}  // namespace

DersBasariLineFields cutDersBasariLine(QStringView line) {
    DersBasariLineFields f;
    f.E_Adi = columnsOf(line, 1, 20);
    f.E_GrNO = columnsOf(line, 21, 23);
    f.E_DERNO = columnsOf(line, 24, 28);
    f.E_Kt = columnsOf(line, 29, 29);
    f.E_CevSos = columnsOf(line, 30, kDersBasariLineLength);
    return f;
}

bool isDersBasariNulLine(QStringView line) { return allNul(line, 1, 20) && allNul(line, 24, 28); }

QString formatDersBasariLine(const DersBasariLineFields& f) {
    QString line;
    line.reserve(kDersBasariLineLength);
    line += padToWidth(f.E_Adi, 20);
    line += padToWidth(f.E_GrNO, 3);
    line += padToWidth(f.E_DERNO, 5);
    line += padToWidth(f.E_Kt, 1);
    line += padToWidth(f.E_CevSos, 100);
    return line;
}

}  // namespace core
