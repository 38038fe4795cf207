// The reader file of the check screens: its lines cut into sheets and written back in the same
// columns with what they held after them, the read-sheet table replaced in one piece, and the
// write-back that leaves the old file whole when it cannot be done.
#include "checking/ReadSheetFile.h"
#include "core/CodePage.h"
#include "db/Files.h"
#include "support/InstallFolder.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

namespace {

using checking::CheckLine;
using checking::Sheet;

// Sheets are compared as text, but the reader file is bytes in code page 1254, where one byte is
// one column, so the test lines are encoded before they are cut.
QByteArray bytesOf(const QString& text) { return core::encodeCp1254(text); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A file that cannot be opened and an empty file both come back as empty bytes, so an expectation
// of empty bytes does not prove that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// runs on. The bytes reach the disk when `f` goes out of scope and closes.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One line through the import and the write-back.
QString roundTrip(const QString& line, const checking::SheetLayout& layout) {
    // The line is given its CR LF here, so the result can be compared with the expected columns
    // plus CR LF.
    const std::vector<CheckLine> lines = checking::checkLinesOf(bytesOf(line + QStringLiteral("\r\n")), layout);
    // A wrong number of sheets becomes a text such as "<2 sheets>", which no expected line equals.
    // ASSERT cannot be used in a function that returns a value, and this way the failure message
    // still shows the count.
    if (lines.size() != 1)
        return QStringLiteral("<%1 sheets>").arg(lines.size());
    const QByteArray out = checking::checkFileBytes(lines, layout);
    return core::decodeCp1254(out);
}

// One row of the layout tables: a line as the reader gives it, the sheet it must load as, and the
// line it must be written back as. The two results differ where a short line is filled up or a
// blank booklet becomes A.
struct LineCase {
    const char* what;
    QString line;
    // The fields stand in the layout's column order; an empty one means that the line ended before
    // that field began.
    Sheet sheet;        // as loaded
    QString writtenBack;  // without its CR LF: the layout's columns, then what the line held after them
};

// Tests give neighbouring answer blocks different letters, so a cut that is one column off shows
// up in the comparison.
QString answers(QChar c, int n) { return QString(n, c); }

// ---- The first mode's 272 columns ---------------------------------------------------------------

std::vector<LineCase> zovaCases() {
    // The columns are name 20, id 11, two answer blocks of 120 each, and one for the booklet: 20 +
    // 11 + 120 + 120 + 1 = 272. The padding blanks are part of the loaded name; they are not
    // trimmed.
    const QString name = QStringLiteral("AHMET YILMAZ        ");
    const QString id = QStringLiteral("12345678901");
    // The two halves differ, so the block also shows that its 120 columns come back in their
    // order.
    const QString sos = answers(u'A', 60) + answers(u'B', 60);
    const QString fen = answers(u'C', 120);
    // 271 columns, everything but the booklet. Each case adds its own column 272 or leaves it out:
    // a missing booklet loads as A, while a blank one loads as a blank and turns into A only in
    // the write-back. In the cut line, 34 columns are there, 117 blanks complete the first answer
    // block, 120 make the second, and A is column 272.
    const QString full = name + id + sos + fen;
    return {
        {"a name of 20 only: empty fields, booklet A", QStringLiteral("ALI VELI            "),
         {QStringLiteral("ALI VELI            "), {}, {}, {}, QStringLiteral("A")},
         QStringLiteral("ALI VELI            ") + blanks(251) + QStringLiteral("A")},
        {"271 columns: booklet A", full, {name, id, sos, fen, QStringLiteral("A")}, full + QStringLiteral("A")},
        {"272 columns with booklet C", full + QStringLiteral("C"), {name, id, sos, fen, QStringLiteral("C")},
         full + QStringLiteral("C")},
        {"a blank booklet stays blank and goes back as A", full + QStringLiteral(" "),
         {name, id, sos, fen, QStringLiteral(" ")}, full + QStringLiteral("A")},
        {"columns past 272 are not loaded and go back after it", full + QStringLiteral("D0532 111 22 33"),
         {name, id, sos, fen, QStringLiteral("D")}, full + QStringLiteral("D0532 111 22 33")},
        {"a blank booklet before a tail goes back as A", full + QStringLiteral(" MATEMATİK"),
         {name, id, sos, fen, QStringLiteral(" ")}, full + QStringLiteral("AMATEMATİK")},
        {"a line of blanks is a sheet of blanks", blanks(272), {blanks(20), blanks(11), blanks(120), blanks(120), blanks(1)},
         blanks(271) + QStringLiteral("A")},
        {"a cut through the answers", name + id + QStringLiteral("ABC"), {name, id, QStringLiteral("ABC"), {}, QStringLiteral("A")},
         name + id + QStringLiteral("ABC") + blanks(117) + blanks(120) + QStringLiteral("A")},
    };
}

TEST(ZovaCheckLine, LoadsAndWritesBackItsColumns) {
    const auto& layout = checking::zovaCheckLayout();
    for (const LineCase& c : zovaCases()) {
        // The line goes in without a line end here, so the cases also show that the last line of a
        // file needs none; the round trip below uses the same line with CR LF.
        const auto lines = checking::checkLinesOf(bytesOf(c.line), layout);
        // Must stop the test, since the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].sheet, c.sheet) << c.what;
        EXPECT_EQ(roundTrip(c.line, layout), c.writtenBack + QStringLiteral("\r\n")) << c.what;
        // Checks the table itself: a written line is never shorter than the layout nor shorter
        // than what was read. A line of 20 grows to 272, and one of 286 (271, the booklet and 14
        // more) stays 286.
        EXPECT_EQ(c.writtenBack.size(), std::max<qsizetype>(272, c.line.size())) << c.what;
    }
}

// ---- Course achievement's 129 columns -----------------------------------------------------------

std::vector<LineCase> dersBasariCases() {
    // The columns are name 20, group 3, number 5, booklet 1 and answers 100, which makes 129. The
    // booklet stands before the answers here, not in the last column as in the first mode.
    const QString name = QStringLiteral("AYSE KAYA           ");
    // 28 columns, up to just before the booklet. A line that ends here loads an empty booklet and
    // goes back with a blank one, whereas a line with a blank in column 29 loads as A and goes
    // back as A. The first mode treats the two the other way round at loading.
    const QString head = name + QStringLiteral("012") + QStringLiteral("00042");
    const QString test = answers(u'E', 100);
    return {
        {"129 columns with booklet B", head + QStringLiteral("B") + test,
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("B"), test}, head + QStringLiteral("B") + test},
        {"a blank booklet loads as A", head + QStringLiteral(" ") + test,
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("A"), test}, head + QStringLiteral("A") + test},
        {"28 columns: no booklet, no answers", head,
         {name, QStringLiteral("012"), QStringLiteral("00042"), {}, {}}, head + blanks(101)},
        {"columns past 129 are not loaded and go back after it",
         head + QStringLiteral("C") + test + QStringLiteral("ABCDEFGHIJ"),
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("C"), test},
         head + QStringLiteral("C") + test + QStringLiteral("ABCDEFGHIJ")},
        {"a line of blanks is a sheet", blanks(129), {blanks(20), blanks(3), blanks(5), QStringLiteral("A"), blanks(100)},
         blanks(28) + QStringLiteral("A") + blanks(100)},
    };
}

