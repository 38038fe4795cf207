// The reader file of the check screens: its lines cut into sheets and written back in the same
// columns, the read-sheet table replaced in one piece, and the write-back that leaves the old file
// whole when it cannot be done.
#include "checking/ReadSheetFile.h"
#include "core/CodePage.h"
#include "db/Files.h"
#include "support/InstallFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

namespace {

using checking::Sheet;

QByteArray bytesOf(const QString& text) { return core::encodeCp1254(text); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One line through the import and the write-back.
QString roundTrip(const QString& line, const checking::SheetLayout& layout) {
    const std::vector<Sheet> sheets = checking::checkSheetsOf(bytesOf(line + QStringLiteral("\r\n")), layout);
    if (sheets.size() != 1)
        return QStringLiteral("<%1 sheets>").arg(sheets.size());
    const QByteArray out = checking::checkFileBytes(sheets, layout);
    return core::decodeCp1254(out);
}

struct LineCase {
    const char* what;
    QString line;
    Sheet sheet;        // as loaded
    QString writtenBack;  // without its CR LF
};

QString answers(QChar c, int n) { return QString(n, c); }

// ---- The first mode's 272 columns ---------------------------------------------------------------

std::vector<LineCase> zovaCases() {
    const QString name = QStringLiteral("AHMET YILMAZ        ");
    const QString id = QStringLiteral("12345678901");
    const QString sos = answers(u'A', 60) + answers(u'B', 60);
    const QString fen = answers(u'C', 120);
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
        {"columns past 272 are dropped", full + QStringLiteral("DXYZ"), {name, id, sos, fen, QStringLiteral("D")},
         full + QStringLiteral("D")},
        {"a line of blanks is a sheet of blanks", blanks(272), {blanks(20), blanks(11), blanks(120), blanks(120), blanks(1)},
         blanks(271) + QStringLiteral("A")},
        {"a cut through the answers", name + id + QStringLiteral("ABC"), {name, id, QStringLiteral("ABC"), {}, QStringLiteral("A")},
         name + id + QStringLiteral("ABC") + blanks(117) + blanks(120) + QStringLiteral("A")},
    };
}

TEST(ZovaCheckLine, LoadsAndWritesBackItsColumns) {
    const auto& layout = checking::zovaCheckLayout();
    for (const LineCase& c : zovaCases()) {
        const auto sheets = checking::checkSheetsOf(bytesOf(c.line), layout);
        ASSERT_EQ(sheets.size(), 1u) << c.what;
        EXPECT_EQ(sheets[0], c.sheet) << c.what;
        EXPECT_EQ(roundTrip(c.line, layout), c.writtenBack + QStringLiteral("\r\n")) << c.what;
        EXPECT_EQ(c.writtenBack.size(), 272) << c.what;
    }
}

// ---- Course achievement's 129 columns -----------------------------------------------------------

std::vector<LineCase> dersBasariCases() {
    const QString name = QStringLiteral("AYSE KAYA           ");
    const QString head = name + QStringLiteral("012") + QStringLiteral("00042");
    const QString test = answers(u'E', 100);
    return {
        {"129 columns with booklet B", head + QStringLiteral("B") + test,
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("B"), test}, head + QStringLiteral("B") + test},
        {"a blank booklet loads as A", head + QStringLiteral(" ") + test,
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("A"), test}, head + QStringLiteral("A") + test},
        {"28 columns: no booklet, no answers", head,
         {name, QStringLiteral("012"), QStringLiteral("00042"), {}, {}}, head + blanks(101)},
        {"columns past 129 are dropped", head + QStringLiteral("C") + test + QStringLiteral("ABCDEFGHIJ"),
         {name, QStringLiteral("012"), QStringLiteral("00042"), QStringLiteral("C"), test}, head + QStringLiteral("C") + test},
        {"a line of blanks is a sheet", blanks(129), {blanks(20), blanks(3), blanks(5), QStringLiteral("A"), blanks(100)},
         blanks(28) + QStringLiteral("A") + blanks(100)},
    };
}

TEST(DersBasariReaderLine, LoadsAndWritesBackItsColumns) {
    const auto& layout = checking::dersBasariCheckLayout();
    for (const LineCase& c : dersBasariCases()) {
        const auto sheets = checking::checkSheetsOf(bytesOf(c.line), layout);
        ASSERT_EQ(sheets.size(), 1u) << c.what;
        EXPECT_EQ(sheets[0], c.sheet) << c.what;
        EXPECT_EQ(roundTrip(c.line, layout), c.writtenBack + QStringLiteral("\r\n")) << c.what;
        EXPECT_EQ(c.writtenBack.size(), 129) << c.what;
    }
}

