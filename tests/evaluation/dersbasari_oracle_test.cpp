// A second, independent reckoning of a course-achievement exam, written straight from the rules with
// none of the program's own code, set against every field of every read sheet and result record that
// the program stores for generated exams of a few hundred sheets: NUL lines, lines that end early or
// with line feeds alone, copied sheets for ties, booklets blank or in lower case, groups written with
// and without leading zeros or blanks, and groups that are no numbers.
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "Reference.h"
#include "db/DersBasariResultTable.h"
#include "evaluation/DersBasariReader.h"
#include "evaluation/DersBasariScorer.h"
#include "support/ZozDatabaseTest.h"
#include "tools/SyntheticReader.h"

namespace {

namespace dref {

// A generated course line holds ASCII and the Turkish letters of code page 1254 only.
QString decode(const QByteArray& bytes) {
    static const std::map<unsigned char, char16_t> letters = {
        {0xD0, u'Ğ'}, {0xDC, u'Ü'}, {0xDE, u'Ş'}, {0xDD, u'İ'}, {0xD6, u'Ö'}, {0xC7, u'Ç'},
        {0xF0, u'ğ'}, {0xFC, u'ü'}, {0xFE, u'ş'}, {0xFD, u'ı'}, {0xF6, u'ö'}, {0xE7, u'ç'},
    };
    QString out;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += QChar(b);
        } else if (const auto it = letters.find(b); it != letters.end()) {
            out += QChar(it->second);
        } else {
            ADD_FAILURE() << "the reference decodes no byte " << int(b);
            out += QLatin1Char('?');
        }
    }
    return out;
}

struct Sheet {
    QString adi, grNo, derNo, kt, sos;
};

// When the first line ends in a carriage return, lines end at CR or CR LF and a line feed alone
// belongs to its line; when it ends in a line feed alone, CR LF, CR and LF all end a line. An empty
// line is no line; a line of twenty NULs, a group and five NULs is no sheet.
std::vector<Sheet> readSheets(const QByteArray& file) {
    const qsizetype cr = file.indexOf('\r'), lf = file.indexOf('\n');
    const bool crFile = lf < 0 || (cr >= 0 && cr < lf);
    QByteArray normal = file;
    normal.replace("\r\n", "\r");
    if (!crFile) normal.replace('\n', '\r');
    std::vector<Sheet> sheets;
    for (const QByteArray& bytes : normal.split('\r')) {
        if (bytes.isEmpty()) continue;
        const QString line = decode(bytes);
        if (line.left(20) == QString(20, QChar(0)) && line.mid(23, 5) == QString(5, QChar(0))) continue;
        sheets.push_back({ref::cut(line, 1, 20), ref::cut(line, 21, 23), ref::cut(line, 24, 28), ref::cut(line, 29, 29),
                          ref::cut(line, 30, 129)});
    }
    return sheets;
}

// A group read as a whole number: digits, with blanks around them.
std::optional<int> number(const QString& group) {
    const QString t = ref::trimBlanks(group);
    if (t.isEmpty() || std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isDigit(); })) return std::nullopt;
    return t.toInt();
}

struct Exam {
    QString examNo;
    double dy = 0;
    double coefficient = 0;
    QString course;
    std::array<QString, 5> keys;  // as stored; empty for a key never entered
};

std::vector<ref::Record> readSheetRecords(const std::vector<Sheet>& sheets) {
    std::vector<ref::Record> out;
    for (const Sheet& s : sheets)
        out.push_back({{"e_adi", ref::text(s.adi)},
                       {"e_grno", ref::text(s.grNo)},
                       {"e_derno", ref::text(s.derNo)},
                       {"e_kt", ref::text(s.kt)},
                       {"e_cevsos", ref::text(s.sos)}});
    return out;
}

