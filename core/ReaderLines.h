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

// The lines of a reader file held in memory. A line ends at CR LF, at a lone CR or at a lone LF; a
// line end at the very end of the file does not start one more line, and a line of no characters
// is not a sheet and is left out (its number is skipped). The views point into `bytes`.
std::vector<ReaderLine> splitReaderLines(QByteArrayView bytes);

}  // namespace core
