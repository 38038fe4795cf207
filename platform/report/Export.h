#pragma once
// Export of a report: the laid-out pages to PDF, or the report as a sheet to a spreadsheet (XLSX)
// or to CSV. The sheet holds what the printed report says: its filled title lines, then one
// heading row (each column headed by the heading texts stacked over it), then one row per printed
// record, with a first column for the group in a grouped report and the means lines where the
// report prints them.
//
// Every format is written whole or not at all: into a temporary file beside the target that
// replaces the target only once every byte was written and synced. A failed or cancelled export
// leaves an existing target as it was and no new file behind.
#include "platform/report/Engine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

namespace report {

struct ExportTable {
    QStringList titles;         // the filled title lines, as they print, top to bottom
    QStringList headings;       // one per column
    std::vector<int> decimals;  // per column, -1: as it is
    bool grouped = false;       // the first column holds the group
    struct Row {
        enum class Kind { Detail, Means } kind = Kind::Detail;
        std::vector<Value> cells;  // one per column: trimmed texts, numbers rounded to the decimals
        std::vector<int> decimals; // a means line's own, per column; empty: the columns'
    };
    std::vector<Row> rows;
};

// How far a long export or print has come; returns false when the user asked to stop.
using ExportProgress = std::function<bool(int done, int total)>;

// FormulaError when a formula of the definition does not parse.
ExportTable detailTable(const Definition& def, const ReportInput& input);

enum class ExportFormat { Pdf, Xlsx, Csv };
enum class ExportStatus { Written, Cancelled, Failed };

// The file name extension of a format, without the dot.
QString extension(ExportFormat format);

// A workbook of one sheet named after the report: the titles, the headings in bold, numbers as
// numbers shown with their column's decimals, texts as texts, Null as an empty cell, means lines
// in bold.
ExportStatus writeXlsx(const ExportTable& table, QIODevice& out, const QString& sheetName, QString* error = nullptr,
                       const ExportProgress& progress = {});
// As a Turkish spreadsheet opens it: UTF-8 with a byte-order mark, ";" between fields, quoted
// where needed, CRLF line ends, numbers with a decimal comma and their column's decimals.
ExportStatus writeCsv(const ExportTable& table, QIODevice& out, QString* error = nullptr,
                      const ExportProgress& progress = {});

// Writes path whole or not at all through write, which gets the open temporary file. A write
// that returns Failed, a write, flush, sync or rename that fails: the temporary file is removed,
// path stays as it was and error says why. Cancelled removes it too and leaves error empty.
ExportStatus writeFileAtomically(const QString& path, const std::function<ExportStatus(QIODevice&, QString*)>& write,
                                 QString* error = nullptr);

// Lays out or tabulates the report and writes it to path; on failure, error says why.
ExportStatus exportReport(const Definition& def, const ReportInput& input, ExportFormat format, const QString& path,
                          QString* error = nullptr, const ExportProgress& progress = {});

// For tests: the disk takes only this many more bytes of the exports that follow (negative: no
// limit), so that a full disk can be met at any point of a write.
void setExportSpaceForTests(qint64 bytes);

}  // namespace report
