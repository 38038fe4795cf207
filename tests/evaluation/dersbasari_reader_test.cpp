// The course-achievement reader file into read sheets: line ends of every kind, NUL lines and the
// sheet count, short lines, letters kept as the bytes give them, and the records of YUGECICI.
#include <QFile>
#include <gtest/gtest.h>

#include "db/Files.h"
#include "evaluation/DersBasariReader.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// The count and fill constructor is needed because a QByteArray made from a plain literal ends at
// its first NUL.
QByteArray nuls(int n) { return QByteArray(n, '\0'); }

// name 20, group 3, student number 5, booklet 1, answers 100.
QByteArray line(const QByteArray& name, const QByteArray& group, const QByteArray& number, char booklet,
                const QByteArray& answers) {
    // The true argument cuts a value that is too long as well as padding a short one, so each line
    // is exactly 20 + 3 + 5 + 1 + 100 = 129 bytes and no value can shift the columns after it.
    return name.leftJustified(20, ' ', true) + group.leftJustified(3, ' ', true) +
           number.leftJustified(5, ' ', true) + booklet + answers.leftJustified(100, ' ', true);
}

const QByteArray kAyse = line("AYSE", "001", "00017", 'A', "ABCDE");
const QByteArray kBora = line("BORA", "002", "00018", 'B', "EDCBA");
// Name and student number are NUL while group and booklet are filled in, so the line must be
// passed over on those two fields alone.
const QByteArray kNulLine = nuls(20) + "003" + nuls(5) + "A" + QByteArray(100, ' ');

// "name/group/number/booklet/answers" of each sheet, answers trimmed on the right, NULs as '0'.
std::vector<std::string> described(const DersBasariReaderFile& f) {
    std::vector<std::string> out;
    for (const ReadSheet& s : f.sheets) {
        QString answers = s.E_CevSos;
        while (answers.endsWith(QLatin1Char(' '))) answers.chop(1);
        // Only the name is trimmed here; group, number and booklet appear as cut, so a stray or
        // lost blank in them fails the comparison. NULs become '0' because the expected texts are
        // literals, which would end at a NUL.
        QString d = s.E_Adi.trimmed() + "/" + s.E_GrNO + "/" + s.E_DERNO + "/" + s.E_Kit + "/" + answers;
        d.replace(QChar(0), QLatin1Char('0'));
        out.push_back(QString::number(s.lineNumber).toStdString() + ":" + d.toStdString());
    }
    return out;
}

using Sheets = std::vector<std::string>;

}  // namespace

