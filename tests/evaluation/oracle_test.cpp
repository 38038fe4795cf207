// A second, independent reckoning of a ZOVA2 exam, written straight from the rules with no shortcut
// and none of the program's own code, set against every field of every result record that the
// program stores for generated exams of a few hundred sheets each. Where the two disagree, one of
// them misreads the rules.
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>

#include "db/Schema.h"
#include "evaluation/ReaderTransfer.h"
#include "tools/SyntheticReader.h"
#include "evaluation/Zova2Scorer.h"
#include "support/InstallFolder.h"

namespace {

// ---- The reference --------------------------------------------------------------------------------

namespace ref {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A reader line as text: the reader's code page 857 Turkish letters become their code page 1254
// bytes, then the 1254 bytes become characters. A generated line holds ASCII and those letters only.
QString decodeLine(const QByteArray& bytes) {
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
QString cut(const QString& line, int s, int e) {
    if (s < 1 || e < s || line.size() < s) return {};
    return line.mid(s - 1, e - s + 1);
}

// Its first `width` characters, or blanks appended up to `width`.
QString toWidth(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text + blanks(width - int(text.size()));
}

// Without leading and trailing blanks (blanks only: any other character is data).
QString trimBlanks(QString s) {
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

// Lines end with CR LF; a generated file holds no empty line.
std::vector<Sheet> readSheets(const QByteArray& file, const Columns& c) {
    std::vector<Sheet> sheets;
    QList<QByteArray> lines = file.split('\r');
    for (QByteArray& l : lines)
        if (l.startsWith('\n')) l.remove(0, 1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
    for (const QByteArray& bytes : lines) {
        EXPECT_FALSE(bytes.isEmpty());
        const QString line = decodeLine(bytes);
        auto field = [&](int k) { return cut(line, c.first[k], c.last[k]); };
        Sheet s;
        const QString number = field(2);
        s.grNo = number.size() > 11 ? number.left(11) : QString(11 - number.size(), QLatin1Char('0')) + number;
        const QString surname = c.separateNames ? trimBlanks(field(1)) : QString();
        s.adi = toWidth(trimBlanks(field(0)) + QLatin1Char(' ') + surname, 19);
        s.sos = toWidth(field(3), 75);
        s.fen = toWidth(field(4), 75);
        s.kit = toWidth(field(5), 1);
        s.tur = toWidth(field(6), 1);
        s.tel = toWidth(field(7), 10);
        sheets.push_back(s);
    }
    return sheets;
}

// 1 right, 2 wrong, 0 no verdict.
int judge(QChar key, QChar answer) {
    static const char* const accepts[15] = {"A",  "B",  "C",  "D",  "E",  "AB", "AC", "AD",
                                            "AE", "BC", "BD", "BE", "CD", "CE", "DE"};
    const int index = int(key.unicode()) - 65;
    if (index < 0 || index > 14) return 0;
    return QString::fromLatin1(accepts[index]).contains(answer, Qt::CaseSensitive) ? 1 : 2;
}

// What a reader marks: A to E, "*" and blanks.
QChar lower(QChar a) { return a >= QLatin1Char('A') && a <= QLatin1Char('Z') ? QChar(a.unicode() + 32) : a; }

struct Tally {
    std::array<int, 3> right{}, wrong{};
    QString graded;
    bool keyError = false;
};

// One answer string against its key over three subjects that lie one after the other.
Tally judgeString(const QString& key, const QString& answers, const std::array<int, 3>& counts) {
    Tally t;
    for (int i = 1; i <= 75; ++i) {
        const QChar c = i <= key.size() ? key[i - 1] : QChar();
        const QChar a = answers[i - 1];
        int subject = -1;
        int end = 0;
        for (int k = 0; k < 3; ++k) {
            const int begin = end + 1;
            end += counts[k];
            if (i >= begin && i <= end) {
                subject = k;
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

double net(int right, int wrong, std::int16_t dy) {
    const double n = dy != 0 ? right - double(wrong) / dy : right;
    return n < 0 ? 0 : n;
}

std::array<double, 3> standardScores(double gy, double gk, double n, const QString& department) {
    const bool full = n == 75;
    const bool a = department == QStringLiteral("A");
    const double m = full ? (a ? 34.77905045 : 29.67789027) : (a ? 27.82324036 : 23.742312216);
    const double s = full ? (a ? 17.59647571 : 12.66354085) : (a ? 14.077180568 : 10.13083268);
    const std::array<double, 3> p = {0.7 * gy + 0.3 * gk, 0.6 * gy + 0.4 * gk, 0.5 * gy + 0.5 * gk};
    const double b = 2 * (n - m) - s;
    std::array<double, 3> out{};
    for (int k = 0; k < 3; ++k) out[k] = 70 + (30 * (2 * (p[k] - m) - s)) / b;
    return out;
}

struct Exam {
    QString examNo;
    double dy = 0;                          // as stored in the constants
    std::array<double, 6> counts{};         // turss .. vatss, as stored
    std::array<QString, 5> gyKeys, gkKeys;  // as stored; an empty text for a key never entered
};

// A field's expected value: a text, a number as the single-precision field keeps it, or Null.
struct Value {
    enum Kind { Text, Single, Null } kind = Null;
    QString text;
    double number = 0;
};
using Record = std::map<QString, Value>;  // by the field's name in lower case

Value text(const QString& t) { return {Value::Text, t, 0}; }
Value single(double v) { return {Value::Single, {}, v}; }

std::vector<Record> evaluate(const Exam& exam, const std::vector<Sheet>& sheets) {
    // dy rounded to the nearest whole number, halves to the even one.
    const auto dy = static_cast<std::int16_t>(std::nearbyint(exam.dy));
    const std::array<int, 3> gyCounts = {int(exam.counts[0]), int(exam.counts[1]), int(exam.counts[2])};
    const std::array<int, 3> gkCounts = {int(exam.counts[3]), int(exam.counts[4]), int(exam.counts[5])};
    const double n = exam.counts[0] + exam.counts[1] + exam.counts[2];
    const char* const gySubjects[3] = {"tur", "mat", "geo"};
    const char* const gkSubjects[3] = {"tar", "cog", "vat"};

    std::vector<Record> records;
    for (const Sheet& sheet : sheets) {
        const int booklet = QStringLiteral("ABCDE").indexOf(sheet.kit);
        if (sheet.kit.size() != 1 || booklet < 0) {
            ADD_FAILURE() << "the reference judges booklets A to E only";
            return records;
        }
        auto key = [](const QString& stored) { return stored.isEmpty() ? blanks(75) : stored; };
        const Tally gy = judgeString(key(exam.gyKeys[booklet]), sheet.sos, gyCounts);
        const Tally gk = judgeString(key(exam.gkKeys[booklet]), sheet.fen, gkCounts);
        if (gy.keyError || gk.keyError) {
            ADD_FAILURE() << "the generated keys give every answered position a verdict";
            return records;
        }
        Record r;
        r["s_no"] = text(exam.examNo);
        r["e_adi"] = text(sheet.adi);
        r["e_tel"] = text(sheet.tel);
        r["e_grno"] = text(sheet.grNo);
        r["e_tur"] = text(sheet.tur);
        r["e_kit"] = Value{};
        r["tt"] = Value{};
        r["e_cevsos"] = text(gy.graded.isEmpty() ? QStringLiteral(" ") : gy.graded);
        r["e_cevfen"] = text(gk.graded.isEmpty() ? QStringLiteral(" ") : gk.graded);
        int gyRight = 0, gyWrong = 0, gkRight = 0, gkWrong = 0;
        for (int k = 0; k < 3; ++k) {
            const QString a = QStringLiteral("e_") + QLatin1String(gySubjects[k]);
            const QString b = QStringLiteral("e_") + QLatin1String(gkSubjects[k]);
            r[a + "d"] = single(gy.right[k]);
            r[a + "y"] = single(gy.wrong[k]);
            r[a + "n"] = single(net(gy.right[k], gy.wrong[k], dy));
            r[b + "d"] = single(gk.right[k]);
            r[b + "y"] = single(gk.wrong[k]);
            r[b + "n"] = single(net(gk.right[k], gk.wrong[k], dy));
            gyRight += gy.right[k];
            gyWrong += gy.wrong[k];
            gkRight += gk.right[k];
            gkWrong += gk.wrong[k];
        }
        const double gyNet = net(gyRight, gyWrong, dy);
        const double gkNet = net(gkRight, gkWrong, dy);
        r["e_gyd"] = single(gyRight);
        r["e_gyy"] = single(gyWrong);
        r["e_gyn"] = single(gyNet);
        r["e_gypuan"] = single(gyNet);
        r["e_gkd"] = single(gkRight);
        r["e_gky"] = single(gkWrong);
        r["e_gkn"] = single(gkNet);
        r["e_gkpuan"] = single(gkNet);
        const std::array<double, 3> scores = standardScores(gyNet, gkNet, n, sheet.tur);
        r["e_zopuan1"] = single(scores[0]);
        r["e_zopuan2"] = single(scores[1]);
        r["e_zopuan3"] = single(scores[2]);
        records.push_back(r);
    }

    // Ranks: the index on the score field orders the stored (single-precision) values upwards,
    // equal values in the order the records were added; the walk from its last record gives 1, 2, 3...
    const std::pair<const char*, const char*> passes[] = {{"e_gypuan", "der_gye"},
                                                          {"e_gkpuan", "der_gku"},
                                                          {"e_zopuan1", "der_zov1"},
                                                          {"e_zopuan2", "der_zov2"},
                                                          {"e_zopuan3", "der_zov3"}};
    for (const auto& [score, rank] : passes) {
        std::vector<std::size_t> order(records.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        auto stored = [&](std::size_t i) { return static_cast<float>(records[i][score].number); };
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return stored(x) != stored(y) ? stored(x) < stored(y) : x < y;
        });
        for (std::size_t j = 0; j < order.size(); ++j) records[order[order.size() - 1 - j]][rank] = single(double(j + 1));
    }
    return records;
}

}  // namespace ref

// ---- The reference against the rules' own examples ---------------------------------------------

TEST(Zova2Oracle, ReferenceGivesTheRulesWorkedExamples) {
    auto digits = [](double v) { return QString::number(v, 'g', 16); };
    struct Case {
        double gy, gk, n;
        const char* department;
        const char* p1;
        const char* p3;
    } cases[] = {
        {60, 50, 75, "A", "82.81497773834951", "80.90553082038835"},
        {60, 50, 75, "B", "86.15041547148701", "84.61157274609667"},
        {0, 0, 75, "A", "28.39574057645633", "28.39574057645633"},
        {75, 75, 75, " ", "100", "100"},
    };
    for (const Case& c : cases) {
        const auto s = ref::standardScores(c.gy, c.gk, c.n, QString::fromLatin1(c.department));
        EXPECT_EQ(digits(s[0]), QString::fromLatin1(c.p1)) << c.gy << " " << c.department;
        EXPECT_EQ(digits(s[2]), QString::fromLatin1(c.p3)) << c.gy << " " << c.department;
    }
    EXPECT_EQ(ref::net(30, 10, 4), 27.5);
    EXPECT_EQ(ref::net(2, 12, 4), 0);
    EXPECT_EQ(ref::net(10, 5, 0), 10);

    // Key G over Türkçe 1-3, X at 4 unanswered, a cancelled 5, then 6 and 7 outside every range:
    // X gives nothing there, a blank answer a blank.
    const ref::Tally t = ref::judgeString(QStringLiteral("GGGX XB"), QStringLiteral("ACB Cx ") + ref::blanks(68),
                                          {4, 0, 0});
    EXPECT_EQ(t.graded, QStringLiteral("ACb c ") + ref::blanks(68));
    EXPECT_EQ(t.right[0], 3);
    EXPECT_EQ(t.wrong[0], 1);
    EXPECT_FALSE(t.keyError);
}

// ---- Generated exams -------------------------------------------------------------------------

struct ExamCase {
    const char* what;
    std::uint32_t seed;
    long sheets;
    double dy;
    std::array<double, 6> counts;
    bool missingKey;       // booklet E's Genel Kültür key never entered
    bool evaluatedBefore;  // the exam's table holds the results of an earlier, longer reading
};

const ExamCase kExams[] = {
    {"dy 4, 37 34 4 and 37 23 15", 11, 300, 4, {37, 34, 4, 37, 23, 15}, false, false},
    {"dy 3, equal subjects", 12, 260, 3, {25, 25, 25, 25, 25, 25}, false, true},
    {"dy 0, an empty subject, a key never entered", 13, 320, 0, {40, 35, 0, 30, 30, 15}, true, false},
    {"dy 4, tests shorter than their strings", 14, 240, 4, {30, 20, 10, 20, 20, 20}, false, false},
};

// A generated key of letters A to E, made realistic: two-answer letters F to O (mostly ones that
// accept the original letter, so that the generated answers still score), "X" and cancelled questions.
QString enrichKey(const QString& plain, std::mt19937& rng) {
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

// The generated file made more like a real one. Copies of some lines, each under another name and
// number and later in the file, so that equal results must be ranked by the order of their records;
// some copies change the department, which keeps the nets and moves the standard scores. Names
// longer than the table's 19 characters and with blanks around them go through the copies. Some
// lines end early, as a reader that leaves out trailing blanks writes them: inside the second
// answer string, without a telephone.
QByteArray prepareFile(const QByteArray& file, const ref::Columns& c, std::mt19937& rng) {
    QList<QByteArray> lines = file.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    std::uniform_int_distribution<int> early(0, 9), end(c.first[4] + 20, c.last[4]);
    for (QByteArray& line : lines) {
        if (early(rng) != 0) continue;
        line.truncate(end(rng));
        while (line.endsWith(' ')) line.chop(1);
        line += '\r';
    }
    const QString names[] = {QStringLiteral("ŞÜKRÜ ÇAĞLAYANGİL"), QStringLiteral("  GÜLŞEN KARAGÖZOĞLU ÖZ"),
                             QStringLiteral("İSMAİL HAKKI TÜRKOĞLU"), QStringLiteral("Işıl Çiğdem Öztürk"),
                             QStringLiteral("AHMET")};
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_int_distribution<int> name(0, std::size(names) - 1);
    const int original = int(lines.size());
    for (int i = 0; i < original; ++i) {
        if (pick(rng) != 0) continue;
        QByteArray copy = lines[i];
        const int nameWidth = c.last[0] - c.first[0] + 1;
        copy.replace(c.first[0] - 1, nameWidth, tools::toOem857(names[name(rng)]).leftJustified(nameWidth, ' ', true));
        copy.replace(c.first[2] - 1, 11, QByteArray::number(90000000000LL + i));
        if (pick(rng) < 2) {
            char& department = copy[c.first[6] - 1];
            department = department == 'A' ? 'B' : 'A';
        }
        std::uniform_int_distribution<int> later(i + 1, int(lines.size()));
        lines.insert(later(rng), copy);
    }
    return lines.join('\n') + '\n';
}

class Zova2OracleRun : public testing_support::InstallFolderTest {
protected:
    // The exam's constants and keys as the set-up windows would have stored them.
    void storeExam(dao::Database& db, const ref::Exam& exam) {
        dao::Recordset sabit2 = db.openTable(QStringLiteral("sabit2"));
        sabit2.addNew();
        sabit2.setValue(QStringLiteral("S_NO"), exam.examNo);
        sabit2.setValue(QStringLiteral("DY"), exam.dy);
        const char* fields[] = {"TURSS", "MATSS", "GEOSS", "TARSS", "COGSS", "VATSS"};
        for (int i = 0; i < 6; ++i) sabit2.setValue(QString::fromLatin1(fields[i]), exam.counts[i]);
        sabit2.update();

        dao::Recordset cevap2 = db.openTable(QStringLiteral("cevap2"));
        cevap2.addNew();
        cevap2.setValue(QStringLiteral("S_No"), exam.examNo);
        for (int b = 0; b < 5; ++b) {
            const QString letter = QChar(u'A' + b);
            if (!exam.gyKeys[b].isEmpty()) cevap2.setValue(QStringLiteral("Sozel_") + letter, exam.gyKeys[b]);
            if (!exam.gkKeys[b].isEmpty()) cevap2.setValue(QStringLiteral("Sayisal_") + letter, exam.gkKeys[b]);
        }
        cevap2.update();
    }

    // Reads the reader file into the read-sheet table, evaluates it and returns the table's records
    // in the order they were added, field by field.
    std::vector<ref::Record> runProgram(dao::Database& db, const ref::Exam& exam, const QString& reader,
                                        const evaluation::ReaderColumnLayout& layout) {
        std::vector<ref::Record> out;
        dao::Recordset sabit2 = db.openTable(QStringLiteral("sabit2"));
        dao::Recordset cevap2 = db.openTable(QStringLiteral("cevap2"));
        evaluation::Zova2Constants constants;
        evaluation::Zova2Keys keys;
        EXPECT_EQ(evaluation::lookUpZova2Constants(sabit2, exam.examNo, constants), evaluation::ConstantsLookup::Found);
        EXPECT_TRUE(evaluation::lookUpZova2Keys(cevap2, exam.examNo, keys));

        db.deleteAllRecords(QStringLiteral("ZOGECICI2"));  // as the run empties it before the transfer
        dao::Recordset zogecici = db.openTable(QStringLiteral("ZOGECICI2"));
        const evaluation::TransferResult transfer =
            evaluation::TransferReaderFile(db, zogecici, reader, layout, core::Mode::Zova2);
        EXPECT_EQ(transfer.outcome, evaluation::TransferOutcome::Done);
        const std::vector<evaluation::ReadSheet>& sheets = transfer.sheets;

        const QString table = db::zova2ResultTableName(exam.examNo);
        if (db.tableDef(table))
            db::UpgradeZova2ResultTable(db, table);
        else
            db::CreateZova2ResultTable(db, table);
        dao::Recordset result = db.openTable(table);
        evaluation::Zova2Scorer scorer(exam.examNo, constants, keys);
        const evaluation::RunOutcome run = evaluation::runEvaluation({db, result, sheets, scorer});
        EXPECT_EQ(run.outcome, evaluation::Outcome::Done) << run.error.toStdString();

        dao::Recordset stored = db.openTable(table);
        const dao::TableDef def = stored.tableDef();
        stored.setIndex(QString());
        for (stored.moveFirst(); !stored.eof(); stored.moveNext()) {
            ref::Record r;
            for (const dao::FieldDef& f : def.fields) {
                ref::Value v;
                if (stored.isNull(f.name)) {
                    v.kind = ref::Value::Null;
                } else if (stored.value(f.name).typeId() == QMetaType::QString) {
                    v = ref::text(stored.value(f.name).toString());
                } else {
                    v = ref::single(stored.value(f.name).toDouble());
                }
                r[f.name.toLower()] = v;
            }
            out.push_back(r);
        }
        return out;
    }
};

QString describe(const ref::Value& v) {
    switch (v.kind) {
    case ref::Value::Null: return QStringLiteral("Null");
    case ref::Value::Text: return QLatin1Char('"') + v.text + QLatin1Char('"');
    case ref::Value::Single: return QString::number(v.number, 'g', 17);
    }
    return {};
}

bool same(const ref::Value& expected, const ref::Value& got) {
    if (expected.kind != got.kind) return false;
    if (expected.kind == ref::Value::Text) return expected.text == got.text;
    if (expected.kind == ref::Value::Single)
        return static_cast<float>(expected.number) == static_cast<float>(got.number);
    return true;
}

TEST_F(Zova2OracleRun, EveryFieldOfEveryRecordAgreesWithTheReference) {
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    int examNumber = 0;
    for (const ExamCase& c : kExams) {
        SCOPED_TRACE(c.what);
        const tools::SyntheticReader generated =
            tools::generateSyntheticReader({core::Mode::Zova2, c.sheets, c.seed});
        ref::Columns columns;
        for (int k = 0; k < 8; ++k) {
            columns.first[k] = generated.layout.boxes[2 * k].toInt();
            columns.last[k] = generated.layout.boxes[2 * k + 1].toInt();
        }
        columns.separateNames = generated.layout.separateNames;

        std::mt19937 rng(c.seed * 7919u);
        ref::Exam exam;
        exam.examNo = QString::number(++examNumber);
        exam.dy = c.dy;
        exam.counts = c.counts;
        for (int b = 0; b < 5; ++b) {
            exam.gyKeys[b] = enrichKey(generated.keys.first[b], rng);
            exam.gkKeys[b] = enrichKey(generated.keys.second[b], rng);
        }
        if (c.missingKey) exam.gkKeys[4].clear();
        const QByteArray file = prepareFile(generated.bytes, columns, rng);
        const QString reader = path(QStringLiteral("okuma%1.dat").arg(examNumber));
        {
            QFile f(reader);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(file), file.size());
        }
        storeExam(db, exam);
        if (c.evaluatedBefore) {
            const tools::SyntheticReader earlier =
                tools::generateSyntheticReader({core::Mode::Zova2, c.sheets + 100, c.seed + 100});
            const QString earlierPath = path(QStringLiteral("onceki%1.dat").arg(examNumber));
            QFile f(earlierPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(earlier.bytes), earlier.bytes.size());
            f.close();
            ASSERT_EQ(runProgram(db, exam, earlierPath, earlier.layout).size(), std::size_t(c.sheets + 100));
        }

        const std::vector<ref::Record> expected = ref::evaluate(exam, ref::readSheets(file, columns));
        ASSERT_GT(expected.size(), std::size_t(c.sheets));
        const std::vector<ref::Record> got = runProgram(db, exam, reader, generated.layout);
        ASSERT_EQ(got.size(), expected.size());

        // Every stored field has a reference value, and every value agrees.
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
}

}  // namespace
