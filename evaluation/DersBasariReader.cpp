/*
 * Bytes become sheets in memory first and reach the database in a separate call, so a file that
 * cannot be read leaves the table untouched. Sheets keep the order of their lines throughout.
 */
#include "evaluation/DersBasariReader.h"

#include <QFile>

#include <algorithm>

#include "core/CodePage.h"
#include "core/DersBasariLine.h"
#include "core/Modes.h"
#include "evaluation/ReaderTransfer.h"

namespace evaluation {

std::int16_t DersBasariReaderFile::sheetCount() const {
    // The cap comes before the addition so the sum fits 16 bits: 40000 lines give 32766 + 1 =
    // 32767, and 10 lines give 11.
    return static_cast<std::int16_t>(std::min(linesRead, 32766) + 1);
}

DersBasariReaderFile dersBasariSheetsOf(QByteArrayView bytes) {
    DersBasariReaderFile file;
    const std::vector<ReaderLine> lines = splitReaderLines(bytes);
    file.linesRead = static_cast<int>(lines.size());
    file.sheets.reserve(lines.size());
    for (const ReaderLine& line : lines) {
        const QString text = core::decodeCp1254(line.bytes);
        // Already counted in linesRead, so that count can exceed the number of sheets.
        if (core::isDersBasariNulLine(text)) continue;
        core::DersBasariLineFields f = core::cutDersBasariLine(text);
        ReadSheet& sheet = file.sheets.emplace_back();
        sheet.lineNumber = line.lineNumber;
        sheet.E_Adi = std::move(f.E_Adi);
        sheet.E_GrNO = std::move(f.E_GrNO);
        sheet.E_DERNO = std::move(f.E_DERNO);
        sheet.E_Kit = std::move(f.E_Kt);
        sheet.E_CevSos = std::move(f.E_CevSos);
    }
    return file;
}

std::optional<DersBasariReaderFile> readDersBasariReaderFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    // readAll can return the bytes read before a failure; without this check a cut-off file would
    // pass as complete.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return dersBasariSheetsOf(bytes);
}

void replaceDersBasariReadSheets(dao::Database& zozDb, const std::vector<ReadSheet>& sheets) {
    dao::Recordset yugecici = zozDb.openTable(core::readSheetTableName(core::Mode::DersBasari));
    ReadSheetRecords records(zozDb, yugecici, core::Mode::DersBasari);
    for (const ReadSheet& sheet : sheets) records.add(sheet);
}

}  // namespace evaluation
