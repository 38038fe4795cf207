// The generate-reader-file tool as someone trying the program meets it: its help, and a layout file
// put into the installation folder, where the column-layout window of the evaluation reads it.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/AnswerKeyBoxes.h"
#include "core/CodePage.h"
#include "core/ZovaCheckLine.h"
#include "evaluation/ReaderLayout.h"
#include "evaluation/ReaderTransfer.h"
#include "evaluation/transferY.h"
#include "support/InstallFolder.h"
#include "tools/SyntheticReader.h"

namespace {

// Runs the generate-reader-file tool as a separate process and checks its exit code, its output
// and the files it leaves. Each run works in a temporary folder, while --install points at the
// test's installation folder, so a file in the wrong place shows up. What the tool writes is
// compared with the same generator called directly, and with what the program's own readers make
// of it: the column-layout window, the check screen's line cutter and the sheet reader. One test
// leaves the process out and feeds generated lines straight to those readers.
struct ToolRun {
    // Stays -1 when the tool is absent, does not start, crashes or runs out of time, so no
    // expected exit code matches by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool in a folder of its own, so that nothing lands in the installation folder unless
// the tool is told to put it there.
ToolRun runTool(const QStringList& args, const QString& workingFolder) {
    ToolRun r;
    const QString tool = QStringLiteral(TEST_TOOLS_DIR "/generate-reader-file");
    if (!QFileInfo(tool).isExecutable()) {
        // ASSERT macros need a void function, so the failure is recorded here and the caller gets
        // the unfilled result.
        ADD_FAILURE() << "tool not built: " << tool.toStdString();
        return r;
    }
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(tool, args);
    // False after 60 seconds and also when the process could not be started; both leave the output
    // empty.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class GenerateReaderFile : public testing_support::InstallFolderTest {
protected:
    QString elsewhere() const { return other_.path(); }
    QStringList filesElsewhere() const { return QDir(other_.path()).entryList(QDir::Files); }
    // GoogleTest builds a new fixture for each test, so this folder starts empty, but the runs
    // within one test share it.
    QTemporaryDir other_;
};

TEST_F(GenerateReaderFile, HelpSaysForEachModeWhatItWritesItsColumnsAndWhereTheLayoutGoes) {
    const ToolRun r = runTool({QStringLiteral("--help")}, elsewhere());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* words : {"Degzova.ini", "Degzova2.ini", "okuma.dat", "ZOZ.dat", "installation folder",
                              "--install DIR", "--part 1|2", "--groups G", "--keys FILE", "okuma-anahtar.txt",
                              "&Cevap Anahtarları", "Kitapçık Türü", "&Kontrol"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(words))) << words;
    for (core::Mode mode : {core::Mode::Zova, core::Mode::Zova2, core::Mode::DersBasari}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_TRUE(r.out.contains(tools::syntheticReaderColumns(mode)));
        EXPECT_TRUE(r.out.contains(QStringLiteral("lines of %1 characters").arg(tools::syntheticLineLength(mode))));
        // What the help says of a line is what the generator writes.
        const QByteArray bytes = tools::generateSyntheticReader({mode, 3, 1}).bytes;
        // The text after the last line feed is an empty piece, which the check below skips.
        for (const QByteArray& line : bytes.split('\n')) {
            if (!line.isEmpty()) {
                EXPECT_EQ(line.size(), tools::syntheticLineLength(mode) + 1);  // with its CR
            }
        }
    }
    // Asking for help must not write a reader file or a layout as a side effect.
    EXPECT_TRUE(filesElsewhere().isEmpty());
}

// With --install the layout lies where the program reads it, so its column-layout window opens
// filled in.
TEST_F(GenerateReaderFile, InstallPutsTheLayoutWhereTheColumnLayoutWindowOpensFilledIn) {
    const struct {
        const char* name;
        core::Mode mode;
    } cases[] = {{"zova", core::Mode::Zova}, {"zova2", core::Mode::Zova2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = runTool({QStringLiteral("--mode"), QString::fromLatin1(c.name), QStringLiteral("--sheets"),
                               QStringLiteral("5"), QStringLiteral("--install"), folder()},
                              elsewhere());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(filesElsewhere().isEmpty());
        ASSERT_TRUE(QFileInfo::exists(path(evaluation::layoutFileName(c.mode))));
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("okuma.dat"))));

