#include "evaluation/ReaderLayout.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <limits>

#include "core/CodePage.h"
#include "core/NumericValue.h"

namespace evaluation {

namespace {

// A box value as a whole column; values beyond int are clamped, which keeps them beyond any line
// (or below column 1) without failing.
int wholeColumn(double value) {
    if (std::isnan(value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return core::roundToInt32(value);
}

int columnOfText(const QString& text) {
    try {
        return wholeColumn(core::numericValue(text));
    } catch (const core::NumericOverflow&) {
        return std::numeric_limits<int>::max();
    }
}

}  // namespace

int ReaderColumnLayout::column(int box) const {
    if (box < 0 || box >= kColumnBoxCount) return 0;
    return columnOfText(boxes[static_cast<std::size_t>(box)]);
}

void ReaderColumnLayout::setColumns(int field, int first, int last) {
    boxes[static_cast<std::size_t>(2 * field)] = QString::number(first);
    boxes[static_cast<std::size_t>(2 * field + 1)] = QString::number(last);
}

QString layoutFileName(core::Mode mode) {
    return mode == core::Mode::Zova2 ? QStringLiteral("Degzova2.ini") : QStringLiteral("Degzova.ini");
}

ReaderColumnLayout readLayoutFile(const QString& path) {
    ReaderColumnLayout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return layout;
    const QByteArray bytes = file.readAll();
    file.close();
    // Lines end in CR LF as written; a lone CR or LF is taken as a line end as well (a layout file
    // holds numbers only, so no line feed can belong to a line).
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(bytes.mid(start, i - start));
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.push_back(bytes.mid(start));
    if (!lines.isEmpty()) {
        const QString mode = core::decodeCp1254(lines[0]);
        try {
            layout.separateNames = wholeColumn(core::numericValue(mode)) == 1;
        } catch (const core::NumericOverflow&) {
            layout.separateNames = false;
        }
    }
    for (int box = 0; box < kColumnBoxCount && box + 1 < lines.size(); ++box)
        layout.boxes[static_cast<std::size_t>(box)] = core::decodeCp1254(lines[box + 1]).trimmed();
    return layout;
}

bool writeLayoutFile(const QString& path, const ReaderColumnLayout& layout) {
    auto numberLine = [](double value) {
        // numberText puts the blank (or the minus sign) in front; one blank follows.
        return core::encodeCp1254(core::numberText(value)) + " \r\n";
    };
    auto boxValue = [](const QString& text) {
        try {
            return core::numericValue(text);
        } catch (const core::NumericOverflow&) {
            return 0.0;
        }
    };
    QByteArray out = numberLine(layout.separateNames ? 1 : 0);
    for (const QString& box : layout.boxes)
        out += numberLine(boxValue(box));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int recordWidth(core::Mode mode, int field) {
    const bool first = mode != core::Mode::Zova2;
    switch (field) {
    case NameField: return first ? 20 : 19;
    case NumberField: return 11;
    case FirstAnswersField:
    case SecondAnswersField: return first ? 120 : 75;
    case BookletField: return 1;
    case DepartmentField: return first ? 0 : 1;
    case TelephoneField: return 10;
    default: return 0;
    }
}

int expectedLength(core::Mode mode, int field, bool separateNames) {
    const bool first = mode != core::Mode::Zova2;
    if (field == NameField) return separateNames ? 10 : (first ? 20 : 19);
    if (field == SurnameField) return separateNames ? (first ? 10 : 9) : 0;
    return recordWidth(mode, field);
}

bool fieldVisible(core::Mode mode, int field, bool separateNames) {
    if (field == SurnameField) return separateNames;
    if (field == DepartmentField) return mode == core::Mode::Zova2;
    return field >= 0 && field < kReaderFieldCount;
}

QStringView cutColumns(QStringView line, int first, int last) {
    if (first < 1 || last < first || first > line.size()) return {};
    const qsizetype from = first - 1;
    const qsizetype count = std::min<qsizetype>(static_cast<qsizetype>(last) - first + 1, line.size() - from);
    return line.mid(from, count);
}

ColumnRulers buildRulers(int length) {
    ColumnRulers r;
    r.units.reserve(length);
    r.tens.reserve(length + 10);
    for (int c = 1; c <= length; ++c) {
        r.units += QChar(u'0' + c % 10);
        if (c % 10 == 9) r.tens += QString::number(c / 10 + 1).rightJustified(10, QLatin1Char(' '));
    }
    return r;
}

int failingColumnBox(const ReaderColumnLayout& layout, core::Mode mode, int firstLineLength) {
    for (int box = 0; box < 2 * TelephoneField; ++box) {
        const int field = box / 2;
        const int value = layout.column(box);
        if (value > firstLineLength) return box;
        // An empty box, 0 or a negative start leaves the field out (a form without a booklet or
        // department column); a field that has a start may not end before it.
        if (box % 2 == 1 && fieldVisible(mode, field, layout.separateNames) && layout.column(box - 1) >= 1 &&
            value < layout.column(box - 1))
            return box;
    }
    return -1;
}

QString columnCheckMessage(const ReaderColumnLayout& layout, int box, int firstLineLength, const QString& caption) {
    if (layout.column(box) > firstLineLength || box % 2 == 0)
        return QStringLiteral("Girmiş olduğunuz değerleri tekrar kontrol edin. En küçük değer 1 ve en büyük değer ") +
               QString::number(firstLineLength) + QStringLiteral(" olabilir");
    return caption + QStringLiteral(" alanının bitiş değeri (") + QString::number(layout.column(box)) +
           QStringLiteral(") başlangıç değerinden (") + QString::number(layout.column(box - 1)) +
           QStringLiteral(") küçük olamaz.");
}

}  // namespace evaluation
