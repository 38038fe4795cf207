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

#include "Reference.h"
#include "db/ResultTables.h"
#include "evaluation/ReaderTransfer.h"
#include "tools/SyntheticReader.h"
#include "evaluation/Zova2Scorer.h"
#include "support/InstallFolder.h"

namespace {

// ---- The reference --------------------------------------------------------------------------------

namespace z2 {

using namespace ::ref;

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

std::vector<Record> evaluate(const Exam& exam, const std::vector<Sheet>& sheets) {
    // dy rounded to the nearest whole number, halves to the even one.
    const auto dy = static_cast<std::int16_t>(std::nearbyint(exam.dy));
    const std::vector<int> gyCounts = {int(exam.counts[0]), int(exam.counts[1]), int(exam.counts[2])};
    const std::vector<int> gkCounts = {int(exam.counts[3]), int(exam.counts[4]), int(exam.counts[5])};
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
        const Tally gy = judgeString(key(exam.gyKeys[booklet]), sheet.sos, gyCounts, 75);
        const Tally gk = judgeString(key(exam.gkKeys[booklet]), sheet.fen, gkCounts, 75);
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
        r["e_kit"] = text(sheet.kit);  // the booklet judged, which the report card reads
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

    rank(records, "e_gypuan", "der_gye");
    rank(records, "e_gkpuan", "der_gku");
    rank(records, "e_zopuan1", "der_zov1");
    rank(records, "e_zopuan2", "der_zov2");
    rank(records, "e_zopuan3", "der_zov3");
    return records;
}

}  // namespace z2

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
        const auto s = z2::standardScores(c.gy, c.gk, c.n, QString::fromLatin1(c.department));
        EXPECT_EQ(digits(s[0]), QString::fromLatin1(c.p1)) << c.gy << " " << c.department;
        EXPECT_EQ(digits(s[2]), QString::fromLatin1(c.p3)) << c.gy << " " << c.department;
    }
    EXPECT_EQ(ref::net(30, 10, 4), 27.5);
    EXPECT_EQ(ref::net(2, 12, 4), 0);
    EXPECT_EQ(ref::net(10, 5, 0), 10);

    // Key G over Türkçe 1-3, X at 4 unanswered, a cancelled 5, then 6 and 7 outside every range:
    // X gives nothing there, a blank answer a blank.
    const ref::Tally t = ref::judgeString(QStringLiteral("GGGX XB"), QStringLiteral("ACB Cx ") + ref::blanks(68),
                                          {4, 0, 0}, 75);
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
    void storeExam(dao::Database& db, const z2::Exam& exam) {
        dao::Recordset sabit2 = db.openTable(QStringLiteral("sabit2"));
        sabit2.addNew();
        sabit2.setValue(QStringLiteral("S_NO"), exam.examNo);
        sabit2.setValue(QStringLiteral("DY"), exam.dy);
        const char* fields[] = {"TURSS", "MATSS", "GEOSS", "TARSS", "COGSS", "VATSS"};
        for (int i = 0; i < 6; ++i) sabit2.setValue(QString::fromLatin1(fields[i]), exam.counts[i]);
        sabit2.update();

        ref::storeKeys(db, QStringLiteral("cevap2"), exam.examNo, exam.gyKeys, exam.gkKeys);
    }

    // Reads the reader file into the read-sheet table, evaluates it and returns the table's records
    // in the order they were added, field by field.
    std::vector<ref::Record> runProgram(dao::Database& db, const z2::Exam& exam, const QString& reader,
                                        const evaluation::ReaderColumnLayout& layout) {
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

        return ref::storedRecords(db, table);
    }
};

TEST_F(Zova2OracleRun, EveryFieldOfEveryRecordAgreesWithTheReference) {
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    int examNumber = 0;
    for (const ExamCase& c : kExams) {
        SCOPED_TRACE(c.what);
        const tools::SyntheticReader generated =
            tools::generateSyntheticReader({core::Mode::Zova2, c.sheets, c.seed});
        const ref::Columns columns = ref::columnsOf(generated.layout);

        std::mt19937 rng(c.seed * 7919u);
        z2::Exam exam;
        exam.examNo = QString::number(++examNumber);
        exam.dy = c.dy;
        exam.counts = c.counts;
        for (int b = 0; b < 5; ++b) {
            exam.gyKeys[b] = ref::enrichKey(generated.keys.first[b], rng);
            exam.gkKeys[b] = ref::enrichKey(generated.keys.second[b], rng);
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

        const std::vector<ref::Record> expected = z2::evaluate(exam, ref::readSheets(file, columns, {19, 75}));
        ASSERT_GT(expected.size(), std::size_t(c.sheets));
        ref::expectSameRecords(expected, runProgram(db, exam, reader, generated.layout));
    }
}

}  // namespace
