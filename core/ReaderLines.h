#pragma once
// The lines of a reader file: every program part that reads one (the evaluations and the check
// screens) splits it the same way, so a file reads as the same sheets wherever it is opened.
#include <QByteArrayView>

#include <vector>

namespace core {

// One line of a reader file: where it stands in the file (1-based line number) and its bytes.
struct ReaderLine {
    int lineNumber = 0;
    QByteArrayView bytes;
};

// The lines of a reader file held in memory. The first line end decides how the file's lines end:
// when it is a carriage return, a line ends at CR (a line feed right after it belongs to the line
// end) and a line feed anywhere else is a character of its line; when it is a line feed alone, the
// file is one of lines ended by line feeds, and CR LF, a lone CR and a lone LF all end a line. A
// line end at the very end of the file does not start one more line, and a line of no characters,
// or of line feeds alone, is not a sheet and is left out (its number is skipped). The views point
// into `bytes`.
std::vector<ReaderLine> splitReaderLines(QByteArrayView bytes);

}  // namespace core
