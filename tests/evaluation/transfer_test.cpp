// Reader lines, the fields of a line brought to their widths, and the transfer into the read-sheet
// tables.
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/CodePage.h"
#include "evaluation/ReaderTransfer.h"
#include "StoredSheets.h"
#include "tools/SyntheticReader.h"
#include "support/InstallFolder.h"

using namespace evaluation;

namespace {

// Follows reader data from raw bytes to table rows: bytes are split into numbered lines, letters
// are converted, each line is cut into fields of fixed width, and the sheets replace the rows of a
// table. The first tests check these steps one at a time on small inputs; the table tests run
// TransferReaderFile() as a whole and read the rows back through a fresh recordset. linesOf() and
// smallLayout() keep the expected values short. An unreadable file comes back as an outcome, while
// a database failure is thrown as dao::Error.
std::vector<std::pair<int, QByteArray>> linesOf(const QByteArray& bytes) {
    std::vector<std::pair<int, QByteArray>> out;
    // toByteArray() gives each pair its own bytes, so the result does not depend on the split
    // lines and can be compared directly with the expected list.
    for (const ReaderLine& l : splitReaderLines(bytes)) out.emplace_back(l.lineNumber, l.bytes.toByteArray());
    return out;
}

using Lines = std::vector<std::pair<int, QByteArray>>;

// Name 1-20, number 21-31, first answers 32-36, second 37-41, booklet 42, department 43,
// telephone 44-53 (short answer ranges keep the lines readable).
ReaderColumnLayout smallLayout() {
    ReaderColumnLayout l;
    l.setColumns(NameField, 1, 20);
    // Columns 0, 0 mean that the form has no such field. The names stay joined, since
    // separateNames is not set here.
    l.setColumns(SurnameField, 0, 0);
    l.setColumns(NumberField, 21, 31);
    l.setColumns(FirstAnswersField, 32, 36);
    l.setColumns(SecondAnswersField, 37, 41);
    l.setColumns(BookletField, 42, 42);
    l.setColumns(DepartmentField, 43, 43);
    l.setColumns(TelephoneField, 44, 53);
    return l;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

// The first line's end says how the file's lines end: a line feed alone inside a file of CR LF
// lines is a character of its line (damage, or a hand edit), not a sheet of its own.
TEST(ReaderLines, TheFirstLineEndDecidesHowTheFileSplits) {
    const struct {
        const char* what;
        QByteArray bytes;
        Lines lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
        {"no end on the last line", "a\r\nb", {{1, "a"}, {2, "b"}}},
        {"line feeds alone", "a\nb\n", {{1, "a"}, {2, "b"}}},
        {"carriage returns alone", "a\rb\r", {{1, "a"}, {2, "b"}}},
        {"a line feed alone in a CR LF file stays in its line", "a\r\nb1\nb2\r\nc\r\n",
         {{1, "a"}, {2, QByteArray("b1\nb2")}, {3, "c"}}},
        {"a line feed alone in a CR file stays in its line", "a\rb1\nb2\r", {{1, "a"}, {2, QByteArray("b1\nb2")}}},
        {"a line feed at the end of a CR LF file's last line", "a\r\nb\n", {{1, "a"}, {2, QByteArray("b\n")}}},
        {"a line of line feeds alone is no sheet", "a\r\n\n\r\nb\r\n\n", {{1, "a"}, {3, "b"}}},
        {"a file of line feeds takes every line end", "a\nb\r\nc\rd", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}},
        {"empty lines are no sheets, CR LF", "a\r\n\r\nb\r\n\r\nc", {{1, "a"}, {3, "b"}, {5, "c"}}},
        {"empty lines are no sheets, line feeds", "a\n\nb\r\n\nc", {{1, "a"}, {3, "b"}, {5, "c"}}},
        {"an empty first line ended by CR LF", "\r\na\nb\r\n", {{2, QByteArray("a\nb")}}},
        {"an empty first line ended by a line feed", "\na\r\nb", {{2, "a"}, {3, "b"}}},
        {"CR CR LF", "a\r\r\nb", {{1, "a"}, {3, "b"}}},
        {"a line of blanks is a sheet", "   \r\n", {{1, "   "}}},
        {"nothing", "", {}},
        {"only line ends", "\r\n\r\n", {}},
        {"one line without an end", "abc", {{1, "abc"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.what;
}

TEST(ReaderLines, PreviewLineStopsAtTheFirstLineEndAndAtAThousand) {
    // The preview ends at the line feed even though a CR LF comes later.
    EXPECT_EQ(firstPreviewLine("AB\ncd\r\n"), QStringLiteral("AB"));
    // The preview is already converted for display: the reader's byte 98 becomes İ.
    EXPECT_EQ(firstPreviewLine("\x98ST\r\n"), QStringLiteral("İST"));
    // The limit counts characters and applies when no line end comes earlier.
    EXPECT_EQ(firstPreviewLine(QByteArray(1500, 'x')).size(), 1000);
    EXPECT_EQ(firstPreviewLine(""), QString());
}

TEST(ReaderLines, LetterConversionOfTheReadersCodePage) {
    QByteArray bytes("\x98\x53\x54 \xE7\x82 \xA6\x9A\x9E\x99\x80\xA7\x81\x9F\x8D\x94\x87");
    // Works in place and changes only some bytes: Ş, for example, goes from 9E to DE, its place in
    // code page 1254. The result must therefore be decoded as 1254 and not as 857.
    core::convertOem857ToAnsiBytes(bytes);
    EXPECT_EQ(core::decodeCp1254(bytes), QStringLiteral("İST ç\u201A ĞÜŞÖÇğüşıöç"))
        << "E7 (already ç) stays; 82 (é in 857) stays the 1254 character of 82";
    EXPECT_EQ(tools::toOem857(QStringLiteral("İSTANBUL Işıl")), QByteArray("\x98STANBUL I\x9F\x8Dl"));
}

TEST(ReaderSheet, FieldsAreBroughtToTheWidthsOfTheirTable) {
    const ReaderColumnLayout layout = smallLayout();
    // Expected values are written at full width, blanks included, because the table fields are
    // filled to a fixed length. The widths depend on the mode: 19 for the name and 75 for each
    // answer field in the second, 20 and 120 in the first.
    struct Case {
        const char* what;
        QString line;
        core::Mode mode;
        QString grNo, adi, sos, kit, tur, tel;
    };
    // Two blanks, twelve characters of name and six blanks fill columns 1 to 20. The leading
    // blanks are dropped and the rest is filled up behind: 12 + 7 = 19 in the second mode, 12 + 8
    // = 20 in the first.
    const QString full = QStringLiteral("  AHMET YILMAZ      12345678901ABCDEBCDEACB5551234567");
    // A line may end anywhere. With "AB" as the last characters, the first answers become these
    // two and 73 blanks, and the fields behind them are all blanks. The number is the exception:
    // when the line does not reach its columns it becomes eleven zeros.
    const std::vector<Case> cases = {
        {"whole line, second mode", full, core::Mode::Zova2, QStringLiteral("12345678901"),
         QStringLiteral("AHMET YILMAZ") + blanks(7), QStringLiteral("ABCDE") + blanks(70), QStringLiteral("C"),
         QStringLiteral("B"), QStringLiteral("5551234567")},
        {"whole line, first mode", full, core::Mode::Zova, QStringLiteral("12345678901"),
         QStringLiteral("AHMET YILMAZ") + blanks(8), QStringLiteral("ABCDE") + blanks(115), QStringLiteral("C"),
         QString(), QStringLiteral("5551234567")},
        {"line ends inside the first answers", QStringLiteral("AYŞE                12345678901AB"),
         core::Mode::Zova2, QStringLiteral("12345678901"), QStringLiteral("AYŞE") + blanks(15),
         QStringLiteral("AB") + blanks(73), QStringLiteral(" "), QStringLiteral(" "), blanks(10)},
        {"a line of blanks", blanks(5), core::Mode::Zova2, QString(11, QLatin1Char('0')), blanks(19), blanks(75),
         QStringLiteral(" "), QStringLiteral(" "), blanks(10)},
    };
    for (const Case& c : cases) {
        const ReadSheet s = readSheetOfLine(c.line, layout, c.mode);
        EXPECT_EQ(s.E_GrNO, c.grNo) << c.what;
        EXPECT_EQ(s.E_Adi, c.adi) << c.what;
        EXPECT_EQ(s.E_CevSos, c.sos) << c.what;
        // The second answers have the same width as the first in both modes, so one expected
        // length serves for both.
        EXPECT_EQ(s.E_CevFen.size(), c.sos.size()) << c.what;
        EXPECT_EQ(s.E_Kit, c.kit) << c.what;
        EXPECT_EQ(s.E_Tur, c.tur) << c.what;
        EXPECT_EQ(s.E_Tel, c.tel) << c.what;
    }
}

TEST(ReaderSheet, NumberIsCutToElevenOrZeroFilledInFront) {
    // Blanks inside the columns count as characters. "12345" read from five columns gets six zeros
    // in front, but "12345" with six blanks is already eleven long and stays as it is. Thirteen
    // digits lose their last two, and a form without a number column gives eleven zeros.
    struct Case {
        int first, last;
        QString line;
        QString expected;
    } cases[] = {
        {1, 5, QStringLiteral("12345"), QStringLiteral("00000012345")},
        {1, 13, QStringLiteral("1234567890123"), QStringLiteral("12345678901")},
        {1, 11, QStringLiteral("12345      "), QStringLiteral("12345      ")},
        {0, 0, QStringLiteral("12345"), QString(11, QLatin1Char('0'))},
    };
    for (const Case& c : cases) {
        ReaderColumnLayout l;
        l.setColumns(NumberField, c.first, c.last);
        EXPECT_EQ(readSheetOfLine(c.line, l, core::Mode::Zova2).E_GrNO, c.expected) << c.line.toStdString();
    }
}

TEST(ReaderSheet, NamesJoinedOrSeparate) {
    ReaderColumnLayout l;
    l.setColumns(NameField, 1, 10);
    l.setColumns(SurnameField, 11, 20);
    // Without this flag the surname columns would not be joined to the name. With it, the blanks
    // behind the first name are dropped and one blank is put before the surname: 5 + 1 + 6 = 12
    // characters, then 8 blanks up to 20.
    l.separateNames = true;
    EXPECT_EQ(readSheetOfLine(QStringLiteral("AHMET     YILMAZ    "), l, core::Mode::Zova).E_Adi,
              QStringLiteral("AHMET YILMAZ") + blanks(8));
    // Leading blanks are not dropped again after the joining, so the result is 7 characters and 13
    // blanks.
    EXPECT_EQ(readSheetOfLine(QStringLiteral("          YILMAZ    "), l, core::Mode::Zova).E_Adi,
              QStringLiteral(" YILMAZ") + blanks(13))
        << "an empty first name leaves one blank before the surname";

    ReaderColumnLayout joined;
    joined.setColumns(NameField, 1, 20);
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(readSheetOfLine(twenty, joined, core::Mode::Zova).E_Adi, twenty);
    // The second mode has room for 19 characters, so the twentieth letter, T, is lost.
    EXPECT_EQ(readSheetOfLine(twenty, joined, core::Mode::Zova2).E_Adi, twenty.left(19));
}

TEST(ReaderSheet, DepartmentIsWrittenInTheSecondModeOnly) {
    ReaderColumnLayout l;
    // The line below is 272 characters and a B, which puts the department in the very last column.
    l.setColumns(DepartmentField, 273, 273);
    const QString line = QString(272, QLatin1Char('x')) + QLatin1Char('B');
    EXPECT_EQ(readSheetOfLine(line, l, core::Mode::Zova2).E_Tur, QStringLiteral("B"));
    // One character shorter, the line no longer reaches the column, and the field becomes a blank.
    EXPECT_EQ(readSheetOfLine(line.left(272), l, core::Mode::Zova2).E_Tur, QStringLiteral(" "));
    // The first mode leaves the field empty even though the column is set and the line has a
    // letter there. Empty and blank are different values here.
    EXPECT_EQ(readSheetOfLine(line, l, core::Mode::Zova).E_Tur, QString());
}

class TransferToTable : public testing_support::InstallFolderTest {
protected:
    // The file is closed on return, so a transfer started afterwards reads all of it.
    void writeReader(const QByteArray& bytes) {
        QFile f(path(QStringLiteral("okuma.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(TransferToTable, EverySheetBecomesOneRecordInLineOrderAndTheFileStaysAsItWas) {
    const QByteArray bytes = "  AHMET \x98\x9E\x87\x8D        12345678901ABCDEBCDEACB5551234567\n\n"
                             "AY\x9E" "E                98765432101EEEEEAAAAAA 5559876543\n";
    writeReader(bytes);
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    dao::Recordset rs = db.openTable(QStringLiteral("ZOGECICI2"));
    const TransferResult r =
        TransferReaderFile(db, rs, path(QStringLiteral("okuma.dat")), smallLayout(), core::Mode::Zova2);
    ASSERT_EQ(r.outcome, TransferOutcome::Done);
    const std::vector<ReadSheet>& sheets = r.sheets;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].lineNumber, 1);
    // A second recordset reads the rows as stored, independent of the one the transfer wrote
    // through.
    dao::Recordset back = db.openTable(QStringLiteral("ZOGECICI2"));
    const std::vector<ReadSheet> stored = evaluation_tests::storedSheets(back);
    ASSERT_EQ(stored.size(), 2u);
    // Compares by position, so it checks the order of the rows as well as their fields.
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_TRUE(evaluation_tests::sameSheet(stored[i], sheets[i])) << i;
    EXPECT_EQ(sheets[0].E_Adi, QStringLiteral("AHMET İŞçı") + blanks(9));
    EXPECT_EQ(sheets[0].E_CevSos, QStringLiteral("ABCDE") + blanks(70));
    EXPECT_EQ(sheets[0].E_CevFen, QStringLiteral("BCDEA") + blanks(70));
    EXPECT_EQ(sheets[0].E_Tur, QStringLiteral("B"));
    EXPECT_EQ(sheets[1].lineNumber, 3);
    EXPECT_EQ(sheets[1].E_Adi, QStringLiteral("AYŞE") + blanks(15));
    EXPECT_EQ(sheets[1].E_Kit, QStringLiteral("A"));
    EXPECT_EQ(sheets[1].E_Tur, QStringLiteral(" "));
    EXPECT_EQ(sheets[1].E_GrNO, QStringLiteral("98765432101"));

    QFile f(path(QStringLiteral("okuma.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << "the reader file is never rewritten";
}

TEST_F(TransferToTable, AFileThatCannotBeReadWritesNothing) {
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    dao::Recordset rs = db.openTable(QStringLiteral("YUGECICI"));
    const TransferResult r =
        TransferReaderFile(db, rs, path(QStringLiteral("missing.dat")), smallLayout(), core::Mode::Zova);
    // A file that cannot be opened is an expected result and is returned, not thrown.
    EXPECT_EQ(r.outcome, TransferOutcome::CannotOpen);
    EXPECT_EQ(db.openTable(QStringLiteral("YUGECICI")).recordCount(), 0);
}

// The sheets of an earlier load are replaced whole or kept whole: a failure at the emptying or
// half-way through the new lines leaves exactly the earlier rows, never a mixture.
TEST_F(TransferToTable, TheEarlierSheetsAreReplacedWholeOrKeptExactly) {
    const struct {
        const char* what;
        // SQL that makes one step of the transfer fail. The insert trigger looks for the number of
        // the second reader line, so it strikes when the old rows are already deleted and the
        // first new one is in; both changes have to be undone.
        const char* trigger;  // empty: nothing fails
    } cases[] = {
        {"the transfer succeeds", ""},
        {"the emptying fails",
         "CREATE TRIGGER fail BEFORE DELETE ON ZOGECICI2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the second new sheet fails",
         "CREATE TRIGGER fail BEFORE INSERT ON ZOGECICI2 WHEN NEW.E_GrNO = '98765432101' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
    };
    writeReader("AHMET               12345678901ABCDEBCDEACB5551234567\r\n"
                "AYSE                98765432101EEEEEAAAAAA 5559876543\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        // All cases use the same database file, so the rows of the case before have to go first.
        // This works only because that case has dropped its trigger at its end.
        db.deleteAllRecords(QStringLiteral("ZOGECICI2"));
        {
            dao::Recordset earlier = db.openTable(QStringLiteral("ZOGECICI2"));
            // Three earlier rows against two new ones: a correct result has exactly 3 or 2 rows,
            // and a mixture would show in the count.
            for (int i = 0; i < 3; ++i) {
                earlier.addNew();
                // Ten zeros and one digit give the full eleven characters of a number.
                earlier.setValue(QStringLiteral("E_GrNO"), QStringLiteral("0000000000%1").arg(i));
                earlier.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ %1").arg(i));
                earlier.update();
            }
        }
        dao::Recordset before = db.openTable(QStringLiteral("ZOGECICI2"));
        const std::vector<ReadSheet> earlierSheets = evaluation_tests::storedSheets(before);
        if (*c.trigger) {
            // Created only after the earlier rows are in and read back, so it can act on nothing
            // but the transfer.
            ASSERT_EQ(sqlite3_exec(db.handle(), c.trigger, nullptr, nullptr, nullptr), SQLITE_OK);
        }

        dao::Recordset rs = db.openTable(QStringLiteral("ZOGECICI2"));
        bool failed = false;
        try {
            TransferReaderFile(db, rs, path(QStringLiteral("okuma.dat")), smallLayout(), core::Mode::Zova2);
        } catch (const dao::Error&) {
            failed = true;
        }
        EXPECT_EQ(failed, *c.trigger != 0);
        // A transaction left open would keep later changes uncommitted, so the transfer has to
        // close its own both when it succeeds and when it throws.
        EXPECT_FALSE(db.inTransaction());
        // Has to come after the transfer and before the next round, whose deleteAllRecords() would
        // otherwise run into the delete trigger. IF EXISTS covers the case that made no trigger.
        sqlite3_exec(db.handle(), "DROP TRIGGER IF EXISTS fail", nullptr, nullptr, nullptr);

        dao::Recordset back = db.openTable(QStringLiteral("ZOGECICI2"));
        const std::vector<ReadSheet> after = evaluation_tests::storedSheets(back);
        if (failed) {
            ASSERT_EQ(after.size(), earlierSheets.size());
            // Field by field, because an equal count alone would not show that a row was changed.
            for (std::size_t i = 0; i < after.size(); ++i)
                EXPECT_TRUE(evaluation_tests::sameSheet(after[i], earlierSheets[i])) << i;
        } else {
            ASSERT_EQ(after.size(), 2u);
            EXPECT_EQ(after[0].E_GrNO, QStringLiteral("12345678901"));
            EXPECT_EQ(after[1].E_GrNO, QStringLiteral("98765432101"));
        }
    }
}

TEST_F(TransferToTable, GeneratedFileOfTheFirstModeFillsYugecici) {
    // The generator returns the bytes and the matching column layout together, so the transfer
    // below has to use that layout and not smallLayout().
    const tools::SyntheticReader reader = tools::generateSyntheticReader({core::Mode::Zova, 25, 3});
    writeReader(reader.bytes);
    dao::Database db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    dao::Recordset rs = db.openTable(QStringLiteral("YUGECICI"));
    const TransferResult r =
        TransferReaderFile(db, rs, path(QStringLiteral("okuma.dat")), reader.layout, core::Mode::Zova);
    dao::Recordset back = db.openTable(QStringLiteral("YUGECICI"));
    const std::vector<ReadSheet> sheets = evaluation_tests::storedSheets(back);
    // Stops the test on a wrong count, since the loop below would pass without a single check on
    // an empty table.
    ASSERT_EQ(sheets.size(), 25u);
    ASSERT_EQ(r.sheets.size(), 25u);
    for (const ReadSheet& s : sheets) {
        // The widths are those of the first mode: 20 for the name and 120 for each answer field.
        // The loop checks the rows read back from YUGECICI, not the sheets the transfer returned.
        EXPECT_EQ(s.E_Adi.size(), 20);
        EXPECT_EQ(s.E_CevSos.size(), 120);
        EXPECT_EQ(s.E_CevFen.size(), 120);
        EXPECT_EQ(s.E_GrNO.size(), 11);
        EXPECT_TRUE(QStringLiteral("ABCDE").contains(s.E_Kit));
    }
}
