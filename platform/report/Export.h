#pragma once
// Export of a report: the laid-out pages to PDF, or the detail lines as a table to a spreadsheet
// (XLSX) or to CSV. The table has one row per printed record and one column per value that the
// details section prints, left to right, headed by the object's "heading" or else by the lowest
// text of the page or group header standing over the column.
#include "platform/report/Engine.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

struct ExportTable {
    QStringList headings;
    std::vector<int> decimals;  // per column, -1: as it is
    std::vector<std::vector<Value>> rows;
};

ExportTable detailTable(const Definition& def, const ReportInput& input);

enum class ExportFormat { Pdf, Xlsx, Csv };

// The file name extension of a format, without the dot.
QString extension(ExportFormat format);

// A workbook of one sheet named after the report: headings in bold in the first row, numbers as
// numbers shown with their column's decimals, texts as texts, Null as an empty cell.
bool writeXlsx(const ExportTable& table, const QString& path, const QString& sheetName);
// UTF-8 with a byte-order mark (so spreadsheets read the Turkish letters), comma-separated,
// quoted where needed, CRLF line ends; numbers with a point and their column's decimals.
bool writeCsv(const ExportTable& table, const QString& path);

// Lays out or tabulates the report and writes it; on failure, error says why.
bool exportReport(const Definition& def, const ReportInput& input, ExportFormat format, const QString& path,
                  QString* error = nullptr);

}  // namespace report