TEST(DersBasariReaderLine, LoadsAndWritesBackItsColumns) {
    const auto& layout = checking::dersBasariCheckLayout();
    for (const LineCase& c : dersBasariCases()) {
        const auto lines = checking::checkLinesOf(bytesOf(c.line), layout);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].sheet, c.sheet) << c.what;
        EXPECT_EQ(roundTrip(c.line, layout), c.writtenBack + QStringLiteral("\r\n")) << c.what;
        // The line of 28 columns goes back as 28 + 101 = 129; the one with ten columns after the
        // layout keeps its 139.
        EXPECT_EQ(c.writtenBack.size(), std::max<qsizetype>(129, c.line.size())) << c.what;
    }
}

// Every byte value but CR and LF comes back as it was read, in both layouts and after them: the
// reader's DOS letters (Ğ is 0xA6 in its code page) are not converted, and neither are NULs or
// 1254's gaps.
TEST(CheckLines, EveryByteButTheLineEndsComesBackUnchanged) {
    for (const checking::SheetLayout* layout : {&checking::zovaCheckLayout(), &checking::dersBasariCheckLayout()}) {
        // The number of columns the layout itself covers; what follows them in a line is its tail.
        const int length = layout->mode == core::Mode::Zova ? 272 : 129;
        // 254 values: CR and LF are left out because they would be taken as line ends.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += static_cast<char>(b);
        QByteArray file;
        // Twenty values a line, the width of the name field, gives 13 lines; the last starts at
        // 240 and carries the remaining 14.
        for (int start = 0; start < all.size(); start += 20) {
            QByteArray line = all.mid(start, 20);  // each byte lands in the name field
            // Fills the line to exactly the layout's length. The booklet column gets a letter in
            // both layouts, B in column 272 or A in column 29; a blank there would go back as A
            // and the bytes would differ for a reason this test is not about.
            line += QByteArray(length - line.size() - 1, 'A') + 'B';
            line += all.mid(start, 20);  // and after the layout's last column
            file += line + "\r\n";
        }
        // The whole file goes through at once, so the comparison also covers the order of the
        // lines and their CR LF.
        const auto lines = checking::checkLinesOf(file, *layout);
        EXPECT_EQ(checking::checkFileBytes(lines, *layout), file) << layout->table.toStdString();
    }
}

