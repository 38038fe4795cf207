// A second, independent reckoning of a first-mode exam evaluated in two runs, written straight from
// the rules with no shortcut and none of the program's own code, set against every field of every
// result record that the program stores after each run, for generated exams of a few hundred
// candidates. The second part's reader file holds the candidates in another order, leaves some out,
// has some numbers misread (the user types the right one, or gives up), booklets in lower case or
// blank, and copies of sheets under other numbers so that equal scores must be ranked by the order
// of the records.
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>

#include "Reference.h"
#include "db/ResultTables.h"
#include "evaluation/ReaderTransfer.h"
#include "tools/SyntheticReader.h"
#include "evaluation/ZovaScorer.h"
#include "support/InstallFolder.h"

namespace {

// ---- The reference --------------------------------------------------------------------------------

namespace zref {

using namespace ::ref;

constexpr int kPositions = 120;
const ref::SheetWidths kWidths{20, 120};

struct Exam {
    QString examNo;
    double dy = 0;                          // as stored
    double highest = 0;                     // aoobp
    std::array<double, 12> counts{};        // turss .. olcss, as stored
    std::array<QString, 5> sozel, sayisal;  // as stored; an empty text for a key never entered
};

const char* const kSubjects[12] = {"tur", "mat", "ita", "cog", "tku", "tyu", "gel", "ogr", "reh", "pro", "ogy", "olc"};

QString field(const char* subject, char ending) { return QStringLiteral("e_") + QLatin1String(subject) + QLatin1Char(ending); }

// The booklet a letter names: a blank is A, a lower-case letter its capital.
int booklet(const QString& kit) {
    const QString k = kit == QStringLiteral(" ") ? QStringLiteral("A") : kit.toUpper();
    return QStringLiteral("ABCDE").indexOf(k);
}

// The counts of one part of one sheet: right and wrong of its six subjects, and its graded string.
struct PartResult {
    std::array<int, 6> right{}, wrong{};
    QString graded;
};

// EB when `eb`, else GY-GK.
PartResult judgePart(const Exam& exam, const ref::Sheet& sheet, bool eb) {
    const int b = booklet(sheet.kit);
    EXPECT_GE(b, 0) << "the generated booklets are A to E, blank or lower case";
    const QString& stored = eb ? exam.sayisal[b] : exam.sozel[b];
    const QString key = stored.isEmpty() ? ref::blanks(kPositions) : stored;
    std::vector<int> counts;
    for (int k = 0; k < 6; ++k) counts.push_back(int(exam.counts[(eb ? 6 : 0) + k]));
    const ref::Tally t = ref::judgeString(key, eb ? sheet.fen : sheet.sos, counts, kPositions);
    EXPECT_FALSE(t.keyError) << "the generated keys give every answered position a verdict";
    PartResult r;
    for (int k = 0; k < 6; ++k) {
        r.right[k] = t.right[k];
        r.wrong[k] = t.wrong[k];
    }
    r.graded = t.graded;
    return r;
}

std::int16_t dyOf(const Exam& exam) { return static_cast<std::int16_t>(std::nearbyint(exam.dy)); }

// Writes one part's counts, nets, test scores and graded string into a record.
void writePart(ref::Record& r, const PartResult& p, bool eb, std::int16_t dy) {
    const int first = eb ? 6 : 0;
    for (int k = 0; k < 6; ++k) {
        const char* s = kSubjects[first + k];
        r[field(s, 'd')] = single(p.right[k]);
        r[field(s, 'y')] = single(p.wrong[k]);
        r[field(s, 'n')] = single(ref::net(p.right[k], p.wrong[k], dy));
    }
    auto test = [&](const char* name, int from, int to) {
        int right = 0, wrong = 0;
        for (int k = from; k <= to; ++k) {
            right += p.right[k];
            wrong += p.wrong[k];
        }
        r[QStringLiteral("e_%1d").arg(QLatin1String(name))] = single(right);
        r[QStringLiteral("e_%1y").arg(QLatin1String(name))] = single(wrong);
        r[QStringLiteral("e_%1puan").arg(QLatin1String(name))] = single(ref::net(right, wrong, dy));
    };
    if (eb) {
        test("eb", 0, 5);
    } else {
        test("gy", 0, 1);
        test("gk", 2, 5);
    }
    r[eb ? QStringLiteral("e_cevfen") : QStringLiteral("e_cevsos")] = text(p.graded.isEmpty() ? QStringLiteral(" ") : p.graded);
}

// The net of this sheet's part, unrounded, as the weighted score takes it.
double partNet(const PartResult& p, int from, int to, std::int16_t dy) {
    int right = 0, wrong = 0;
    for (int k = from; k <= to; ++k) {
        right += p.right[k];
        wrong += p.wrong[k];
    }
    return ref::net(right, wrong, dy);
}

double weighted(double eb, double gk, double gy) { return (0.4 * eb + 0.3 * gk) + 0.3 * gy; }

// A first run: pass 0 judges EB, pass 1 GY-GK; one new record per sheet.
std::vector<ref::Record> firstRun(const Exam& exam, int pass, const std::vector<ref::Sheet>& sheets) {
    const bool eb = pass == 0;
    const std::int16_t dy = dyOf(exam);
    std::vector<ref::Record> records;
    for (const ref::Sheet& sheet : sheets) {
        ref::Record r;
        r["s_no"] = text(exam.examNo);
        r["e_adi"] = text(sheet.adi);
        r["e_tel"] = text(sheet.tel);
        r["e_grno"] = text(sheet.grNo);
        r["e_kit"] = text(QString(QChar(u'A' + booklet(sheet.kit))));
        for (const char* never : {"e_gyn", "e_gkn", "e_ebn", "tt", "e_zopuan", "der_gye", "der_gku", "der_ebi", "der_zov"})
            r[QLatin1String(never)] = ref::Value{};
        const PartResult judged = judgePart(exam, sheet, eb);
        writePart(r, judged, eb, dy);
        writePart(r, PartResult{}, !eb, dy);
        if (eb) {
            r["e_asp"] = single(weighted(partNet(judged, 0, 5, dy), 0, 0));
        } else {
            // The GY and GK scores come back from their fields.
            r["e_asp"] = single(weighted(0, ref::stored(r["e_gkpuan"]), ref::stored(r["e_gypuan"])));
        }
        records.push_back(r);
    }
    return records;
}

// What the user answers when a number is not found: the next number to seek, or empty to skip.
using Answer = std::function<QString(const ref::Sheet&, const QString& notFound)>;

// A second run: pass 2 judges GY-GK, pass 3 EB, into the record found by the number.
void secondRun(const Exam& exam, int pass, const std::vector<ref::Sheet>& sheets, std::vector<ref::Record>& records,
               const Answer& answer) {
    const bool eb = pass == 3;
    const std::int16_t dy = dyOf(exam);
    for (const ref::Sheet& sheet : sheets) {
        QString number = sheet.grNo;
        ref::Record* r = nullptr;
        while (!r) {
            for (ref::Record& candidate : records)
                if (candidate["e_grno"].text == number) {
                    r = &candidate;
                    break;
                }
            if (r) break;
            number = answer(sheet, number);
            if (number.isEmpty()) break;
        }
        if (!r) continue;
        (*r)["s_no"] = text(exam.examNo);
        (*r)["e_adi"] = text(sheet.adi);
        (*r)["e_tel"] = text(sheet.tel);
        (*r)["e_grno"] = text(number);
        const PartResult judged = judgePart(exam, sheet, eb);
        writePart(*r, judged, eb, dy);
        if (eb)
            (*r)["e_asp"] = single(weighted(partNet(judged, 0, 5, dy), ref::stored((*r)["e_gkpuan"]),
                                            ref::stored((*r)["e_gypuan"])));
        else
            (*r)["e_asp"] = single(weighted(ref::stored((*r)["e_ebpuan"]), partNet(judged, 2, 5, dy),
                                            partNet(judged, 0, 1, dy)));
    }
}

// The final score of every record and the four ranks; false when the highest weighted score does
// not lie above the mean plus half the deviation (the run is refused).
bool finalScores(const Exam& exam, std::vector<ref::Record>& records) {
    // The sums run in the order the second run found the candidates by: their numbers (digits
    // only), equal numbers in the order they were added.
    std::vector<std::size_t> byNumber(records.size());
    for (std::size_t i = 0; i < byNumber.size(); ++i) byNumber[i] = i;
    std::stable_sort(byNumber.begin(), byNumber.end(), [&](std::size_t a, std::size_t b) {
        return records[a]["e_grno"].text < records[b]["e_grno"].text;
    });
    long n = 0;
    float sum = 0;
    double squares = 0;
    for (std::size_t i : byNumber) {
        const float w = ref::stored(records[i]["e_asp"]);
        sum = sum + w;
        squares += double(w) * double(w);
        ++n;
    }
    const float mean = n > 0 ? sum / float(n) : 0.0f;
    double sd = 0;
    if (n >= 2) {
        const double variance = (n * squares - double(sum) * double(sum)) / (double(n) * (n - 1));
        if (variance > 0) sd = std::sqrt(variance);
    }
    const double b = 2 * (exam.highest - double(mean)) - sd;
    if (b <= 0) return false;
    for (ref::Record& r : records) {
        const float difference = ref::stored(r["e_asp"]) - mean;
        const double a = 2 * double(difference) - sd;
        const double x = 70 + 30 * a / b;
        r["e_zopuan"] = single(std::floor(100 * x) / 100);
    }
    ref::rank(records, "e_gypuan", "der_gye");
    ref::rank(records, "e_gkpuan", "der_gku");
    ref::rank(records, "e_ebpuan", "der_ebi");
    ref::rank(records, "e_zopuan", "der_zov");
    return true;
}

}  // namespace zref

// ---- Generated exams -------------------------------------------------------------------------

struct ExamCase {
    const char* what;
    std::uint32_t seed;
    long sheets;
    int firstPass;  // 0 (EB first, then pass 2) or 1 (GY-GK first, then pass 3)
    double dy;
    std::array<double, 12> counts;
    bool missingKey;       // booklet D's key of the second part never entered
    bool evaluatedBefore;  // the exam's table holds the results of an earlier, longer first run
};

const ExamCase kExams[] = {
    {"EB first, dy 4, the worked ranges", 21, 240, 0, 4, {30, 30, 25, 20, 5, 10, 12, 30, 18, 12, 30, 18}, false, true},
    {"GY-GK first, dy 3, EB counts of 100", 22, 220, 1, 3, {30, 30, 25, 20, 5, 10, 20, 20, 20, 20, 10, 10}, true, false},
    {"EB first, dy 0, an empty subject", 23, 200, 0, 0, {40, 20, 0, 30, 20, 10, 12, 30, 18, 12, 30, 18}, false, false},
};

// Copies of some lines under other names and numbers, later in the file, so that equal results
// must be ranked by the order of their records. A copy's number is the original's with its first
// digit made 9.
QByteArray withCopies(const QByteArray& file, const ref::Columns& c, std::mt19937& rng) {
    QList<QByteArray> lines = file.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    const QString names[] = {QStringLiteral("ŞÜKRÜ ÇAĞLAYANGİL"), QStringLiteral("  GÜLŞEN KARAGÖZOĞLU ÖZTÜRK"),
                             QStringLiteral("Işıl Çiğdem Öztürk")};
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_int_distribution<int> name(0, std::size(names) - 1);
    const int original = int(lines.size());
    for (int i = 0; i < original; ++i) {
        if (pick(rng) != 0) continue;
        QByteArray copy = lines[i];
        const int nameWidth = c.last[0] - c.first[0] + 1;
        copy.replace(c.first[0] - 1, nameWidth, tools::toOem857(names[name(rng)]).leftJustified(nameWidth, ' ', true));
        copy[c.first[2] - 1] = '9';
        std::uniform_int_distribution<int> later(i + 1, int(lines.size()));
        lines.insert(later(rng), copy);
    }
    return lines.join('\n') + '\n';
}

// The second part's file as a real session gives it: the candidates of the first part's file in
// another order, some of them absent, some numbers misread (the last digit), booklets in lower case
// or left blank where the first part had A.
QByteArray secondSession(const QByteArray& first, const ref::Columns& c, std::uint32_t seed,
                         std::map<QString, QString>& misread) {
    QList<QByteArray> lines = first.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    std::mt19937 rng(seed * 2246822519u);
    std::shuffle(lines.begin(), lines.end(), rng);
    std::uniform_int_distribution<int> die(0, 19);
    QList<QByteArray> out;
    for (QByteArray line : lines) {
        const int roll = die(rng);
        if (roll == 0) continue;
        const int number = c.first[2] - 1;
        if (roll == 1) {
            const QString right = QString::fromLatin1(line.mid(number, 11));
            char& last = line[number + 10];
            last = last == '0' ? '1' : '0';
            misread[QString::fromLatin1(line.mid(number, 11))] = right;
        }
        char& booklet = line[c.first[5] - 1];
        if (roll == 2) booklet = booklet == 'A' ? ' ' : char(booklet + 32);
        out.push_back(line);
    }
    return out.join('\n') + '\n';
}

class ZovaOracleRun : public testing_support::InstallFolderTest {
protected:
    void storeExam(dao::Database& db, const zref::Exam& exam) {
        dao::Recordset sabit = db.openTable(QStringLiteral("sabit"));
        sabit.addNew();
        sabit.setValue(QStringLiteral("s_no"), exam.examNo);
        sabit.setValue(QStringLiteral("dy"), exam.dy);
        sabit.setValue(QStringLiteral("aoobp"), exam.highest);
        const char* fields[] = {"TURSS", "MATSS", "ITASS", "COGSS", "TKUSS", "TYUSS",
                                "GELSS", "OGRSS", "REHSS", "PROSS", "OGYSS", "OLCSS"};
        for (int i = 0; i < 12; ++i) sabit.setValue(QString::fromLatin1(fields[i]), exam.counts[i]);
        sabit.update();

        ref::storeKeys(db, QStringLiteral("Cevap"), exam.examNo, exam.sozel, exam.sayisal);
    }

