#include "evaluation/DersBasariReader.h"

#include <QFile>

#include <algorithm>

#include "core/CodePage.h"
#include "evaluation/ReaderTransfer.h"

namespace evaluation {

std::int16_t DersBasariReaderFile::sheetCount() const {
    return static_cast<std::int16_t>(std::min(linesRead, 32766) + 1);
}

DersBasariReaderFile dersBasariSheetsOf(QByteArrayView bytes) {
    DersBasariReaderFile file;
    const std::vector<ReaderLine> lines = splitReaderLines(bytes);
    file.linesRead = static_cast<int>(lines.size());
    file.sheets.reserve(lines.size());
    for (const ReaderLine& line : lines) {
        const QString text = core::decodeCp1254(line.bytes);
        if (core::isDersBasariNulLine(text)) continue;
        file.sheets.push_back({line.lineNumber, core::cutDersBasariLine(text)});
    }
    return file;
}

std::optional<DersBasariReaderFile> readDersBasariReaderFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return dersBasariSheetsOf(bytes);
}

void writeDersBasariReadSheets(dao::Recordset& yugecici, const std::vector<DersBasariSheet>& sheets) {
    const QString adi = QStringLiteral("E_Adi"), grNo = QStringLiteral("E_GrNO"), derNo = QStringLiteral("E_DERNO"),
                  kt = QStringLiteral("E_Kt"), cevSos = QStringLiteral("E_CevSos");
    for (const DersBasariSheet& sheet : sheets) {
        yugecici.addNew();
        yugecici.setValue(adi, sheet.fields.E_Adi);
        yugecici.setValue(grNo, sheet.fields.E_GrNO);
        yugecici.setValue(derNo, sheet.fields.E_DERNO);
        yugecici.setValue(kt, sheet.fields.E_Kt);
        yugecici.setValue(cevSos, sheet.fields.E_CevSos);
        yugecici.update();
    }
}

}  // namespace evaluation
