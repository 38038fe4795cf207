#pragma once
// The column layout of the optical reader's text file in the two ZOVA modes: which columns of a
// line hold which field, kept in Degzova.ini (first mode) and Degzova2.ini (second mode), and the
// column rules that the layout window and the transfer share. No widgets here.
#include <QString>
#include <QStringView>

#include <array>

#include "core/ExamContext.h"

namespace evaluation {

// The eight fields of a reader line; field k has the column boxes 2k (first column) and 2k + 1
// (last column).
enum ReaderField {
    NameField = 0,        // name, or first name in the separate name mode
    SurnameField = 1,     // separate name mode only
    NumberField = 2,      // TC identity number
    FirstAnswersField = 3,
    SecondAnswersField = 4,
    BookletField = 5,
    DepartmentField = 6,  // second mode only
    TelephoneField = 7,
};
constexpr int kReaderFieldCount = 8;
constexpr int kColumnBoxCount = 16;

// The longest first line the layout window looks at; the column check's upper bound is at most this.
constexpr int kMaxPreviewLineLength = 1000;

// What the layout file holds: the name mode and the texts of the sixteen column boxes.
struct ReaderColumnLayout {
    bool separateNames = false;  // "Ayrı"; false is "Bitişik"
    std::array<QString, kColumnBoxCount> boxes;

    // The numeric value of a box as a whole column number (the numeric value of its text, rounded
    // half to even; a value too large to hold counts as far beyond any line).
    int column(int box) const;
    int firstColumn(int field) const { return column(2 * field); }
    int lastColumn(int field) const { return column(2 * field + 1); }

    // Convenience for code that builds a layout: sets the two boxes of a field.
    void setColumns(int field, int first, int last);
};

// Degzova.ini or Degzova2.ini, named without a path (the program runs in its installation folder).
QString layoutFileName(core::Mode mode);

// Reads a layout file: line 1 the name mode (a value rounding to 1 is separate), lines 2 to 17 the
// box texts with surrounding blanks removed. A missing file gives the joined mode and empty boxes;
// missing lines leave their boxes empty. Never fails.
ReaderColumnLayout readLayoutFile(const QString& path);

// Writes the layout whole: 17 lines ended by CR LF, each the numeric value of its box between one
// leading blank (or the minus sign) and one trailing blank; an empty box is written as 0. The file
// is replaced only once it is complete. Returns false when it could not be written.
bool writeLayoutFile(const QString& path, const ReaderColumnLayout& layout);

// Width that each field is brought to in the read-sheet table, by mode (0: not written).
int recordWidth(core::Mode mode, int field);
// The length shown beside a field in the layout window and used to fill its last-column box.
int expectedLength(core::Mode mode, int field, bool separateNames);
// Whether the layout window shows a field.
bool fieldVisible(core::Mode mode, int field, bool separateNames);

// The characters of a line from column first to column last (1-based, both included), as far as the
// line reaches; empty when first is below 1, last below first or the line ends before first.
QStringView cutColumns(QStringView line, int first, int last);

// The column rulers of a line of `length` columns: units "1234567890123...", tens the number m
// right-aligned in a block of ten characters ending at column 10m, for every 10m up to length + 1.
struct ColumnRulers {
    QString units;
    QString tens;
};
ColumnRulers buildRulers(int length);

// The column check of "&Değerlendir", over the boxes of every field but the telephone: the first
// box beyond the first line's length, or the end box of a shown field that starts at column 1 or
// later and ends before its start. A start that is empty, 0 or negative passes: the field is then
// left out. Returns the offending box, or -1 when all pass.
int failingColumnBox(const ReaderColumnLayout& layout, core::Mode mode, int firstLineLength);
// The message of a failed column check at `box`: the bounds of a column, or, for an end before its
// start, that the field (named by its caption) cannot end there.
QString columnCheckMessage(const ReaderColumnLayout& layout, int box, int firstLineLength, const QString& caption);

}  // namespace evaluation
