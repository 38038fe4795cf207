#pragma once
// The reader file of a check screen and the read-sheet table it fills: the whole file read and cut
// into sheets before the table is touched, the table replaced by them in one transaction, and the
// sheets written back in the same fixed columns to a new file that then takes the old one's place.
// What a line carries after the layout's last column goes back after the fields as it was read.
// No widgets here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <unordered_map>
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
    int length;           // the layout's last column
    Sheet (*cut)(QStringView line);             // the fields of one line as the check loads them
    QString (*format)(const Sheet& sheet);      // the line a sheet is written back as, no line end
};

// The first mode's (ZovaCheckLine: E_Adi, E_GrNO, E_CevSos, E_CevFen, E_Kit) and course
// achievement's (DersBasariReaderLine: E_Adi, E_GrNO, E_DERNO, E_Kt, E_CevSos; a blank booklet
// loads as "A"). The second mode has no check screen.
const SheetLayout& zovaCheckLayout();
const SheetLayout& dersBasariCheckLayout();

// One line of a reader file as the check holds it: the layout's fields, and the bytes the line holds
// after the layout's last column (a telephone, a department), which no box shows and the
// write-back puts back after the fields unchanged. A line no longer than the layout has none.
struct CheckLine {
    Sheet sheet;
    QByteArray tail;
};

// The lines of a file's bytes as every reader file is split into lines (core/ReaderLines.h), an
// empty line no sheet; read as code page 1254, so every byte but the line ends comes back unchanged
// when written.
std::vector<CheckLine> checkLinesOf(QByteArrayView bytes, const SheetLayout& layout);
// Reads the whole file; nothing when it cannot be opened or read to its end.
std::optional<std::vector<CheckLine>> readCheckFile(const QString& path, const SheetLayout& layout);

// The tails of the loaded lines, held beside the read-sheet table (whose layout the evaluations and
// stored files share) by the bookmark of the record each line became. The check screen forgets a
// record's tail when it deletes the record and when it adds one, so a sheet typed in never takes
// the tail of one deleted before it, whatever bookmark the table gives it.
using LineTails = std::unordered_map<dao::Bookmark, QByteArray>;

// Deletes every record of the read-sheet table and adds one per line's sheet in order, in one
// transaction of the database: either the table holds exactly the sheets or it keeps what it held.
// Returns the tails of the lines that have one, by the records they became. Throws dao::Error.
LineTails replaceReadSheets(dao::Database& database, const SheetLayout& layout, const std::vector<CheckLine>& lines);

// Every record of the read-sheet table in the table's order (Null as the empty text), each with
// the tail held for its record (none for a record without one). Throws dao::Error.
std::vector<CheckLine> storedLines(const dao::Database& database, const SheetLayout& layout, const LineTails& tails);

// The file's bytes: one line per sheet, its fields in the layout and its tail after them, each
// ended by CR LF, in code page 1254.
QByteArray checkFileBytes(const std::vector<CheckLine>& lines, const SheetLayout& layout);

// Writes the lines to a new file beside the reader file and renames it over the old one, so the
// reader file holds either all of its old bytes or all of the new ones. A symbolic link is followed:
// the file it points to gets the lines. In a folder that takes no new file, a file that can be
// written is overwritten where it stands once its whole content is ready. False, with the old file
// as it was, when that cannot be done (a read-only file included).
bool writeCheckFile(const QString& path, const std::vector<CheckLine>& lines, const SheetLayout& layout);

// Removes the new files that write-backs of this reader file made and left beside it when they were
// killed before their rename: named only as the write-back names them, hidden, the reader file's
// name, ".kontrol.", six ASCII letters and ".tmp" (".ZOZ.dat.kontrol.QwErTy.tmp"), a name no user
// gives a file; no file of any other name, however like it. Call it only while no write-back of the
// file is under way: one copy of the program per installation folder, and a write-back that runs to
// its end inside one call, make that true at a load and at the start of a write-back.
void removeWriteBackLeftovers(const QString& path);

}  // namespace checking
