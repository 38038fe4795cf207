#pragma once
// The pieces of an independent reckoning of an evaluation, written straight from the rules with no
// shortcut and none of the program's own code: reading a generated reader file, judging an answer
// string, nets, and the stored records compared field by field. The oracle tests of the modes
// build their reckoning of a whole exam from these and set it against what the program stores.
#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"

namespace ref {

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A reader line as text: the reader's code page 857 Turkish letters become their code page 1254
// bytes, then the 1254 bytes become characters. A generated line holds ASCII and those letters only.
inline QString decodeLine(const QByteArray& bytes) {
    static const std::map<unsigned char, unsigned char> oemToAnsi = {
        {0xA6, 0xD0}, {0x9A, 0xDC}, {0x9E, 0xDE}, {0x98, 0xDD}, {0x99, 0xD6}, {0x80, 0xC7},
        {0xA7, 0xF0}, {0x81, 0xFC}, {0x9F, 0xFE}, {0x8D, 0xFD}, {0x94, 0xF6}, {0x87, 0xE7},
    };
    static const std::map<unsigned char, char16_t> ansi = {
        {0xD0, u'Ğ'}, {0xDC, u'Ü'}, {0xDE, u'Ş'}, {0xDD, u'İ'}, {0xD6, u'Ö'}, {0xC7, u'Ç'},
        {0xF0, u'ğ'}, {0xFC, u'ü'}, {0xFE, u'ş'}, {0xFD, u'ı'}, {0xF6, u'ö'}, {0xE7, u'ç'},
    };
    QString out;
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (const auto it = oemToAnsi.find(b); it != oemToAnsi.end()) b = it->second;
        if (b < 0x80) {
            out += QChar(b);
        } else if (const auto it = ansi.find(b); it != ansi.end()) {
            out += QChar(it->second);
        } else {
            ADD_FAILURE() << "the reference decodes no byte " << int(b);
            out += QLatin1Char('?');
        }
    }
    return out;
}

// Columns s to e of a line, as far as the line reaches.
inline QString cut(const QString& line, int s, int e) {
    if (s < 1 || e < s || line.size() < s) return {};
    return line.mid(s - 1, e - s + 1);
}

// Its first `width` characters, or blanks appended up to `width`.
inline QString toWidth(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text + blanks(width - int(text.size()));
}