// Every byte value but CR and LF comes back as it was read, in both layouts: the reader's DOS
// letters (Ğ is 0xA6 in its code page) are not converted, and neither are NULs or 1254's gaps.
TEST(CheckLines, EveryByteButTheLineEndsComesBackUnchanged) {
    for (const checking::SheetLayout* layout : {&checking::zovaCheckLayout(), &checking::dersBasariCheckLayout()}) {
        const int length = layout->mode == core::Mode::Zova ? 272 : 129;
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += static_cast<char>(b);
        QByteArray file;
        for (int start = 0; start < all.size(); start += 20) {
            QByteArray line = all.mid(start, 20);  // each byte lands in the name field
            line += QByteArray(length - line.size() - 1, 'A') + 'B';
            file += line + "\r\n";
        }
        const auto sheets = checking::checkSheetsOf(file, *layout);
        EXPECT_EQ(checking::checkFileBytes(sheets, *layout), file) << layout->table.toStdString();
    }
}

// ---- Line ends -------------------------------------------------------------------------------------

TEST(CheckLines, EveryKindOfLineEndEndsASheet) {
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
        const auto sheets = checking::checkSheetsOf(c.bytes, checking::zovaCheckLayout());
        ASSERT_EQ(sheets.size(), 3u) << c.what;
        EXPECT_EQ(sheets[0][0], QStringLiteral("ONE")) << c.what;
        EXPECT_EQ(sheets[2][0], QStringLiteral("THREE")) << c.what;
    }
    EXPECT_TRUE(checking::checkSheetsOf(QByteArray("\r\n\n\r"), checking::zovaCheckLayout()).empty());
}

// ---- The table and the file -------------------------------------------------------------------------

class CheckFileTest : public testing_support::InstallFolderTest {
protected:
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
    checking::replaceReadSheets(sinav, layout, {{QStringLiteral("OLD"), QStringLiteral("1"), {}, {}, QStringLiteral("A")}});

    const std::vector<Sheet> fresh{{QStringLiteral("NEW ONE"), {}, {}, {}, QStringLiteral("B")},
                                   {QStringLiteral("NEW TWO"), {}, {}, {}, QStringLiteral("C")}};
    checking::replaceReadSheets(sinav, layout, fresh);
    auto stored = checking::storedSheets(sinav, layout);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][0], QStringLiteral("NEW ONE"));
    EXPECT_EQ(stored[1][4], QStringLiteral("C"));

    // A sheet the table cannot take (a name longer than its field) leaves the earlier sheets.
    const std::vector<Sheet> bad{{QStringLiteral("FINE"), {}, {}, {}, {}}, {QString(21, u'X'), {}, {}, {}, {}}};
    EXPECT_THROW(checking::replaceReadSheets(sinav, layout, bad), dao::Error);
    stored = checking::storedSheets(sinav, layout);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][0], QStringLiteral("NEW ONE"));
}

TEST_F(CheckFileTest, AFileThatCannotBeReadGivesNothing) {
    EXPECT_FALSE(checking::readCheckFile(path(QStringLiteral("missing.dat")), checking::zovaCheckLayout()));
    EXPECT_FALSE(checking::readCheckFile(folder(), checking::zovaCheckLayout()));  // a folder
}

TEST_F(CheckFileTest, TheWriteBackReplacesTheFileOrLeavesItWhole) {
    const auto& layout = checking::dersBasariCheckLayout();
    const QString file = path(QStringLiteral("ZOZ.dat"));
    const QByteArray old = QByteArray(129, 'O') + "\r\n";
    writeAll(file, old);
    std::vector<Sheet> sheets;
    for (int i = 0; i < 50; ++i)
        sheets.push_back({QStringLiteral("SHEET %1").arg(i), {}, {}, QStringLiteral("A"), {}});

    // The process may write no file larger than a line: the new file cannot be written whole.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = checking::writeCheckFile(file, sheets, layout);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral("ZOZ")), QStringList{QStringLiteral("ZOZ.dat")});

    ASSERT_TRUE(checking::writeCheckFile(file, sheets, layout));
    EXPECT_EQ(readAll(file), checking::checkFileBytes(sheets, layout));
    EXPECT_EQ(readAll(file).size(), 50 * 131);
}