std::vector<ref::Record> evaluate(const Exam& exam, const std::vector<Sheet>& sheets) {
    const auto dy = static_cast<std::int16_t>(std::nearbyint(exam.dy));
    std::vector<ref::Record> records;
    for (const Sheet& s : sheets) {
        const QString letter = s.kt.trimmed().isEmpty() ? QStringLiteral("A") : s.kt.toUpper();
        const int booklet = QStringLiteral("ABCDE").indexOf(letter);
        if (letter.size() != 1 || booklet < 0) {
            ADD_FAILURE() << "the reference judges booklets A to E only";
            return records;
        }
        const QString key = exam.keys[booklet].isEmpty() ? ref::blanks(100) : exam.keys[booklet];
        // The answers a short line lacks are unmarked ones: every position is judged, those as blanks.
        const ref::Tally t = ref::judgeString(key, s.sos.leftJustified(100, QLatin1Char(' ')), {100}, 100);
        EXPECT_FALSE(t.keyError) << "the generated keys give every answered position a verdict";
        ref::Record r;
        for (const dao::FieldDef& f : db::dersBasariResultTableDef(QStringLiteral("yux")).fields)
            r[f.name.toLower()] = ref::Value{};
        const double net = ref::net(t.right[0], t.wrong[0], dy);
        r["s_no"] = ref::text(exam.examNo);
        r["e_adi"] = ref::text(s.adi);
        r["e_grno"] = ref::text(s.grNo);
        r["e_derno"] = ref::text(s.derNo);
        r["e_kt"] = ref::text(letter);
        r["e_sd"] = ref::single(t.right[0]);
        r["e_sy"] = ref::single(t.wrong[0]);
        r["e_cevsos"] = ref::text(t.graded);
        r["e_sn"] = ref::single(net);
        r["e_sospuan"] = ref::single(net * exam.coefficient);
        records.push_back(r);
    }
    ref::rank(records, "e_sospuan", "der_sos");

    // The group index: groups in the order of their text (the generated groups hold blanks, digits
    // and letters, which the Turkish order sorts as their codes do, a letter's case aside), then the
    // overall rank. A new group starts where the number, or for a group that is no number its text,
    // changes.
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto group = [&](std::size_t i) { return records[i]["e_grno"].text; };
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const QString gx = group(x).toUpper(), gy = group(y).toUpper();
        if (gx != gy) return gx < gy;
        return ref::stored(records[x]["der_sos"]) < ref::stored(records[y]["der_sos"]);
    });
    int counter = 0;
    for (std::size_t j = 0; j < order.size(); ++j) {
        bool same = false;
        if (j > 0) {
            const QString a = group(order[j - 1]), b = group(order[j]);
            const std::optional<int> na = number(a), nb = number(b);
            same = na || nb ? na && nb && *na == *nb : a.toUpper() == b.toUpper();
        }
        counter = same ? counter + 1 : 1;
        records[order[j]]["gder_sos"] = ref::single(counter);
    }
    return records;
}

}  // namespace dref

struct ExamCase {
    const char* what;
    std::uint32_t seed;
    long sheets;
    int groups;
    double dy;
    double coefficient;
    bool missingKey;       // booklet E's key never entered
    bool evaluatedBefore;  // the exam's table and the read sheets hold an earlier, longer reading
};

const ExamCase kExams[] = {
    {"dy 4, two points a net, 12 groups", 21, 300, 12, 4, 2, false, false},
    {"dy 3, a fractional coefficient, evaluated before", 22, 260, 6, 3, 1.25, false, true},
    {"dy 0, a key never entered, 40 groups", 23, 320, 40, 0, 1, true, false},
};

// The generated file made more like a real one: NUL lines; lines that end early, as a reader that
// leaves out trailing blanks writes them; some line ends that are line feeds or carriage returns
// alone (a line feed alone in a file of CR lines joins two sheets into one line); groups written without their leading zeros or with blanks, and groups that are no numbers
// (in either case); copies of some lines later in the file, under another student number, so that
// equal scores must be ranked by the order of their records.
QByteArray prepareFile(const QByteArray& file, std::mt19937& rng, const char* firstEnd) {
    QList<QByteArray> lines = file.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines) l.chop(1);  // the CR
    std::uniform_int_distribution<int> tenth(0, 9), end(35, 128), spelling(0, 5);
    const char* const others[] = {"A  ", "a  ", "B1 ", "  ", "7"};
    for (QByteArray& line : lines) {
        if (tenth(rng) == 0) {
            line.truncate(end(rng));
            while (line.endsWith(' ')) line.chop(1);
        }
        if (tenth(rng) < 3) {
            const int g = line.mid(20, 3).toInt();
            QByteArray respelled;
            switch (spelling(rng)) {
            case 0: respelled = QByteArray::number(g); break;
            case 1: respelled = " " + QByteArray::number(g); break;
            case 2: respelled = QByteArray::number(g).rightJustified(2, '0'); break;
            default: respelled = others[std::uniform_int_distribution<int>(0, 4)(rng)]; break;
            }
            line.replace(20, 3, respelled.leftJustified(3, ' ', true));
        }
    }
    const int original = int(lines.size());
    std::uniform_int_distribution<int> pick(0, 7);
    for (int i = 0; i < original; ++i) {
        if (pick(rng) != 0) continue;
        QByteArray copy = lines[i];
        copy.replace(23, 5, QByteArray::number(90000 + i % 10000));
        lines.insert(std::uniform_int_distribution<int>(i + 1, int(lines.size()))(rng), copy);
    }
    const QByteArray nul = QByteArray(20, '\0') + "001" + QByteArray(5, '\0') + "A";
    for (int k = 0; k < 3; ++k) lines.insert(std::uniform_int_distribution<int>(0, int(lines.size()))(rng), nul);
    QByteArray out;
    const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    std::uniform_int_distribution<int> lineEnd(0, 4);
    // The first line's end decides how the whole file is read.
    bool first = true;
    for (const QByteArray& l : lines) {
        out += l + (first ? firstEnd : ends[lineEnd(rng)]);
        first = false;
    }
    return out;
}

