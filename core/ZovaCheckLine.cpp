#include "core/ZovaCheckLine.h"

#include "core/FixedColumns.h"

namespace core {

ZovaCheckLineFields cutZovaCheckLine(QStringView line) {
    ZovaCheckLineFields f;
    f.E_Adi = columnsOf(line, 1, 20);
    f.E_GrNO = columnsOf(line, 21, 31);
    f.E_CevSos = columnsOf(line, 32, 151);
    f.E_CevFen = columnsOf(line, 152, 271);
    f.E_Kit = line.size() < kZovaCheckLineLength ? QStringLiteral("A") : columnsOf(line, 272, 272);
    return f;
}

QString formatZovaCheckLine(const ZovaCheckLineFields& f) {
    QString line;
    line.reserve(kZovaCheckLineLength);
    line += padToWidth(f.E_Adi, 20);
    line += padToWidth(f.E_GrNO, 11);
    line += padToWidth(f.E_CevSos, 120);
    line += padToWidth(f.E_CevFen, 120);
    line += f.E_Kit.isEmpty() || f.E_Kit == QLatin1String(" ") ? QStringLiteral("A") : padToWidth(f.E_Kit, 1);
    return line;
}

}  // namespace core