    // One run of the program over a reader file, as the first mode's run makes it without its
    // windows; a number not found is answered by `answer`.
    evaluation::RunOutcome runProgram(dao::Database& db, const zref::Exam& exam, int pass, const QString& reader,
                                      const evaluation::ReaderColumnLayout& layout, const zref::Answer& answer) {
        dao::Recordset sabit = db.openTable(QStringLiteral("sabit"));
        dao::Recordset cevap = db.openTable(QStringLiteral("Cevap"));
        evaluation::ZovaConstants constants;
        evaluation::ZovaPartKeys keys;
        EXPECT_EQ(evaluation::lookUpZovaConstants(sabit, exam.examNo, constants), evaluation::ZovaConstantsLookup::Found);
        EXPECT_TRUE(evaluation::lookUpZovaKeys(cevap, exam.examNo, core::zovaPassPart(pass), keys));

        db.deleteAllRecords(QStringLiteral("YUGECICI"));
        dao::Recordset yugecici = db.openTable(QStringLiteral("YUGECICI"));
        const evaluation::TransferResult transfer =
            evaluation::TransferReaderFile(db, yugecici, reader, layout, core::Mode::Zova);
        EXPECT_EQ(transfer.outcome, evaluation::TransferOutcome::Done);

        const QString table = db::zovaResultTableName(exam.examNo);
        if (db.tableDef(table))
            db::UpgradeZovaResultTable(db, table);
        else
            db::CreateZovaResultTable(db, table);
        dao::Recordset result = db.openTable(table);
        evaluation::ZovaScorer scorer(pass, exam.examNo, constants, keys);
        evaluation::ZovaFinalScores finalScores(constants.highestWeightedScore);
        evaluation::RunRequest request{db, result, transfer.sheets, scorer};
        if (core::isSecondZovaRun(pass)) {
            request.policy = evaluation::FindRecords{QStringLiteral("Numara"), [&](const evaluation::ReadSheet& s,
                                                                                   const QString& notFound) {
                ref::Sheet sheet;
                sheet.adi = s.E_Adi;
                return answer(sheet, notFound);
            }};
            request.statistics = &finalScores;
        }
        return evaluation::runEvaluation(request);
    }
};

TEST_F(ZovaOracleRun, BothRunsAgreeWithTheReferenceInEveryField) {
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    int examNumber = 0;
    for (const ExamCase& c : kExams) {
        SCOPED_TRACE(c.what);
        const tools::SyntheticReader generated = tools::generateSyntheticReader({core::Mode::Zova, c.sheets, c.seed});
        const ref::Columns columns = ref::columnsOf(generated.layout);
        std::mt19937 rng(c.seed * 7919u);
        zref::Exam exam;
        exam.examNo = QString::number(++examNumber);
        exam.dy = c.dy;
        exam.counts = c.counts;
        for (int b = 0; b < 5; ++b) {
            exam.sozel[b] = ref::enrichKey(generated.keys.first[b], rng);
            exam.sayisal[b] = ref::enrichKey(generated.keys.second[b], rng);
        }
        if (c.missingKey) (c.firstPass == 0 ? exam.sozel : exam.sayisal)[3].clear();
        // Well above every weighted score: the scale must be usable.
        exam.highest = 200;
        storeExam(db, exam);

        const QByteArray firstFile = withCopies(generated.bytes, columns, rng);
        std::map<QString, QString> misread;
        const QByteArray secondFile = secondSession(firstFile, columns, c.seed, misread);
        ASSERT_FALSE(misread.empty());
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(path(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            EXPECT_EQ(f.write(bytes), bytes.size());
            return path(name);
        };
        const QString firstPath = write(QStringLiteral("bolum1_%1.dat").arg(examNumber), firstFile);
        const QString secondPath = write(QStringLiteral("bolum2_%1.dat").arg(examNumber), secondFile);

        // Half the misread numbers are mended by the user, after a slip of the user's own (a number
        // that nobody has); the rest are given up.
        auto mended = [&](const QString& misreadNumber) {
            const QString& right = misread.at(misreadNumber);
            return right.back().digitValue() % 2 == 0 ? right : QString();
        };
        std::map<QString, QString> slips;
        const zref::Answer answer = [&](const ref::Sheet&, const QString& notFound) -> QString {
            if (const auto slip = slips.find(notFound); slip != slips.end()) return mended(slip->second);
            if (!misread.count(notFound)) return {};
            const QString slip = QStringLiteral("8") + notFound.mid(1);
            slips[slip] = notFound;
            return slip;
        };
        const zref::Answer referenceAnswer = [&](const ref::Sheet&, const QString& notFound) -> QString {
            return misread.count(notFound) ? mended(notFound) : QString();
        };

        if (c.evaluatedBefore) {
            const tools::SyntheticReader earlier = tools::generateSyntheticReader({core::Mode::Zova, c.sheets + 50, c.seed + 50});
            const QString earlierPath = write(QStringLiteral("onceki%1.dat").arg(examNumber), earlier.bytes);
            ASSERT_EQ(runProgram(db, exam, c.firstPass, earlierPath, earlier.layout, answer).outcome,
                      evaluation::Outcome::Done);
        }

        // The first run.
        const std::vector<ref::Sheet> firstSheets = ref::readSheets(firstFile, columns, zref::kWidths);
        std::vector<ref::Record> expected = zref::firstRun(exam, c.firstPass, firstSheets);
        const evaluation::RunOutcome first = runProgram(db, exam, c.firstPass, firstPath, generated.layout, answer);
        ASSERT_EQ(first.outcome, evaluation::Outcome::Done) << first.error.toStdString();
        ref::expectSameRecords(expected, ref::storedRecords(db, db::zovaResultTableName(exam.examNo)));

        // The second run, and the final scores and ranks.
        const int secondPass = c.firstPass == 0 ? 2 : 3;
        zref::secondRun(exam, secondPass, ref::readSheets(secondFile, columns, zref::kWidths), expected, referenceAnswer);
        ASSERT_TRUE(zref::finalScores(exam, expected));
        const evaluation::RunOutcome second = runProgram(db, exam, secondPass, secondPath, generated.layout, answer);
        ASSERT_EQ(second.outcome, evaluation::Outcome::Done) << second.error.toStdString();
        ref::expectSameRecords(expected, ref::storedRecords(db, db::zovaResultTableName(exam.examNo)));
        EXPECT_FALSE(slips.empty());
    }
}

}  // namespace