// ---- Line ends -------------------------------------------------------------------------------------

TEST(CheckLines, EveryKindOfLineEndEndsASheet) {
    // Two of the cases end without a line end, and THREE must still become a sheet. The mixed case
    // has a CR LF in it and yet is split at its lone line feed, unlike the file in the next test,
    // whose lines all end in CR LF.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", "ONE\r\nTWO\r\nTHREE\r\n"},
        {"LF alone", "ONE\nTWO\nTHREE\n"},
        {"CR alone", "ONE\rTWO\rTHREE"},
        {"mixed, with empty lines between", "ONE\n\r\nTWO\r\rTHREE"},
    };
    for (const auto& c : cases) {
        const auto sheets = checking::checkLinesOf(c.bytes, checking::zovaCheckLayout());
        ASSERT_EQ(sheets.size(), 3u) << c.what;
        // A field cut short by the line's end holds just what was there, without blanks up to its
        // width.
        EXPECT_EQ(sheets[0].sheet[0], QStringLiteral("ONE")) << c.what;
        EXPECT_EQ(sheets[2].sheet[0], QStringLiteral("THREE")) << c.what;
    }
    // Empty lines make no sheets, however they end; a line of blanks does make one, as the layout
    // cases show.
    EXPECT_TRUE(checking::checkLinesOf(QByteArray("\r\n\n\r"), checking::zovaCheckLayout()).empty());
}

// A line feed alone inside a file of CR LF lines (a damaged or hand-edited file) belongs to its
// line: the sheet stays one sheet, and the write-back gives the line feed back where it stood.
TEST(CheckLines, ALineFeedAloneInACrLfFileStaysInItsSheet) {
    for (const checking::SheetLayout* layout : {&checking::zovaCheckLayout(), &checking::dersBasariCheckLayout()}) {
        const int length = layout->mode == core::Mode::Zova ? 272 : 129;
        const QByteArray whole = QByteArray("ONE").leftJustified(length - 1, 'A') + 'B';
        // One line feed stands in the name field and one in the tail, so both the loaded columns
        // and the bytes after them are covered. The line feed counts as a column: the line is
        // still filled to the layout's length.
        const QByteArray broken = QByteArray("TW\nO").leftJustified(length - 1, 'A') + 'B' + "TEL\n123";
        const QByteArray file = whole + "\r\n" + broken + "\r\n" + whole + "\r\n";
        const auto lines = checking::checkLinesOf(file, *layout);
        // Splitting at the two lone line feeds would give five sheets instead of three.
        ASSERT_EQ(lines.size(), 3u) << layout->table.toStdString();
        EXPECT_EQ(lines[1].sheet[0].left(4), QStringLiteral("TW\nO")) << layout->table.toStdString();
        EXPECT_EQ(checking::checkFileBytes(lines, *layout), file) << layout->table.toStdString();
    }
}