// Without leading and trailing blanks (blanks only: any other character is data).
inline QString trimBlanks(QString s) {
    while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

struct Sheet {
    QString grNo, adi, sos, fen, kit, tur, tel;
};

// The first and last column of each of the eight fields.
struct Columns {
    std::array<int, 8> first{}, last{};
    bool separateNames = false;
};

// The columns a layout's boxes name (texts of whole numbers).
template <class Layout>
Columns columnsOf(const Layout& layout) {
    Columns c;
    for (int k = 0; k < 8; ++k) {
        c.first[k] = layout.boxes[2 * k].toInt();
        c.last[k] = layout.boxes[2 * k + 1].toInt();
    }
    c.separateNames = layout.separateNames;
    return c;
}

// The widths of a mode's read-sheet table.
struct SheetWidths {
    int name = 19;
    int answers = 75;
};

// Lines end with CR LF, or LF alone; a generated file holds no empty line.
inline std::vector<Sheet> readSheets(const QByteArray& file, const Columns& c, const SheetWidths& widths) {
    std::vector<Sheet> sheets;
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
    for (const QByteArray& bytes : lines) {
        EXPECT_FALSE(bytes.isEmpty());
        const QString line = decodeLine(bytes);
        auto field = [&](int k) { return cut(line, c.first[k], c.last[k]); };
        Sheet s;
        const QString number = field(2);
        s.grNo = number.size() > 11 ? number.left(11) : QString(11 - number.size(), QLatin1Char('0')) + number;
        const QString surname = c.separateNames ? trimBlanks(field(1)) : QString();
        s.adi = toWidth(trimBlanks(field(0)) + QLatin1Char(' ') + surname, widths.name);
        s.sos = toWidth(field(3), widths.answers);
        s.fen = toWidth(field(4), widths.answers);
        s.kit = toWidth(field(5), 1);
        s.tur = toWidth(field(6), 1);
        s.tel = toWidth(field(7), 10);
        sheets.push_back(s);
    }
    return sheets;
}

// 1 right, 2 wrong, 0 no verdict.
inline int judge(QChar key, QChar answer) {
    static const char* const accepts[15] = {"A",  "B",  "C",  "D",  "E",  "AB", "AC", "AD",
                                            "AE", "BC", "BD", "BE", "CD", "CE", "DE"};
    const int index = int(key.unicode()) - 65;
    if (index < 0 || index > 14) return 0;
    return QString::fromLatin1(accepts[index]).contains(answer, Qt::CaseSensitive) ? 1 : 2;
}

// What a reader marks: A to E, "*" and blanks.
// Lower case as the Turkish Windows code page has it; a letter outside A to E reaches a graded
// string only through a damaged line (a line feed alone that joins a name to the answers before it).
inline QChar lower(QChar a) {
    const char16_t u = a.unicode();
    if (u == u'I') return QChar(0x0131);  // dotless, by the Turkish rule
    if (u >= u'A' && u <= u'Z') return QChar(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return QChar(u + 0x20);
    switch (u) {
    case 0x011E: return QChar(0x011F);  // Ğ
    case 0x0130: return QChar(u'i');     // İ
    case 0x015E: return QChar(0x015F);  // Ş
    case 0x0152: return QChar(0x0153);  // Œ
    case 0x0160: return QChar(0x0161);  // Š
    case 0x0178: return QChar(0x00FF);  // Ÿ
    default: return a;
    }
}

struct Tally {
    std::vector<int> right, wrong;
    QString graded;
    bool keyError = false;
};

// One answer string of `positions` against its key over subjects that lie one after the other.
inline Tally judgeString(const QString& key, const QString& answers, const std::vector<int>& counts, int positions) {
    Tally t;
    t.right.assign(counts.size(), 0);
    t.wrong.assign(counts.size(), 0);
    for (int i = 1; i <= positions; ++i) {
        const QChar c = i <= key.size() ? key[i - 1] : QChar();
        const QChar a = answers[i - 1];
        int subject = -1;
        int end = 0;
        for (std::size_t k = 0; k < counts.size(); ++k) {
            const int begin = end + 1;
            end += counts[k];
            if (i >= begin && i <= end) {
                subject = int(k);
                break;
            }
        }
        if (c == QLatin1Char('X')) {
            if (subject >= 0) {
                t.right[subject]++;
                t.graded += a;
            }
        } else if (c == QLatin1Char(' ')) {
            t.graded += lower(a);
        } else if (a == QLatin1Char(' ')) {
            t.graded += QLatin1Char(' ');
        } else if (subject >= 0) {
            const int v = judge(c, a);
            if (v == 1) {
                t.right[subject]++;
                t.graded += a;
            } else if (v == 2) {
                t.wrong[subject]++;
                t.graded += lower(a);
            } else {
                t.keyError = true;
                return t;
            }
        }
    }
    return t;
}

inline double net(int right, int wrong, std::int16_t dy) {
    const double n = dy != 0 ? right - double(wrong) / dy : right;
    return n < 0 ? 0 : n;
}

// A generated key of letters A to E, made realistic: two-answer letters F to O (mostly ones that
// accept the original letter, so that the generated answers still score), "X" and cancelled questions.
inline QString enrichKey(const QString& plain, std::mt19937& rng) {
    static const char* const withLetter[5] = {"FGHI", "FJKL", "GJMN", "HKMO", "ILNO"};
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int> four(0, 3), ten(0, 9);
    QString key = plain;
    for (QChar& c : key) {
        const double r = u(rng);
        if (r < 0.10)
            c = QLatin1Char(withLetter[c.unicode() - 'A'][four(rng)]);
        else if (r < 0.15)
            c = QChar(u'F' + ten(rng));
        else if (r < 0.19)
            c = QLatin1Char('X');
        else if (r < 0.23)
            c = QLatin1Char(' ');
    }
    return key;
}

// A field's expected value: a text, a number as the single-precision field keeps it, or Null.
struct Value {
    enum Kind { Text, Single, Null } kind = Null;
    QString text;
    double number = 0;
};
using Record = std::map<QString, Value>;  // by the field's name in lower case

inline Value text(const QString& t) { return {Value::Text, t, 0}; }
inline Value single(double v) { return {Value::Single, {}, v}; }
// What a Single field holds of a value.
inline float stored(const Value& v) { return v.kind == Value::Single ? static_cast<float>(v.number) : 0.0f; }

// Ranks from the top over the stored (single-precision) values of `score`: the index orders them
// upwards, equal values in the order the records were added; the walk from its last record gives
// 1, 2, 3...
inline void rank(std::vector<Record>& records, const char* score, const char* rankField) {
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](std::size_t i) { return stored(records[i][score]); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key(x) < key(y); });
    for (std::size_t j = 0; j < order.size(); ++j) records[order[order.size() - 1 - j]][rankField] = single(double(j + 1));
}