class DersBasariOracleRun : public testing_support::ZozDatabaseTest {
protected:
    void storeExam(const dref::Exam& exam) {
        dao::Recordset sabit = zoz.openTable(QStringLiteral("sabit"));
        sabit.addNew();
        sabit.setValue(QStringLiteral("s_no"), exam.examNo);
        sabit.setValue(QStringLiteral("dy"), exam.dy);
        sabit.setValue(QStringLiteral("SOZ_SAP"), exam.coefficient);
        sabit.setValue(QStringLiteral("Ders1"), exam.course);
        sabit.update();
        ref::storeKeys(zoz, QStringLiteral("Cevap"), exam.examNo, exam.keys, {});
    }

    // What the course-achievement run does below its window: constants and keys read, the file read,
    // the result table made when missing, the read sheets replaced, then the results in one run.
    void runProgram(const dref::Exam& exam, const QString& reader) {
        dao::Recordset sabit = zoz.openTable(QStringLiteral("sabit"));
        dao::Recordset cevap = zoz.openTable(QStringLiteral("Cevap"));
        evaluation::DersBasariConstants constants;
        std::array<QString, 5> keys;
        ASSERT_EQ(evaluation::lookUpDersBasariConstants(sabit, exam.examNo, constants),
                  evaluation::ConstantsLookup::Found);
        ASSERT_TRUE(evaluation::lookUpDersBasariKeys(cevap, exam.examNo, keys));
        const std::optional<evaluation::DersBasariReaderFile> file = evaluation::readDersBasariReaderFile(reader);
        ASSERT_TRUE(file.has_value());

        const QString table = QStringLiteral("yux") + exam.examNo;
        if (!zoz.hasTable(table)) db::CreateDersBasariResultTable(zoz, table);
        dao::Recordset result = zoz.openTable(table);
        {
            dao::Transaction transaction(zoz);
            evaluation::replaceDersBasariReadSheets(zoz, file->sheets);
            transaction.commit();
        }
        evaluation::DersBasariScorer scorer(exam.examNo, constants, keys);
        const evaluation::RunOutcome run = evaluation::runEvaluation({zoz, result, file->sheets, scorer});
        EXPECT_EQ(run.outcome, evaluation::Outcome::Done) << run.error.toStdString();
    }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path(name);
    }
};

TEST_F(DersBasariOracleRun, EveryFieldOfEverySheetAndRecordAgreesWithTheReference) {
    int examNumber = 0;
    for (const ExamCase& c : kExams) {
        SCOPED_TRACE(c.what);
        tools::SyntheticReaderOptions options{core::Mode::DersBasari, c.sheets, c.seed};
        options.groups = c.groups;
        const tools::SyntheticReader generated = tools::generateSyntheticReader(options);

        std::mt19937 rng(c.seed * 7919u);
        dref::Exam exam;
        exam.examNo = QString::number(++examNumber);
        exam.dy = c.dy;
        exam.coefficient = c.coefficient;
        exam.course = QStringLiteral("TÜRK DİLİ");
        for (int b = 0; b < 5; ++b) exam.keys[b] = ref::enrichKey(generated.keys.first[b], rng);
        if (c.missingKey) exam.keys[4].clear();
        storeExam(exam);
        // Odd seeds give a file of CR LF lines with some line feeds alone, even ones a file of line
        // feeds read line by line.
        const QByteArray file = prepareFile(generated.bytes, rng, c.seed % 2 == 0 ? "\n" : "\r\n");
        const QString reader = write(QStringLiteral("ZOZ%1.dat").arg(examNumber), file);
        if (c.evaluatedBefore) {
            options.sheets += 100;
            options.seed += 100;
            runProgram(exam, write(QStringLiteral("ONCEKI%1.dat").arg(examNumber),
                                   tools::generateSyntheticReader(options).bytes));
        }

        const std::vector<dref::Sheet> sheets = dref::readSheets(file);
        ASSERT_GT(sheets.size(), std::size_t(c.sheets) / 2);
        runProgram(exam, reader);
        ref::expectSameRecords(dref::readSheetRecords(sheets), ref::storedRecords(zoz, QStringLiteral("YUGECICI")));
        ref::expectSameRecords(dref::evaluate(exam, sheets), ref::storedRecords(zoz, QStringLiteral("yux") + exam.examNo));
    }
}

}  // namespace