// ---- The table and the file -------------------------------------------------------------------------

class CheckFileTest : public testing_support::InstallFolderTest {
protected:
    // The base fixture goes first, as the database is opened by its name inside the folder that it
    // prepares. The closing runs in the reverse order, so the database is no longer open when the
    // base fixture cleans up.
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(QLatin1String(db::kSinavDb));
    }
    void TearDown() override {
        sinav.close();
        InstallFolderTest::TearDown();
    }
    dao::Database sinav;
};

TEST_F(CheckFileTest, TheTableIsReplacedWholeOrNotAtAll) {
    const auto& layout = checking::zovaCheckLayout();
    // A sheet from an earlier load, so that the next call has something to replace: had it only
    // appended, three sheets would be found below, not two.
    checking::replaceReadSheets(sinav, layout, {{{QStringLiteral("OLD"), QStringLiteral("1"), {}, {}, QStringLiteral("A")}, {}}});

    const std::vector<checking::CheckLine> fresh{{{QStringLiteral("NEW ONE"), {}, {}, {}, QStringLiteral("B")}, {}},
                                                 {{QStringLiteral("NEW TWO"), {}, {}, {}, QStringLiteral("C")}, {}}};
    checking::replaceReadSheets(sinav, layout, fresh);
    auto stored = checking::storedLines(sinav, layout, {});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].sheet[0], QStringLiteral("NEW ONE"));
    EXPECT_EQ(stored[1].sheet[4], QStringLiteral("C"));

    // A sheet the table cannot take (a name longer than its field) leaves the earlier sheets.
    const std::vector<checking::CheckLine> bad{{{QStringLiteral("FINE"), {}, {}, {}, {}}, {}},
                                               {{QString(21, u'X'), {}, {}, {}, {}}, {}}};
    // The first sheet fits and the second has 21 characters for a field of 20, so the failure
    // comes after a row that could already have been stored.
    EXPECT_THROW(checking::replaceReadSheets(sinav, layout, bad), dao::Error);
    stored = checking::storedLines(sinav, layout, {});
    // Neither an emptied table nor the sheet FINE may be left: the clearing and the new rows are
    // undone together.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].sheet[0], QStringLiteral("NEW ONE"));
}

TEST_F(CheckFileTest, AFileThatCannotBeReadGivesNothing) {
    EXPECT_FALSE(checking::readCheckFile(path(QStringLiteral("missing.dat")), checking::zovaCheckLayout()));
    EXPECT_FALSE(checking::readCheckFile(folder(), checking::zovaCheckLayout()));  // a folder
}

TEST_F(CheckFileTest, TheWriteBackReplacesTheFileOrLeavesItWhole) {
    const auto& layout = checking::dersBasariCheckLayout();
    const QString file = path(QStringLiteral("ZOZ.dat"));
    // 131 bytes, below the limit of 200 set further down, while the 50 new sheets need 6550.
    const QByteArray old = QByteArray(129, 'O') + "\r\n";
    writeAll(file, old);
    std::vector<CheckLine> sheets;
    for (int i = 0; i < 50; ++i)
        sheets.push_back({{QStringLiteral("SHEET %1").arg(i), {}, {}, QStringLiteral("A"), {}}, {}});

    // The process may write no file larger than a line: the new file cannot be written whole.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets the
    // write fail with an error, which is what a full disk looks like to the code under test.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is lifted, so that nothing the test framework
    // writes falls under it.
    const bool written = checking::writeCheckFile(file, sheets, layout);
    // The limit is lifted before the signal's handling is restored; the other way round, a large
    // write in between would end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file), old);
    // Hidden files are listed too, because the new file's name begins with a dot.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("ZOZ")),
              QStringList{QStringLiteral("ZOZ.dat")});

    ASSERT_TRUE(checking::writeCheckFile(file, sheets, layout));
    EXPECT_EQ(readAll(file), checking::checkFileBytes(sheets, layout));
    // 129 columns and CR LF make 131 bytes a sheet.
    EXPECT_EQ(readAll(file).size(), 50 * 131);
}

