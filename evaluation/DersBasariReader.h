#pragma once
// The course-achievement reader file turned into read sheets: every line cut at its fixed columns
// as it stands (core/DersBasariLine.h), the reader's NUL lines left out, and the sheets written to
// YUGECICI of zoz.mdb in line order.
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "evaluation/ReadSheet.h"
#include "platform/dao/Dao.h"

namespace evaluation {

struct DersBasariReaderFile {
    // E_Adi, E_GrNO, E_DERNO, the booklet letter in E_Kit and E_CevSos, with the line number.
    std::vector<ReadSheet> sheets;
    // Lines read, NUL lines included; a line of no characters is no line (it ends where it begins).
    int linesRead = 0;
    // 1 plus the lines read, as far as a signed 16-bit count goes: the progress base of the run.
    std::int16_t sheetCount() const;
};

// The sheets of a file's bytes, split into lines as core/ReaderLines.h says: a file written with
// line feeds alone still gives one sheet per line, and a line feed alone inside a file of CR LF
// lines stays in its sheet. The bytes are code page 1254 text.
DersBasariReaderFile dersBasariSheetsOf(QByteArrayView bytes);

// Reads the whole file; nothing when it cannot be opened or read.
std::optional<DersBasariReaderFile> readDersBasariReaderFile(const QString& path);

// Replaces every record of the read-sheet table YUGECICI of `zozDb` by one record per sheet, in
// order, with E_Adi, E_GrNO, E_DERNO, E_Kt and E_CevSos. Throws dao::Error; the caller's transaction
// decides what stays.
void replaceDersBasariReadSheets(dao::Database& zozDb, const std::vector<ReadSheet>& sheets);

}  // namespace evaluation
