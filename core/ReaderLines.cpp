#include "core/ReaderLines.h"

namespace core {

std::vector<ReaderLine> splitReaderLines(QByteArrayView bytes) {
    std::vector<ReaderLine> lines;
    lines.reserve(static_cast<std::size_t>(bytes.size() / 200 + 1));
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    int number = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') continue;
        if (i > start) lines.push_back({number, QByteArrayView(data + start, i - start)});
        ++number;
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back({number, QByteArrayView(data + start, n - start)});
    return lines;
}

}  // namespace core