// The process may write no file larger than `limit` bytes while `f` runs, as on a full disk.
template <class F>
void withFileSizeLimit(rlim_t limit, F f) {
    // The limit and the signal handling hold for the whole process and are put back by plain calls
    // after `f`, so `f` has to return normally. If the limit cannot be set, the ASSERT returns
    // before `f` has run, and the caller has to notice that by its own result.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    f();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

// Equal counts give equal sheets, so a test can build the list once for writing and again for the
// expected bytes. The A is the fourth of five fields: the booklet in course achievement, the
// second answer block in the first mode. The tails are empty.
std::vector<CheckLine> namedSheets(int count) {
    std::vector<CheckLine> sheets;
    for (int i = 0; i < count; ++i)
        sheets.push_back({{QStringLiteral("SHEET %1").arg(i), {}, {}, QStringLiteral("A"), {}}, {}});
    return sheets;
}

// The effective user counts, since that is the one file permissions are checked against.
bool runsAsRoot() { return ::geteuid() == 0; }

TEST_F(CheckFileTest, AReaderFileReachedThroughALinkIsCorrectedWhereItLies) {
    const auto& layout = checking::dersBasariCheckLayout();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("okuyucu")));
    const QString real = path(QStringLiteral("okuyucu/sinif.dat"));
    writeAll(real, QByteArray(129, 'O') + "\r\n");
    const QString link = path(QStringLiteral("ZOZ.dat"));
    // The link's target is relative, so it has to be resolved from the link's folder, not from the
    // process's working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("okuyucu/sinif.dat"), link));

    const auto sheets = namedSheets(2);
    ASSERT_TRUE(checking::writeCheckFile(link, sheets, layout));
    EXPECT_EQ(readAll(real), checking::checkFileBytes(sheets, layout));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one with its old sheets.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(QStringLiteral("ZOZ")),
              QStringList{QStringLiteral("ZOZ.dat")});
    // The real file's folder must be left without a stray new file as well.
    EXPECT_EQ(QDir(path(QStringLiteral("okuyucu"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("sinif.dat")});
}

// A file whose folder takes no new file beside it (here because the new file's name would be
// longer than a name may be, which holds for root too) is written where it stands; a write that
// fails half-way there puts the old bytes back.
TEST_F(CheckFileTest, WhereNoNewFileCanBeMadeTheFileIsWrittenInPlace) {
    const auto& layout = checking::dersBasariCheckLayout();
    // The name has 252 characters, within the 255 bytes that common Linux file systems allow. A
    // dot in front and ".kontrol.AbCdEf.tmp" behind bring it to 272, which is too long.
    const QString file = path(QString(248, u'u') + QStringLiteral(".dat"));
    const QByteArray old = QByteArray(129, 'O') + "\r\n";
    writeAll(file, old);
    // Confirms the premise: if this name could be created, the test would go through the ordinary
    // replacement and prove nothing about writing in place.
    ASSERT_FALSE(QFile(path(QStringLiteral(".") + QFileInfo(file).fileName() + QStringLiteral(".kontrol.AbCdEf.tmp")))
                     .open(QIODevice::WriteOnly));

    // Starts as true so that the expectation below fails if the helper returns before it has
    // called the lambda.
    bool written = true;
    // The old 131 bytes fit under the limit of 200, so they can be put back while it still holds;
    // the 6550 new ones cannot be written.
    withFileSizeLimit(200, [&] { written = checking::writeCheckFile(file, namedSheets(50), layout); });
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file), old);

    // Going from 6550 bytes down to 131 shows that the file is cut to its new length and keeps no
    // remains of the longer one.
    for (int count : {50, 1, 0}) {  // longer, then shorter than what the file held
        ASSERT_TRUE(checking::writeCheckFile(file, namedSheets(count), layout)) << count;
        EXPECT_EQ(readAll(file), checking::checkFileBytes(namedSheets(count), layout)) << count;
    }
}

