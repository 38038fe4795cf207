#pragma once
// Fields of a fixed-column reader line, cut as they stand and padded back to their width.
#include <QString>
#include <QStringView>

#include <algorithm>

namespace core {

// Columns first..last (1-based, both included) as far as the line reaches: a field across the
// line's end is short, one beyond it empty.
inline QString columnsOf(QStringView line, int first, int last) {
    if (line.size() < first) return QString();
    return line.mid(first - 1, std::min<qsizetype>(last, line.size()) - (first - 1)).toString();
}

// The text filled up with blanks to the width, or cut to it.
inline QString padToWidth(QStringView text, int width) {
    if (text.size() >= width) return text.left(width).toString();
    QString out;
    out.reserve(width);
    out += text;
    out.append(QString(width - text.size(), QLatin1Char(' ')));
    return out;
}

}  // namespace core
