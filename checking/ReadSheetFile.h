#pragma once
// The reader file of a check screen and the read-sheet table it fills: the whole file read and cut
// into sheets before the table is touched, the table replaced by them in one transaction, and the
// sheets written back in the same fixed columns to a new file that then takes the old one's place.
// No widgets here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

#include "core/ExamContext.h"
#include "platform/dao/Dao.h"

namespace checking {

// One read sheet: the values of the layout's fields, in the layout's order.
using Sheet = QStringList;

// How a mode's check screen reads its reader lines into its read-sheet table and writes them back.
struct SheetLayout {
    core::Mode mode;
    QString table;        // the read-sheet table, in the mode's database
    QStringList fields;   // the table's fields, in the order of their columns on the line
    Sheet (*cut)(QStringView line);             // the fields of one line as the check loads them
    QString (*format)(const Sheet& sheet);      // the line a sheet is written back as, no line end
};

// The first mode's (ZovaCheckLine: E_Adi, E_GrNO, E_CevSos, E_CevFen, E_Kit) and course
// achievement's (DersBasariReaderLine: E_Adi, E_GrNO, E_DERNO, E_Kt, E_CevSos; a blank booklet
// loads as "A"). The second mode has no check screen.
const SheetLayout& zovaCheckLayout();
const SheetLayout& dersBasariCheckLayout();

// The sheets of a file's bytes, read as code page 1254 so every byte but the line ends comes back
// unchanged when written: a line ends at CR LF, a lone CR or a lone LF, an empty line is no sheet.
std::vector<Sheet> checkSheetsOf(QByteArrayView bytes, const SheetLayout& layout);
// Reads the whole file; nothing when it cannot be opened or read to its end.
std::optional<std::vector<Sheet>> readCheckFile(const QString& path, const SheetLayout& layout);

// Deletes every record of the read-sheet table and adds one per sheet in order, in one transaction
// of the database: either the table holds exactly the sheets or it keeps what it held. Throws
// dao::Error.
void replaceReadSheets(dao::Database& database, const SheetLayout& layout, const std::vector<Sheet>& sheets);

// Every record of the read-sheet table in the table's order (Null as the empty text). Throws
// dao::Error.
std::vector<Sheet> storedSheets(const dao::Database& database, const SheetLayout& layout);

// The file's bytes: one line per sheet, each ended by CR LF, in code page 1254.
QByteArray checkFileBytes(const std::vector<Sheet>& sheets, const SheetLayout& layout);

// Writes the sheets to a new file beside the reader file and renames it over the old one, so the
// reader file holds either all of its old bytes or all of the new ones. A symbolic link is followed:
// the file it points to gets the sheets. In a folder that takes no new file, a file that can be
// written is overwritten where it stands once its whole content is ready. False, with the old file
// as it was, when that cannot be done (a read-only file included).
bool writeCheckFile(const QString& path, const std::vector<Sheet>& sheets, const SheetLayout& layout);

// Removes the new files that write-backs of this reader file made and left beside it when they were
// killed before their rename: named as the write-back names them, the reader file's name, a dot and
// six ASCII letters; no other file. Call it only while no write-back of the file is under way: one
// copy of the program per installation folder, and a write-back that runs to its end inside one
// call, make that true at a load and at the start of a write-back.
void removeWriteBackLeftovers(const QString& path);

}  // namespace checking