TEST(DersBasariReader, LinesBecomeSheetsAndTheSheetCountCountsEveryLine) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // The number before the colon is the line's place in the file. Passed-over lines still use
        // one up: after a NUL line in third place the next sheet is 4, and an empty first line
        // makes the first sheet 2.
        Sheets sheets;
        // One more than the lines that are not empty, NUL lines included: three sheets and a NUL
        // line give 4 + 1 = 5, an empty file gives 1.
        int sheetCount;
    } cases[] = {
        {"three sheets and a NUL line", kAyse + "\r\n" + kBora + "\r\n" + kNulLine + "\r\n" + kAyse + "\r\n",
         {"1:AYSE/001/00017/A/ABCDE", "2:BORA/002/00018/B/EDCBA", "4:AYSE/001/00017/A/ABCDE"}, 5},
        {"line feeds alone", kAyse + "\n" + kBora + "\n", {"1:AYSE/001/00017/A/ABCDE", "2:BORA/002/00018/B/EDCBA"}, 3},
        {"carriage returns alone, no end on the last", kAyse + "\r" + kBora,
         {"1:AYSE/001/00017/A/ABCDE", "2:BORA/002/00018/B/EDCBA"}, 3},
        {"zero-length lines are no lines", "\r\n" + kAyse + "\r\n\r\n\r\n" + kBora + "\r\n\n",
         {"2:AYSE/001/00017/A/ABCDE", "5:BORA/002/00018/B/EDCBA"}, 3},
        {"an empty file", "", {}, 1},
        {"only NUL lines", kNulLine + "\r\n" + kNulLine, {}, 3},
        {"NULs in the name alone make a sheet", nuls(20) + "00412345C" + "A", {"1:00000000000000000000/004/12345/C/A"}, 2},
        {"a line of 25 characters", "ADI SOYADI          00712", {"1:ADI SOYADI/007/12//"}, 2},
        {"past column 129 is dropped", kAyse + "FAZLA", {"1:AYSE/001/00017/A/ABCDE"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DersBasariReaderFile f = dersBasariSheetsOf(c.bytes);
        EXPECT_EQ(described(f), c.sheets);
        EXPECT_EQ(f.sheetCount(), c.sheetCount);
    }
}

// The name literal is split before DEM because D and E are hex digits and would be taken into the
// escape \xD0.
TEST(DersBasariReader, LettersAreTheCodePage1254OfTheBytesUnconverted) {
    // 1254 "ŞÜKRÜ ÇİĞDEM" and the reader's DOS codes of "ŞÇ" (9E 80), which stay what 1254 makes of
    // them: a code the page leaves undefined, and the euro sign.
    const QByteArray name = "\xDE\xDCKR\xDC \xC7\xDD\xD0" "DEM \x9E\x80";
    const DersBasariReaderFile f = dersBasariSheetsOf(line(name, "001", "1", 'A', ""));
    ASSERT_EQ(f.sheets.size(), 1u);
    EXPECT_EQ(f.sheets[0].E_Adi, QStringLiteral("ŞÜKRÜ ÇİĞDEM ") + QChar(0x9E) + QStringLiteral("€     "));
}

// The count is the lines read plus one, so 32766 is the last value that reaches 32767 without
// being held back. Setting linesRead directly spares a file of that length.
TEST(DersBasariReader, ACountBeyondSixteenBitsStopsAtItsLimit) {
    DersBasariReaderFile f;
    f.linesRead = 40000;
    EXPECT_EQ(f.sheetCount(), 32767);
    f.linesRead = 32766;
    EXPECT_EQ(f.sheetCount(), 32767);
}

class DersBasariReadSheets : public testing_support::InstallFolderTest {};

TEST_F(DersBasariReadSheets, RecordsHoldTheFieldsAsCutInLineOrder) {
    // Three lengths of line: a full one with a blank-led group and a lower-case booklet, one that
    // ends after its booklet, and one that ends inside the name.
    const QByteArray file = line("\xC7" "A\xD0RI", " 07", "00123", 'b', "A B*") + "\r\n" +
                            nuls(20) + "00412345C" + "\r\n" + "KISA";
    QFile out(path("ZOZ.dat"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing writes out what QFile still buffers; the reader opens the file by its path and could
    // otherwise find it incomplete.
    out.close();
    const std::optional<DersBasariReaderFile> read = readDersBasariReaderFile(path("ZOZ.dat"));
    ASSERT_TRUE(read.has_value());
    // A file that cannot be found gives no value at all, which keeps it distinct from an empty
    // file with no sheets.
    EXPECT_FALSE(readDersBasariReaderFile(path("YOK.dat")).has_value());

    dao::Database zoz = dao::Database::open(db::kZozDb);
    {
        // An older record to be replaced: if it survived, the count below would be 4. The inner
        // scope ends this recordset before the table is rewritten.
        dao::Recordset rs = zoz.openTable("YUGECICI");
        rs.addNew();
        rs.setValue("E_Adi", "ESKİ");
        rs.update();
    }
    replaceDersBasariReadSheets(zoz, read->sheets);
    dao::Recordset rs = zoz.openTable("YUGECICI");
    ASSERT_EQ(rs.recordCount(), 3);
    rs.moveFirst();
    EXPECT_EQ(rs.text("E_Adi"), QStringLiteral("ÇAĞRI").leftJustified(20, ' '));
    EXPECT_EQ(rs.text("E_GrNO"), QStringLiteral(" 07"));
    EXPECT_EQ(rs.text("E_DERNO"), QStringLiteral("00123"));
    EXPECT_EQ(rs.text("E_Kt"), QStringLiteral("b"));
    EXPECT_EQ(rs.text("E_CevSos"), QStringLiteral("A B*").leftJustified(100, ' '));
    rs.moveNext();
    // The NULs of the name come back from the table as twenty characters, neither cut off nor
    // turned into blanks.
    EXPECT_EQ(rs.text("E_Adi"), QString(20, QChar(0)));
    EXPECT_EQ(rs.text("E_DERNO"), QStringLiteral("12345"));
    rs.moveNext();
    // A short line's field is stored at the length it had, without padding; the blanks after ÇAĞRI
    // were in the line itself.
    EXPECT_EQ(rs.text("E_Adi"), QStringLiteral("KISA"));
    // QString compares null and empty as equal, so this holds for either.
    EXPECT_EQ(rs.text("E_GrNO"), QString());
    EXPECT_EQ(rs.text("E_CevSos"), QString());
}