TEST_F(CheckFileTest, AFolderWithoutWritePermissionHasItsWritableFileWrittenInPlace) {
    if (runsAsRoot())
        GTEST_SKIP() << "permissions do not stop root";
    const auto& layout = checking::zovaCheckLayout();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("kilitli")));
    const QString file = path(QStringLiteral("kilitli/okunan.dat"));
    writeAll(file, QByteArray(272, 'O') + "\r\n");
    const QString dir = path(QStringLiteral("kilitli"));
    // Without write permission on the folder no file can be made or renamed in it, but the file
    // inside can still be opened and written.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const bool written = checking::writeCheckFile(file, namedSheets(3), layout);
    // Permissions come back before any expectation, so the folder can be cleared away whatever the
    // outcome.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(written);
    EXPECT_EQ(readAll(file), checking::checkFileBytes(namedSheets(3), layout));
}

TEST_F(CheckFileTest, AReadOnlyFileIsNeverReplaced) {
    if (runsAsRoot())
        GTEST_SKIP() << "permissions do not stop root";
    const auto& layout = checking::zovaCheckLayout();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("okuyucu")));
    const QString dir = path(QStringLiteral("okuyucu"));
    const QString file = path(QStringLiteral("okuyucu/okunan.dat"));
    const QByteArray old = QByteArray(272, 'O') + "\r\n";
    writeAll(file, old);
    QFile::setPermissions(file, QFile::ReadOwner);
    // With a writable folder, a rename could replace the file even though the file itself is
    // read-only, so the file's own permission has to be respected there. With a locked folder, the
    // attempt to write in place must be refused too.
    for (const bool folderWritable : {true, false}) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | (folderWritable ? QFile::WriteOwner : QFile::Permissions{}));
        EXPECT_FALSE(checking::writeCheckFile(file, namedSheets(3), layout)) << folderWritable;
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readAll(file), old) << folderWritable;
        // A refused write-back must not leave its new file behind either.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("okunan.dat")})
            << folderWritable;
    }
}

// The names of the files made in `folder` while `f` runs, in the order they were made.
template <class F>
QStringList filesMadeIn(const QString& folder, F f) {
    // Non-blocking, so that the reading loop ends when no events are left instead of waiting for
    // more.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is set before `f` runs, and the kernel queues the events meanwhile. IN_CREATE
    // reports files being made, not renames, so the new file taking the reader file's name adds no
    // second entry.
    if (fd < 0 || ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE) < 0) {
        ADD_FAILURE() << "inotify";
        return {};
    }
    f();
    QStringList made;
    // Aligned for the event structure, since the bytes are read through a pointer to it.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The length covers the name with its padding of NULs and is 0 when an event carries
            // no name; it is also what the step to the next event has to add.
            if (event->len > 0)
                made << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(fd);
    return made;
}

