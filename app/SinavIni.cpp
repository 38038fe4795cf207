#include "app/SinavIni.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

#include "core/CodePage.h"
#include "core/NumericValue.h"

namespace app {

namespace {

constexpr IniBox T(int i) { return {IniBox::TxtFields, i}; }
constexpr IniBox X(int i) { return {IniBox::Text1, i}; }

const std::array<IniLineLayout, 14> kLines = {{
    {2, "Sozel=", {T(0), T(1)}, 2},
    {3, "Sayısal=", {T(2), T(3)}, 2},
    {4, "Türkçe=", {T(4), T(5)}, 2},
    {5, "Sosyal=", {T(6), T(7)}, 2},
    {6, "Matematik=", {T(8), T(9)}, 2},
    {7, "Fen=", {T(10), T(11)}, 2},
    {8, "FFen=", {X(0), X(1), X(2), X(3), X(4), X(20)}, 6},
    {9, "FMat=", {X(5), X(6), X(7), X(8), X(9), X(21)}, 6},
    {10, "FTur=", {X(10), X(11), X(12), X(13), X(14), X(22)}, 6},
    {11, "FSos=", {X(15), X(16), X(17), X(18), X(19), X(23)}, 6},
    {12, "Donustur=", {T(12), T(13), T(14), T(15), T(16), T(17)}, 6},
    {15, "YSoz=", {T(21), T(22), T(23), T(24), T(25)}, 5},
    {16, "YSay=", {T(26), T(27), T(28), T(29), T(30)}, 5},
    {17, "YEa=", {T(31), T(32), T(33), T(34), T(35)}, 5},
}};

// The whole number a text begins with, rounded half to even (a text with no number is 0). A
// number that does not fit 16 bits gives nothing, and the value it would have set stays as it was.
std::optional<std::int16_t> wholeNumber(const QString& text) {
    try {
        return core::wholeNumberValue(text);
    } catch (const core::NumericOverflow&) {
        return std::nullopt;
    }
}

QString& box(GeneralSettings& s, IniBox b) { return b.array == IniBox::TxtFields ? s.txtFields[b.index] : s.Text1[b.index]; }
const QString& box(const GeneralSettings& s, IniBox b) {
    return b.array == IniBox::TxtFields ? s.txtFields[b.index] : s.Text1[b.index];
}

void setCheck(int& check, const QString& line) {
    const auto n = wholeNumber(afterKey(line));
    if (n && *n >= 0 && *n <= 2)
        check = *n;
}

// A check box's state as the old Print wrote a number: a blank, the digit, a blank.
QString checkText(int state) { return QStringLiteral(" %1 ").arg(state); }

}  // namespace

std::optional<QStringList> readIniLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = core::decodeCp1254(f.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QChar('\r') && c != QChar('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

void writeIniLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += core::encodeCp1254(line);
        bytes += "\r\n";
    }
    // The file is replaced whole or not at all: a failed write never leaves half a settings file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error("sinav.ini cannot be written: " + f.errorString().toStdString());
}

QStringList defaultIniLines() { return {QStringLiteral("Zivode=1")}; }

QString trimBlanks(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == QChar(' '))
        ++b;
    while (e > b && text[e - 1] == QChar(' '))
        --e;
    return text.mid(b, e - b);
}

QString afterKey(const QString& line) {
    const qsizetype eq = line.indexOf(QChar('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

StartupSettings readStartupSettings(const QStringList& lines, std::int16_t startModeBefore) {
    StartupSettings s;
    s.startMode = startModeBefore;
    // Start-up reads through one text: each line read replaces it, and a read past the end of the
    // file keeps the text read last. The one-line file the program writes therefore leaves "1"
    // there for lines 14 and 18, and a shorter file has them tested on whatever it ended with.
    QString w;
    qsizetype next = 0;
    const auto readLines = [&](int count) {
        for (int n = 0; n < count; ++n, ++next)
            if (next < lines.size())
                w = lines[next];
    };
    readLines(1);
    const qsizetype eq = w.indexOf(QChar('='));
    const QString key = eq < 0 ? QString() : trimBlanks(w.left(eq));
    // The key is compared in upper case with i going to I, so "Zivode" and "zivode" both match.
    if (key.toUpper() == QStringLiteral("ZIVODE")) {
        w = w.mid(eq + 1);
        if (const auto n = wholeNumber(w))
            s.startMode = *n;
    }
    // A flag's test keeps what it cut from the text, so the next flag starts from the rest.
    const auto flag = [&w] {
        w = afterKey(w);
        return trimBlanks(w) == QStringLiteral("1");
    };
    readLines(13);  // lines 2 to 14
    s.logoOnLists = flag();
    readLines(4);  // lines 15 to 18
    s.namesFromFile = flag();
    return s;
}

void GeneralSettings::readFrom(const QStringList& lines) {
    for (const IniLineLayout& l : kLines) {
        if (l.line > lines.size())
            continue;
        QString rest = afterKey(lines[l.line - 1]);
        for (int v = 0; v < l.count; ++v) {
            QString& target = box(*this, l.boxes[v]);
            if (v == l.count - 1) {
                target = rest;
                break;
            }
            const qsizetype semi = rest.indexOf(QChar(';'));
            if (semi < 0) {
                target = trimBlanks(rest);
                rest.clear();
                // The values the line lacks stay empty.
                for (int w = v + 1; w < l.count; ++w)
                    box(*this, l.boxes[w]).clear();
                break;
            }
            target = trimBlanks(rest.left(semi));
            rest = rest.mid(semi + 1);
        }
    }
    if (lines.size() >= 13)
        txtFields[18] = lines[12];
    if (lines.size() >= 14)
        setCheck(check1, lines[13]);
    if (lines.size() >= 18)
        setCheck(check2, lines[17]);
    else
        check2 = 0;
}

QStringList GeneralSettings::toLines(std::int16_t startMode) const {
    QStringList out;
    for (int n = 0; n < kSinavIniLines; ++n)
        out << QString();
    out[0] = QStringLiteral("Zivode=%1").arg(startMode);
    for (const IniLineLayout& l : kLines) {
        QStringList values;
        for (int v = 0; v < l.count; ++v)
            values << trimBlanks(box(*this, l.boxes[v]));
        out[l.line - 1] = QString::fromUtf8(l.key) + values.join(QChar(';'));
    }
    out[12] = trimBlanks(txtFields[18]);
    out[13] = QStringLiteral("Logo=") + checkText(check1);
    out[17] = QStringLiteral("Isim=") + checkText(check2);
    return out;
}

const std::array<IniLineLayout, 14>& iniValueLines() { return kLines; }

}  // namespace app
