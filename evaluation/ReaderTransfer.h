#pragma once
// Turning the optical reader's text file into read-sheet records (YUGECICI in the first mode,
// ZOGECICI2 in the second): the lines of the file, the fields of a line by the column layout, and
// the writing of the records. No widgets here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

#include "core/ExamContext.h"
#include "core/ReaderLines.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/ReaderLayout.h"
#include "evaluation/RunObserver.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// The lines of a reader file (core/ReaderLines.h), named here as the evaluation has always used them.
using core::ReaderLine;
using core::splitReaderLines;

// The first line as the layout window previews it: up to the first line end, at most
// kMaxPreviewLineLength characters, letters converted. Empty for an empty file.
QString firstPreviewLine(QByteArrayView bytes);

// The read sheet of one line (already converted to 1254 letters), cut by the layout and brought to
// the widths of the mode's read-sheet table.
ReadSheet readSheetOfLine(QStringView line, const ReaderColumnLayout& layout, core::Mode mode);

// The read-sheet table of a mode in sinav.mdb.
QString readSheetTable(core::Mode mode);

enum class TransferOutcome { Done, CannotOpen };

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Done;
    // The records written, in record order, each with its line number in the file: what the
    // read-sheet table now holds, so the evaluation need not read it back.
    std::vector<ReadSheet> sheets;
};

// Reads the whole reader file, converts the reader's DOS Turkish letters, and replaces the records
// of `sheets` (a table recordset on the mode's read-sheet table) by one record per sheet, in line
// order, inside one transaction of `database` (the recordset's connection): either the table holds
// every sheet of the file and nothing else, or it holds what it held before. The file itself is
// never written. A file that cannot be read gives CannotOpen and leaves the table as it was; a
// database failure throws dao::Error after rolling back. The observer hears the Transfer phase with
// one step per line.
TransferResult TransferReaderFile(dao::Database& database, dao::Recordset& sheets, const QString& path,
                                  const ReaderColumnLayout& layout, core::Mode mode,
                                  const RunObserver& observer = {});

}  // namespace evaluation