// A write-back killed before its rename leaves its new file behind; the next load and the next
// write-back remove it, and no other file beside the reader file, however like it its name is: a
// school's own copies ("ZOZ.dat.backup", "ZOZ.dat.eskisi") and the names earlier write-backs gave
// their new files stay.
TEST_F(CheckFileTest, OnlyTheLeftoverOfAKilledWriteBackIsRemoved) {
    const auto& layout = checking::dersBasariCheckLayout();
    const QString file = path(QStringLiteral("ZOZ.dat"));
    writeAll(file, QByteArray(129, 'O') + "\r\n");
    // The name a write-back gives its new file, seen as the file is made.
    const QStringList made =
        filesMadeIn(folder(), [&] { ASSERT_TRUE(checking::writeCheckFile(file, namedSheets(1), layout)); });
    ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
    // The name really used goes into the table below, so a change of the naming that the removal
    // does not follow makes the test fail.
    const QString ownName = made[0];
    EXPECT_TRUE(ownName.startsWith(QStringLiteral(".ZOZ.dat.")) && ownName.endsWith(QStringLiteral(".tmp")))
        << ownName.toStdString();

    // The removable form is a dot, the reader file's exact name, ".kontrol.", six letters and
    // ".tmp". Most of the names to be kept miss it in one point: five or seven letters, a digit
    // among them, another case, a character after the end or another reader file's name.
    const struct {
        QString name;
        bool removed;
    } names[] = {
        {ownName, true},
        {QStringLiteral(".ZOZ.dat.kontrol.QwErTy.tmp"), true},
        {QStringLiteral("ZOZ.dat.backup"), false},
        {QStringLiteral("ZOZ.dat.eskisi"), false},
        {QStringLiteral("ZOZ.dat.AbCdEf"), false},
        {QStringLiteral("ZOZ.dat.yedek1"), false},
        {QStringLiteral("ZOZ.dat.kontrol.QwErTy.tmp"), false},
        {QStringLiteral(".ZOZ.dat.QwErTy.tmp"), false},
        {QStringLiteral(".ZOZ.dat.kontrol.QwErT.tmp"), false},
        {QStringLiteral(".ZOZ.dat.kontrol.QwErTyU.tmp"), false},
        {QStringLiteral(".ZOZ.dat.kontrol.QwE1Ty.tmp"), false},
        {QStringLiteral(".ZOZ.dat.kontrol.QwErTy.TMP"), false},
        {QStringLiteral(".ZOZ.dat.kontrol.QwErTy.tmp~"), false},
        {QStringLiteral(".zoz.dat.kontrol.QwErTy.tmp"), false},
        {QStringLiteral(".OKU.dat.kontrol.QwErTy.tmp"), false},
        {QStringLiteral("..ZOZ.dat.kontrol.QwErTy.tmp"), false},
    };
    // The files are made anew in each round because the first one removes some of them; what the
    // load must clear away, the write-back must clear away as well.
    for (const bool atLoad : {true, false}) {
        for (const auto& n : names)
            writeAll(path(n.name), "kept");
        // Only files: a folder or a link of the same shape stays.
        ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral(".ZOZ.dat.kontrol.Klasor.tmp")));
        // The six letters make the link's name fit the form, so only its being a link keeps it. It
        // survives the first round, so the second call finds it already there and its result is
        // not checked.
        QFile::link(QStringLiteral("ZOZ.dat.backup"), path(QStringLiteral(".ZOZ.dat.kontrol.Baglnt.tmp")));

        if (atLoad)
            checking::removeWriteBackLeftovers(file);
        else
            ASSERT_TRUE(checking::writeCheckFile(file, namedSheets(2), layout));
        for (const auto& n : names)
            EXPECT_EQ(QFile::exists(path(n.name)), !n.removed) << n.name.toStdString() << " at load " << atLoad;
        // The link points to this file, so its bytes also show that nothing was done through the
        // link.
        EXPECT_EQ(readAll(path(QStringLiteral("ZOZ.dat.backup"))), QByteArray("kept"));
        EXPECT_TRUE(QFileInfo(path(QStringLiteral(".ZOZ.dat.kontrol.Klasor.tmp"))).isDir());
        EXPECT_TRUE(QFileInfo(path(QStringLiteral(".ZOZ.dat.kontrol.Baglnt.tmp"))).isSymLink());
    }
    // The last round was the write-back, so the reader file holds its two sheets.
    EXPECT_EQ(readAll(file), checking::checkFileBytes(namedSheets(2), layout));
}

}  // namespace