        // Generated with 0 sheets because only the layout is wanted; it must equal that of the
        // tool's 5 sheets, so columns may not depend on the number of sheets.
        const evaluation::ReaderColumnLayout expected = tools::generateSyntheticReader({c.mode, 0, 1}).layout;
        transferY window(c.mode, path(QStringLiteral("okuma.dat")),
                                     dao::Database::open(path(QStringLiteral("sinav.mdb"))));
        window.show();
        // Boxes come in pairs, the start of field f at 2 * f and its end at 2 * f + 1.
        for (int box = 0; box < evaluation::kColumnBoxCount; ++box) {
            // The window fills the name's end box itself from the name's start and expected length.
            if (box == 2 * evaluation::NameField + 1)
                continue;
            auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(box));
            // Stops the test here, since the next line would dereference a null pointer.
            ASSERT_NE(edit, nullptr) << box;
            EXPECT_EQ(edit->text().trimmed(), QString::number(expected.column(box))) << box;
        }
        EXPECT_EQ(expected.column(2 * evaluation::NameField), 1);
        window.close();
    }
}

// The first mode's file is in the columns of its check screen: what the check loads of a line, and
// what it writes back, the evaluation reads through the file's own layout as the same sheet.
TEST_F(GenerateReaderFile, FirstModeLinesAreInTheCheckScreensColumnsAndTheirLayoutReadsThemAlike) {
    const tools::SyntheticReader reader = tools::generateSyntheticReader({core::Mode::Zova, 40, 5});
    // The layout goes through the file and back, so the sheets below are cut by the columns as
    // stored and not by those in memory.
    ASSERT_TRUE(evaluation::writeLayoutFile(path(QStringLiteral("Degzova.ini")), reader.layout));
    const evaluation::ReaderColumnLayout layout = evaluation::readLayoutFile(path(QStringLiteral("Degzova.ini")));
    int lines = 0;
    for (QByteArray bytes : reader.bytes.split('\n')) {
        if (bytes.isEmpty()) continue;
        bytes.chop(1);  // its CR
        ++lines;
        const QString line = core::decodeCp1254(bytes);
        // The line runs on past the part the check screen knows, so cutting it must cope with a
        // longer line.
        ASSERT_GT(line.size(), core::kZovaCheckLineLength);
        const core::ZovaCheckLineFields check = core::cutZovaCheckLine(line);
        // Two passes: the line as generated, then the line the check screen would write back from
        // the fields it cut.
        for (const QString& written : {line, core::formatZovaCheckLine(check)}) {
            const evaluation::ReadSheet sheet =
                evaluation::readSheetOfLine(Module1::ConvertOem857ToAnsi(written), layout, core::Mode::Zova);
            // The sheet is read from a line already converted from code page 857, while check was
            // cut from the unconverted one, so the name needs the same conversion before the two
            // can be equal.
            EXPECT_EQ(sheet.E_Adi, Module1::ConvertOem857ToAnsi(check.E_Adi));
            EXPECT_EQ(sheet.E_GrNO, check.E_GrNO);
            EXPECT_EQ(sheet.E_CevSos, check.E_CevSos);
            EXPECT_EQ(sheet.E_CevFen, check.E_CevFen);
            EXPECT_EQ(sheet.E_Kit, check.E_Kit);
        }
        EXPECT_TRUE(QStringLiteral("ABCDE").contains(check.E_Kit)) << check.E_Kit.toStdString();
        // 10000000000 is the smallest number of 11 digits; a text that is not a number converts to
        // 0 and fails as well.
        EXPECT_EQ(check.E_GrNO.toLongLong() >= 10000000000LL, true) << check.E_GrNO.toStdString();
    }
    // Without this count the test would also pass if the generator had produced no lines at all.
    EXPECT_EQ(lines, 40);
}