// Every record of a table in the order the records were added, field by field.
inline std::vector<Record> storedRecords(dao::Database& db, const QString& table) {
    std::vector<Record> out;
    dao::Recordset rs = db.openTable(table);
    const dao::TableDef def = rs.tableDef();
    rs.setIndex(QString());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Record r;
        for (const dao::FieldDef& f : def.fields) {
            Value v;
            if (rs.isNull(f.name))
                v.kind = Value::Null;
            else if (rs.value(f.name).typeId() == QMetaType::QString)
                v = text(rs.value(f.name).toString());
            else
                v = single(rs.value(f.name).toDouble());
            r[f.name.toLower()] = v;
        }
        out.push_back(r);
    }
    return out;
}

// An exam's key record as the answer-key panel stores it: the first and second key string of each
// booklet A to E under its field, a key never entered left Null.
inline void storeKeys(dao::Database& db, const QString& table, const QString& examNo, const std::array<QString, 5>& first,
                      const std::array<QString, 5>& second) {
    dao::Recordset keys = db.openTable(table);
    keys.addNew();
    keys.setValue(QStringLiteral("S_No"), examNo);
    for (int b = 0; b < 5; ++b) {
        const QString letter = QChar(u'A' + b);
        if (!first[b].isEmpty()) keys.setValue(QStringLiteral("Sozel_") + letter, first[b]);
        if (!second[b].isEmpty()) keys.setValue(QStringLiteral("Sayisal_") + letter, second[b]);
    }
    keys.update();
}

inline QString describe(const Value& v) {
    switch (v.kind) {
    case Value::Null: return QStringLiteral("Null");
    case Value::Text: return QLatin1Char('"') + v.text + QLatin1Char('"');
    case Value::Single: return QString::number(v.number, 'g', 17);
    }
    return {};
}

inline bool same(const Value& expected, const Value& got) {
    if (expected.kind != got.kind) return false;
    if (expected.kind == Value::Text) return expected.text == got.text;
    if (expected.kind == Value::Single) return static_cast<float>(expected.number) == static_cast<float>(got.number);
    return true;
}

// Every stored field has a reference value and every value agrees; a few mismatches per field are
// named.
inline void expectSameRecords(const std::vector<Record>& expected, const std::vector<Record>& got) {
    ASSERT_EQ(got.size(), expected.size());
    std::vector<std::string> mismatches;
    std::map<QString, int> perField;
    for (std::size_t i = 0; i < got.size(); ++i) {
        for (const auto& [field, value] : got[i]) {
            const auto e = expected[i].find(field);
            if (e == expected[i].end()) {
                ADD_FAILURE() << "no reference value for " << field.toStdString();
                continue;
            }
            if (same(e->second, value)) continue;
            if (perField[field]++ < 3)
                mismatches.push_back(QStringLiteral("record %1 %2: program %3, reference %4")
                                         .arg(i + 1)
                                         .arg(field, describe(value), describe(e->second))
                                         .toStdString());
        }
        EXPECT_EQ(got[i].size(), expected[i].size()) << "record " << i + 1;
    }
    std::string report;
    for (const auto& [field, count] : perField) report += field.toStdString() + ": " + std::to_string(count) + "  ";
    for (const std::string& m : mismatches) report += "\n  " + m;
    EXPECT_TRUE(perField.empty()) << report;
}

}  // namespace ref
