#include "core/ReaderLines.h"

namespace core {

namespace {

// The first line end of the file says how its lines end: a reader writes every line alike, so a
// line feed on its own in a file of CR LF lines is damage inside a line, not the end of one.
bool linesEndInCr(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (c == '\r') return true;
        if (c == '\n') return false;
    }
    return true;  // one line without an end: either reading gives the same
}

// A line that holds nothing but line feeds is an empty line with stray line feeds in it (an editor
// that added a line feed after the last CR LF, say): no candidate stands behind it.
bool isBlankLine(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p)
        if (*p != '\n') return false;
    return true;
}

}  // namespace

std::vector<ReaderLine> splitReaderLines(QByteArrayView bytes) {
    std::vector<ReaderLine> lines;
    lines.reserve(static_cast<std::size_t>(bytes.size() / 200 + 1));
    const bool lineFeedEndsNoLine = linesEndInCr(bytes);
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    int number = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && (c != '\n' || lineFeedEndsNoLine)) continue;
        if (!isBlankLine(data + start, data + i)) lines.push_back({number, QByteArrayView(data + start, i - start)});
        ++number;
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (!isBlankLine(data + start, data + n)) lines.push_back({number, QByteArrayView(data + start, n - start)});
    return lines;
}

}  // namespace core