// Beside the reader file lie the keys its answers were drawn against, one line per booklet and key
// box under a heading naming both, each line as long as its box.
TEST_F(GenerateReaderFile, KeysLieBesideTheReaderFileOneLinePerBookletAndKeyBox) {
    const struct {
        const char* name;
        core::Mode mode;
        const char* reader;
    } cases[] = {{"zova", core::Mode::Zova, "okuma"}, {"zova2", core::Mode::Zova2, "okuma"},
                 {"dersbasari", core::Mode::DersBasari, "ZOZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed given here must be the one passed to syntheticKeys below, as the expected keys
        // are drawn again from it.
        const ToolRun r = runTool({QStringLiteral("--mode"), QString::fromLatin1(c.name), QStringLiteral("--sheets"),
                                   QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("4"),
                                   QStringLiteral("--install"), folder()},
                                  elsewhere());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString keysFile = path(QString::fromLatin1(c.reader) + QStringLiteral("-anahtar.txt"));
        EXPECT_TRUE(r.out.contains(keysFile)) << r.out.toStdString();
        QFile f(keysFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const tools::SyntheticKeys keys = tools::syntheticKeys(c.mode, 4);
        const std::vector<core::AnswerKeyBox>& boxes = core::answerKeyBoxes(c.mode);
        QStringList expected;
        for (int b = 0; b < 5; ++b)
            for (const core::AnswerKeyBox& box : boxes) {
                // The last question is first + width - 1: a box of 25 questions starting at 26 is
                // headed "26-50".
                expected << QStringLiteral("Kitapçık %1, %2, sorular %3-%4:")
                                .arg(QChar(u'A' + b))
                                .arg(box.caption)
                                .arg(box.firstQuestion)
                                .arg(box.firstQuestion + box.width - 1);
                // A booklet's key is held as two strings, and the box says which of them it shows
                // a part of.
                const QString& key = (box.keyString == 0 ? keys.first : keys.second)[static_cast<std::size_t>(b)];
                // The cut goes by the position within the string, which is kept apart from the
                // question number printed in the heading.
                expected << key.mid(box.firstPosition, box.width);
                // mid() returns fewer characters when the string ends early, so this catches a box
                // reaching past its key.
                EXPECT_EQ(expected.back().size(), box.width);
            }
        QStringList got;
        // Keeps each heading and the one line after it. Once that key line is the last one taken,
        // other text is passed over until the next heading.
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Kitapçık ")) || (!got.isEmpty() && got.back().startsWith(QStringLiteral("Kitapçık "))))
                got << l;
        EXPECT_EQ(got, expected);
        // The boxes' lines together are the whole keys.
        QString whole;
        // Headings stand at the even places and key lines at the odd ones, hence the start at 1
        // and the step of 2.
        for (qsizetype i = 1; i < expected.size(); i += 2) whole += expected[i];
        QString drawn;
        // Booklet by booklet, first string before second: the two texts agree only if the boxes
        // cover both strings in this order, without gap or overlap.
        for (int b = 0; b < 5; ++b) drawn += keys.first[static_cast<std::size_t>(b)] + keys.second[static_cast<std::size_t>(b)];
        EXPECT_EQ(whole, drawn);
        EXPECT_TRUE(lines.first().contains(QString::fromLatin1(c.reader)));
    }
    EXPECT_TRUE(filesElsewhere().isEmpty());
}

TEST_F(GenerateReaderFile, AKeysFileInThePlaceOfAnotherFileIsRefused) {
    // The second case spells one path in two ways, so comparing the names as typed would not find
    // the clash. The third names the layout file of the mode used when --mode is absent.
    for (const QStringList& args : {QStringList{QStringLiteral("--keys"), QStringLiteral("okuma.dat")},
                                    QStringList{QStringLiteral("--out"), QStringLiteral("a.dat"), QStringLiteral("--keys"),
                                                QStringLiteral("./a.dat")},
                                    QStringList{QStringLiteral("--keys"), QStringLiteral("Degzova2.ini")}}) {
        const ToolRun r = runTool(args, elsewhere());
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage:")));
    }
    // The refusal has to come before the first write, or a reader file or layout would be left
    // here.
    EXPECT_TRUE(filesElsewhere().isEmpty());
}

TEST_F(GenerateReaderFile, CourseFileGoesIntoTheInstallationFolderUnderTheNameItsRunProposes) {
    const ToolRun r = runTool({QStringLiteral("--mode"), QStringLiteral("dersbasari"), QStringLiteral("--sheets"),
                           QStringLiteral("4"), QStringLiteral("--install"), folder()},
                          elsewhere());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(path(QStringLiteral("ZOZ.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Four line feeds for four sheets, so the last line is ended like the others.
    EXPECT_EQ(f.readAll().count('\n'), 4);
    EXPECT_TRUE(filesElsewhere().isEmpty());
}

TEST_F(GenerateReaderFile, AnInstallationFolderThatIsNotThereOrClashesWithLayoutIsRefused) {
    const QString missing = QDir(folder()).filePath(QStringLiteral("yok"));
    ToolRun r = runTool({QStringLiteral("--mode"), QStringLiteral("zova2"), QStringLiteral("--install"), missing},
                    elsewhere());
    // A folder that is not there gives exit code 1, unlike the 2 and usage text that options which
    // do not go together give below.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(missing));
    // The tool must not create the folder it was pointed at.
    EXPECT_FALSE(QFileInfo::exists(missing));

    r = runTool({QStringLiteral("--install"), folder(), QStringLiteral("--layout"), QStringLiteral("x.ini")},
                elsewhere());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage:")));
    EXPECT_TRUE(filesElsewhere().isEmpty());
    // The folder itself is valid in this run, so it is the refusal alone that keeps the layout out
    // of it.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Degzova2.ini"))));
}

}  // namespace