// The process may write no file larger than `limit` bytes while `f` runs, as on a full disk.
template <class F>
void withFileSizeLimit(rlim_t limit, F f) {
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

std::vector<Sheet> namedSheets(int count) {
    std::vector<Sheet> sheets;
    for (int i = 0; i < count; ++i)
        sheets.push_back({QStringLiteral("SHEET %1").arg(i), {}, {}, QStringLiteral("A"), {}});
    return sheets;
}

bool runsAsRoot() { return ::geteuid() == 0; }

TEST_F(CheckFileTest, AReaderFileReachedThroughALinkIsCorrectedWhereItLies) {
    const auto& layout = checking::dersBasariCheckLayout();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("okuyucu")));
    const QString real = path(QStringLiteral("okuyucu/sinif.dat"));
    writeAll(real, QByteArray(129, 'O') + "\r\n");
    const QString link = path(QStringLiteral("ZOZ.dat"));
    ASSERT_TRUE(QFile::link(QStringLiteral("okuyucu/sinif.dat"), link));

    const auto sheets = namedSheets(2);
    ASSERT_TRUE(checking::writeCheckFile(link, sheets, layout));
    EXPECT_EQ(readAll(real), checking::checkFileBytes(sheets, layout));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::System).filter(QStringLiteral("ZOZ")),
              QStringList{QStringLiteral("ZOZ.dat")});
    EXPECT_EQ(QDir(path(QStringLiteral("okuyucu"))).entryList(QDir::Files), QStringList{QStringLiteral("sinif.dat")});
}

// A file whose folder takes no new file beside it (here because the new file's name would be
// longer than a name may be, which holds for root too) is written where it stands; a write that
// fails half-way there puts the old bytes back.
TEST_F(CheckFileTest, WhereNoNewFileCanBeMadeTheFileIsWrittenInPlace) {
    const auto& layout = checking::dersBasariCheckLayout();
    const QString file = path(QString(248, u'u') + QStringLiteral(".dat"));
    const QByteArray old = QByteArray(129, 'O') + "\r\n";
    writeAll(file, old);
    ASSERT_FALSE(QFile(file + QStringLiteral(".AbCdEf")).open(QIODevice::WriteOnly));

    bool written = true;
    withFileSizeLimit(200, [&] { written = checking::writeCheckFile(file, namedSheets(50), layout); });
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file), old);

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
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const bool written = checking::writeCheckFile(file, namedSheets(3), layout);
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
    for (const bool folderWritable : {true, false}) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | (folderWritable ? QFile::WriteOwner : QFile::Permissions{}));
        EXPECT_FALSE(checking::writeCheckFile(file, namedSheets(3), layout)) << folderWritable;
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readAll(file), old) << folderWritable;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("okunan.dat")}) << folderWritable;
    }
}

// A write-back killed before its rename leaves its new file behind; the next one removes it, and
// nothing else beside the reader file.
TEST_F(CheckFileTest, TheNextWriteBackRemovesTheLeftoversOfAKilledOne) {
    const auto& layout = checking::dersBasariCheckLayout();
    const QString file = path(QStringLiteral("ZOZ.dat"));
    writeAll(file, QByteArray(129, 'O') + "\r\n");
    // Named exactly as a write-back names its new file.
    QTemporaryFile killed(file + QStringLiteral(".XXXXXX"));
    ASSERT_TRUE(killed.open());
    killed.write(QByteArray(129, 'N') + "\r\n");
    killed.close();
    killed.setAutoRemove(false);
    const QString leftover = QFileInfo(killed.fileName()).fileName();

    const QStringList kept{QStringLiteral("ZOZ.dat.yedek1"), QStringLiteral("ZOZ.dat.AbCdE"),
                           QStringLiteral("ZOZ.dat.AbCdEfG"), QStringLiteral("ZOZ.dat.Ab.dEf"),
                           QStringLiteral("ZOZ.datxAbCdEf"), QStringLiteral("OKU.dat.AbCdEf"),
                           QStringLiteral("xZOZ.dat.AbCdEf")};
    for (const QString& name : kept)
        writeAll(path(name), "kept");
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("ZOZ.dat.Klasor")));
    ASSERT_TRUE(QFile::link(QStringLiteral("OKU.dat.AbCdEf"), path(QStringLiteral("ZOZ.dat.Baglnt"))));

    ASSERT_TRUE(checking::writeCheckFile(file, namedSheets(1), layout));
    EXPECT_FALSE(QFile::exists(path(leftover))) << leftover.toStdString();
    for (const QString& name : kept)
        EXPECT_EQ(readAll(path(name)), QByteArray("kept")) << name.toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("ZOZ.dat.Klasor"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("ZOZ.dat.Baglnt"))).isSymLink());
    EXPECT_EQ(readAll(file), checking::checkFileBytes(namedSheets(1), layout));
}

}  // namespace
