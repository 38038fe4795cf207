// The generate-reader-file tool as someone trying the program meets it: its help, and a layout file
// put into the installation folder, where the column-layout window of the evaluation reads it.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "evaluation/ReaderLayout.h"
#include "evaluation/transferY.h"
#include "support/InstallFolder.h"
#include "tools/SyntheticReader.h"

namespace {

struct ToolRun {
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
        ADD_FAILURE() << "tool not built: " << tool.toStdString();
        return r;
    }
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(tool, args);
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
    QTemporaryDir other_;
};

TEST_F(GenerateReaderFile, HelpSaysForEachModeWhatItWritesItsColumnsAndWhereTheLayoutGoes) {
    const ToolRun r = runTool({QStringLiteral("--help")}, elsewhere());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* words : {"Degzova.ini", "Degzova2.ini", "okuma.dat", "ZOZ.dat", "installation folder",
                              "--install DIR", "--part 1|2", "--groups G"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(words))) << words;
    for (core::Mode mode : {core::Mode::Zova, core::Mode::Zova2, core::Mode::DersBasari}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_TRUE(r.out.contains(tools::syntheticReaderColumns(mode)));
        EXPECT_TRUE(r.out.contains(QStringLiteral("lines of %1 characters").arg(tools::syntheticLineLength(mode))));
        // What the help says of a line is what the generator writes.
        const QByteArray bytes = tools::generateSyntheticReader({mode, 3, 1}).bytes;
        for (const QByteArray& line : bytes.split('\n')) {
            if (!line.isEmpty()) {
                EXPECT_EQ(line.size(), tools::syntheticLineLength(mode) + 1);  // with its CR
            }
        }
    }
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

        const evaluation::ReaderColumnLayout expected = tools::generateSyntheticReader({c.mode, 0, 1}).layout;
        transferY window(c.mode, path(QStringLiteral("okuma.dat")),
                                     dao::Database::open(path(QStringLiteral("sinav.mdb"))));
        window.show();
        for (int box = 0; box < evaluation::kColumnBoxCount; ++box) {
            // The window fills the name's end box itself from the name's start and expected length.
            if (box == 2 * evaluation::NameField + 1)
                continue;
            auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(box));
            ASSERT_NE(edit, nullptr) << box;
            EXPECT_EQ(edit->text().trimmed(), QString::number(expected.column(box))) << box;
        }
        EXPECT_EQ(expected.column(2 * evaluation::NameField), 1);
        window.close();
    }
}

TEST_F(GenerateReaderFile, CourseFileGoesIntoTheInstallationFolderUnderTheNameItsRunProposes) {
    const ToolRun r = runTool({QStringLiteral("--mode"), QStringLiteral("dersbasari"), QStringLiteral("--sheets"),
                           QStringLiteral("4"), QStringLiteral("--install"), folder()},
                          elsewhere());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(path(QStringLiteral("ZOZ.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 4);
    EXPECT_TRUE(filesElsewhere().isEmpty());
}

TEST_F(GenerateReaderFile, AnInstallationFolderThatIsNotThereOrClashesWithLayoutIsRefused) {
    const QString missing = QDir(folder()).filePath(QStringLiteral("yok"));
    ToolRun r = runTool({QStringLiteral("--mode"), QStringLiteral("zova2"), QStringLiteral("--install"), missing},
                    elsewhere());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));

    r = runTool({QStringLiteral("--install"), folder(), QStringLiteral("--layout"), QStringLiteral("x.ini")},
                elsewhere());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage:")));
    EXPECT_TRUE(filesElsewhere().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Degzova2.ini"))));
}

}  // namespace
