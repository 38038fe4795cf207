/*
 * Checks how a report definition and its input become a table and then PDF, XLSX or CSV files, and
 * what stays on disk when writing fails. ExportFixture builds a definition, an input and a
 * temporary folder; the success tests export from these and read the result back as cells, text or
 * pages. FailureFixture enlarges the input so that a limit on space can strike in mid-file, and
 * FullDiskFixture repeats this on a small file system that is really full. The failure tests share
 * one pattern: write an old file, make the export fail, then check status, message, old bytes and
 * folder listing. storedZip builds small archives by hand to test the check for whole workbooks.
 */
#include "platform/report/Export.h"
#include "ReportFixtures.h"
#include "platform/report/WholeWorkbook.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <cerrno>
#include <zlib.h>
#include <gtest/gtest.h>

using namespace report;
using namespace report_fixtures;
using testing_support::SmallDisk;

namespace {

// The small list with column headings under a wider group heading, a filled title, a sort caption
// with its label, padded names and single-precision scores.
struct ExportFixture : ::testing::Test {
    // Objects are placed by left, top and width in twips. GENEL at top 1140 and Puan at top 1440
    // both start at 4200, the place of the score column, and so come out as the one heading "GENEL
    // Puan". The caption ends at 1560, where Text25 begins, and the two are joined into one title
    // line.
    ExportFixture() {
        def = smallList();
        auto& header = def.section(SectionKind::PageHeader).objects;
        header.push_back(text("Sıralama Şekli :", 0, 840, 1560));
        header.push_back(text("", 1560, 840, 4680, "Text25"));
        header.push_back(text("GENEL", 4200, 1140, 2400));
        header.push_back(text("Adı Soyadı", 600, 1440, 3480));
        header.push_back(text("Puan", 4200, 1440, 600));
        // 12.345f widened to double is slightly above 12.345, so it tells a value rounded as
        // printed from a raw copy. The blanks after the names must be gone in the export, and
        // Ece's missing score must stay Null and not turn into 0.
        in.table1 = rows({"S", "N"}, {{"Öz; \"Can\"          ", double(12.345f)}, {"Ece   ", QVariant()}, {"Ali", 7}});
        in.setText("Text19", "Özel Deneme Dershanesi");
        in.setText("Text25", "ZOVA Puanı");
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The marker for a file that cannot be opened keeps a missing file apart from an empty one
    // when a comparison fails.
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    Definition def;
    ReportInput in;
    QTemporaryDir dir;
};

// Calls detailTable directly, without writing a file, so a wrong cell here points at the table and
// not at one of the file formats.
TEST_F(ExportFixture, TheTableHoldsTitlesStackedHeadingsPrintedValuesAndTheMeansLine) {
    const ExportTable t = detailTable(def, in);
    // Text23 is not filled: no line for it.
    EXPECT_EQ(t.titles, (QStringList{"Özel Deneme Dershanesi", "Sıralama Şekli : ZOVA Puanı"}));
    // Headings that stand above each other over one column are joined from top to bottom with a
    // blank between them.
    EXPECT_EQ(t.headings, (QStringList{"Sıra", "Adı Soyadı", "GENEL Puan"}));
    // Three records and the line of means.
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0].cells[1], Value::str("Öz; \"Can\""));
    EXPECT_EQ(t.rows[0].cells[2], Value::num(12.35));  // as it prints, not 12.3450002670288
    EXPECT_TRUE(t.rows[1].cells[2].isNull());
    EXPECT_EQ(t.rows[2].cells[0], Value::num(3));
    EXPECT_EQ(t.rows[3].kind, ExportTable::Row::Kind::Means);
    EXPECT_EQ(t.rows[3].cells[1], Value::str("Ortalamalar"));  // the footer's label, under its column
    // The mean is taken from the unrounded scores and skips the Null: (12.345 + 7) / 2 = 9.6725,
    // printed as 9.67. Counting Ece as 0 would give 6.45.
    EXPECT_EQ(t.rows[3].cells[2], Value::num(9.67));
    // An explicit heading wins; a column with no text over it is named after its field.
    def.section(SectionKind::Details).objects[2].heading = "Net";
    // With the page header hidden its texts no longer name the columns, so the first two fall back
    // to their fields, while the third keeps the heading set on the object itself.
    def.section(SectionKind::PageHeader).visible = false;
    EXPECT_EQ(detailTable(def, in).headings, (QStringList{"RecordNumber", "S", "Net"}));
}

TEST_F(ExportFixture, AGroupedReportHasTheGroupFirstAndEachGroupsMeansAfterIt) {
    Definition g = overTable({"S", "G", "N"});
    g.group = "{T.G}";
    show(g, SectionKind::GroupHeader, "Section6", 1560).objects = {
        text("", 0, 0, 9360, "Text19"),        text("Grubu", 0, 1020, 708),
        object(ObjectKind::Special, "GroupValue", 840, 1020, 840), text("Sıra", 0, 1320, 480),
        text("Puan", 4200, 1320, 600)};
    show(g, SectionKind::Details, "Section3", 249).objects = {field("RecordNumber", 0, 0, 480, 0),
                                                              field("{T.N}", 4200, 0, 600, 3)};
    show(g, SectionKind::GroupFooter, "Section7", 240).objects = {field("Average({T.N},{T.G})", 4200, 0, 600, 3)};
    ReportInput gi;
    // The records of group 001 arrive with one of 002 between them. They are still listed
    // together, so c becomes number 2 and b number 3, and the mean of 001 is (1 + 2) / 2 = 1.5.
    gi.table1 = rows({"S", "G", "N"}, {{"a", "001", 1}, {"b", "002", 2}, {"c", "001", 2}});
    gi.setText("Text19", "Kurum");
    const ExportTable t = detailTable(g, gi);
    EXPECT_EQ(t.titles, QStringList{"Kurum"});  // once, though it prints over every group
    EXPECT_EQ(t.headings, (QStringList{"Grubu", "Sıra", "Puan"}));
    ASSERT_EQ(t.rows.size(), 5u);
    // The group value is repeated in the first cell of each line, the means included, so a line
    // still tells its group after sorting or filtering in a spreadsheet.
    const std::vector<std::vector<Value>> expected = {
        {Value::str("001"), Value::num(1), Value::num(1)},
        {Value::str("001"), Value::num(2), Value::num(2)},
        {Value::str("001"), Value::str("Ortalamalar"), Value::num(1.5)},
        {Value::str("002"), Value::num(3), Value::num(2)},
        {Value::str("002"), Value::str("Ortalamalar"), Value::num(2)},
    };
    for (size_t r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t.rows[r].cells, expected[r]);
        EXPECT_EQ(t.rows[r].kind == ExportTable::Row::Kind::Means, r == 2 || r == 4);
    }
}

TEST_F(ExportFixture, XlsxHoldsTitlesHeadingsThenRowsWithNumbersAsNumbers) {
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_EQ(exportReport(def, in, ExportFormat::Xlsx, file("liste.xlsx")), ExportStatus::Written);
    const QMap<QString, QString> c = xlsxCells(file("liste.xlsx"));
    // A leading # marks a cell stored as a number. Row 3 is missing because a blank line parts
    // titles from headings, and A8 because the means line has no record number.
    const QMap<QString, QString> expected{
        {"A1", "Özel Deneme Dershanesi"}, {"A2", "Sıralama Şekli : ZOVA Puanı"},
        {"A4", "Sıra"}, {"B4", "Adı Soyadı"},  {"C4", "GENEL Puan"},
        {"A5", "#1"},   {"B5", "Öz; \"Can\""}, {"C5", "#12.35"},
        {"A6", "#2"},   {"B6", "Ece"},                              // Null: no cell
        {"A7", "#3"},   {"B7", "Ali"},         {"C7", "#7"},
        {"B8", "Ortalamalar"},                 {"C8", "#9.67"},
    };
    // Comparing the whole map also catches a cell too many, such as an empty text written for the
    // Null in C6.
    EXPECT_EQ(c, expected);
    const QByteArray styles = unzipMember(file("liste.xlsx"), "xl/styles.xml");
    EXPECT_TRUE(styles.contains("formatCode=\"0.00\"")) << "two decimals shown for the score column";
    EXPECT_TRUE(unzipMember(file("liste.xlsx"), "xl/workbook.xml").contains("name=\"Deneme\""));
}

TEST_F(ExportFixture, CsvIsWhatATurkishSpreadsheetOpens) {
    ASSERT_EQ(exportReport(def, in, ExportFormat::Csv, file("liste.csv")), ExportStatus::Written);
    // The file starts with the UTF-8 byte order mark. Fields are parted by semicolons because the
    // comma is the decimal sign. A field that holds a semicolon or a quote is quoted, with its
    // inner quotes doubled. Scores keep two decimals, so 7 becomes 7,00, and the Null leaves an
    // empty field after its semicolon, which keeps the number of columns the same.
    EXPECT_EQ(QString::fromUtf8(bytes(file("liste.csv"))),
              QString::fromUtf8("\xEF\xBB\xBFÖzel Deneme Dershanesi\r\n"
                                "Sıralama Şekli : ZOVA Puanı\r\n"
                                "\r\n"
                                "Sıra;Adı Soyadı;GENEL Puan\r\n"
                                "1;\"Öz; \"\"Can\"\"\";12,35\r\n"
                                "2;Ece;\r\n"
                                "3;Ali;7,00\r\n"
                                ";Ortalamalar;9,67\r\n"));
}

TEST_F(ExportFixture, PdfHoldsTheLaidOutPages) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // A page of this list holds 50 lines, so 120 records take 50 + 50 + 20, and the footer with
    // the means follows on the third page.
    in.table1 = numbered(120);
    ASSERT_EQ(exportReport(def, in, ExportFormat::Pdf, file("liste.pdf")), ExportStatus::Written);
    const QStringList pages = pdfPages(file("liste.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains("Ortalamalar"));
}

// Every format meets a disk that fills up at its start, in its middle, or a folder that is not there.
struct FailureFixture : ExportFixture {
    // Enough records to make the output of each format larger than the 3000 bytes allowed in the
    // tests below.
    FailureFixture() { in.table1 = numbered(600); }
    // The limit is set through a free function and outlives the fixture. Resetting it in the
    // destructor also covers a test that an ASSERT has ended early; otherwise later exports in the
    // same process would meet the limit.
    ~FailureFixture() override { setExportSpaceForTests(-1); }
    // Hidden files are listed too, so a temporary file left behind under a dotted name shows up.
    // Folders are left out.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }
};

TEST_F(FailureFixture, AFullDiskKeepsTheOldFileLeavesNothingNewAndSaysWhy) {
    const QString full = qt_error_string(ENOSPC);
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        for (qint64 space : {qint64(0), qint64(3000)}) {
            SCOPED_TRACE(extension(f).toStdString() + " " + std::to_string(space));
            const QString old = file("eski.") + extension(f);
            QFile o(old);
            ASSERT_TRUE(o.open(QIODevice::WriteOnly));
            o.write("old bytes");
            o.close();
            // Set again before the second export below, so that both start with the same allowance
            // whatever the first one used up.
            setExportSpaceForTests(space);
            QString error;
            EXPECT_EQ(exportReport(def, in, f, old, &error), ExportStatus::Failed);
            // The message names the target the caller asked for, not a temporary file, followed by
            // the system's text for the error.
            EXPECT_EQ(error, old + ": " + full);
            EXPECT_EQ(bytes(old), "old bytes");
            setExportSpaceForTests(space);
            EXPECT_EQ(exportReport(def, in, f, file("yeni.") + extension(f), &error), ExportStatus::Failed);
            // Checked after both exports: neither the new target nor a temporary file may be
            // there, just the old file.
            EXPECT_EQ(entries(), QStringList{"eski." + extension(f)});
            // Removed so that the next round's listing holds the one file of its own format.
            QFile::remove(old);
        }
    }
}

// A real full disk: the target's folder on a small file system filled to its last bytes, and for the
// workbook also the temporary folder where the spreadsheet library keeps its own files.
struct FullDiskFixture : FailureFixture {
    // The check belongs in SetUp, because a skip there keeps gtest from running the test body.
    void SetUp() override {
        if (!disk.mounted())
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs the right to mount)";
    }
    // Puts TMPDIR back as it was, with a variable that was not set kept apart from one set to an
    // empty text. This body runs before the member disk is destroyed, so by then the variable no
    // longer points into it.
    ~FullDiskFixture() override {
        if (hadTmpdir)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
    }
    // The size of the export where there is room, so the disk can leave less than it needs.
    qint64 wholeSize(ExportFormat f) {
        // The sample goes to the ordinary temporary folder and not to the small disk. EXPECT is
        // used because gtest's ASSERT macros need a function returning void; if the export failed,
        // the size would be 0, which the caller can catch.
        const QString sample = file("ornek.") + extension(f);
        EXPECT_EQ(exportReport(def, in, f, sample), ExportStatus::Written);
        const qint64 size = QFileInfo(sample).size();
        QFile::remove(sample);
        return size;
    }
    // Call this before the disk is filled, or the old bytes themselves find no room. The file is
    // closed, and so flushed, when o goes out of scope on return.
    QString oldFileOnDisk(ExportFormat f) {
        const QString old = disk.filePath("eski." + extension(f));
        QFile o(old);
        EXPECT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("old bytes");
        return old;
    }

    SmallDisk disk;
    // Both values are read while the fixture is constructed, before a test body can change the
    // variable.
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
};

TEST_F(FullDiskFixture, EveryFormatNamesTheReasonOfTheWriteThatFailedAndKeepsTheOldFile) {
    // In the words the program shows: Qt's Turkish texts, as the program loads them.
    QTranslator turkish;
    // The translation may not be installed. The test then expects the system's own text for the
    // error instead of skipping.
    const bool inTurkish = turkish.load("qtbase_tr", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (inTurkish)
        QCoreApplication::installTranslator(&turkish);
    const QString full = inTurkish ? QString("Aygıtta boş yer kalmadı") : qt_error_string(ENOSPC);
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        const qint64 size = wholeSize(f);
        // Makes half the size at least 4096 bytes, so the second round has room for some real
        // writing before it fails. It also stops the test when the sample could not be written.
        ASSERT_GT(size, 8192);
        // No room at all, and room for part of it: the write that fails comes after short ones.
        for (qint64 left : {qint64(0), size / 2}) {
            SCOPED_TRACE(extension(f).toStdString() + " " + std::to_string(left));
            const QString old = oldFileOnDisk(f);
            // The old file is already on the disk at this point, so the space left is what the
            // export alone can use.
            ASSERT_TRUE(disk.fill(left));
            QString error;
            EXPECT_EQ(exportReport(def, in, f, old, &error), ExportStatus::Failed);
            EXPECT_EQ(error, old + ": " + full) << error.toStdString();
            EXPECT_EQ(bytes(old), "old bytes");
            EXPECT_EQ(disk.entries(), QStringList{"eski." + extension(f)});
            disk.empty();
            QFile::remove(old);
        }
    }
    QCoreApplication::removeTranslator(&turkish);
}

TEST_F(FullDiskFixture, AWorkbookWhoseOwnScratchFilesMeetAFullDiskIsNeverWrittenHalf) {
    // The folder must exist before TMPDIR names it, and it is on the small disk so that the
    // scratch files run out of room there.
    QDir(disk.path()).mkdir("tmp");
    // An environment variable holds bytes, so the path is encoded the way Qt encodes file names.
    qputenv("TMPDIR", QFile::encodeName(disk.filePath("tmp")));
    const qint64 size = wholeSize(ExportFormat::Xlsx);
    // The target has room; the library's scratch files, on the full disk, meet it at every point.
    const QString old = file("eski.xlsx");
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("old bytes");
    o.close();
    // Raises the free space by 4096 bytes a round, which moves the point of failure through the
    // scratch files, and stops at the first export that succeeds. For a workbook of 20000 bytes
    // the limit is 800000, so at most 196 rounds.
    for (qint64 left = 0; left <= 40 * size; left += 4096) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(disk.fill(left));
        QString error;
        const ExportStatus status = exportReport(def, in, ExportFormat::Xlsx, old, &error);
        if (status == ExportStatus::Written) {
            // A reported success counts just when the archive's XML parts are complete; a
            // truncated sheet behind a good status would fail here.
            EXPECT_TRUE(xmlPartsAreWhole(old));
            break;
        }
        EXPECT_EQ(status, ExportStatus::Failed);
        // Two messages are accepted: the system's text for a full disk, or one that says the
        // workbook was written incompletely.
        EXPECT_TRUE(error == old + ": " + qt_error_string(ENOSPC) || error.contains("eksik yazıldı"))
            << error.toStdString();
        EXPECT_EQ(bytes(old), "old bytes");
        // The scratch files of a failed attempt must be gone as well, not just the unfinished
        // target.
        EXPECT_EQ(disk.entries(disk.filePath("tmp")), QStringList{});
        disk.empty();
    }
}

// A zip of stored parts, as the check meets one.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& parts) {
    // Appends the lowest bytes of v, least significant first, as the zip format wants its numbers:
    // 20 in two bytes becomes 0x14 0x00.
    auto le = [](QByteArray& b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray zip, directory;
    for (const auto& [name, data] : parts) {
        // The checksum of the data goes into both headers of the part, and a reader compares it
        // with what it unpacks.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        // Taken before the local header is appended, since the directory entry must point at the
        // start of that header.
        const quint32 offset = quint32(zip.size());
        // Local header of 30 bytes: signature, version, flags, method 0 for stored, time and date,
        // checksum, the two sizes, and the lengths of name and extra field. The sizes are equal
        // because nothing is compressed.
        le(zip, 0x04034b50, 4), le(zip, 20, 2), le(zip, 0, 2), le(zip, 0, 2), le(zip, 0, 4);
        le(zip, crc, 4), le(zip, quint32(data.size()), 4), le(zip, quint32(data.size()), 4);
        le(zip, quint32(name.size()), 2), le(zip, 0, 2);
        zip += name + data;
        // The matching entry for the central directory, 46 bytes before the name. It is collected
        // apart, because the directory follows after all the parts.
        le(directory, 0x02014b50, 4), le(directory, 20, 2), le(directory, 20, 2), le(directory, 0, 2);
        le(directory, 0, 2), le(directory, 0, 4), le(directory, crc, 4), le(directory, quint32(data.size()), 4);
        le(directory, quint32(data.size()), 4), le(directory, quint32(name.size()), 2), le(directory, 0, 2);
        le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 4), le(directory, offset, 4);
        directory += name;
    }
    // Must be read before the directory is appended: the end record stores where the directory
    // starts.
    const quint32 at = quint32(zip.size());
    zip += directory;
    // End record of 22 bytes with the number of entries, given twice, then the size and start of
    // the directory. Readers look for it at the end of the file to find the parts.
    le(zip, 0x06054b50, 4), le(zip, 0, 2), le(zip, 0, 2), le(zip, quint32(parts.size()), 2);
    le(zip, quint32(parts.size()), 2), le(zip, quint32(directory.size()), 4), le(zip, at, 4), le(zip, 0, 2);
    return zip;
}

TEST_F(ExportFixture, AWorkbookIsWholeOnlyWhenEveryPartIsAWholeDocument) {
    ASSERT_EQ(exportReport(def, in, ExportFormat::Xlsx, file("liste.xlsx")), ExportStatus::Written);
    EXPECT_TRUE(xmlPartsAreWhole(file("liste.xlsx")));
    const QByteArray sheet = "<?xml version=\"1.0\"?>\n<worksheet><row><c>1</c></row></worksheet>\n";
    // The sheet cut to 40 bytes ends inside the opening tag of its cell, yet its zip entry is
    // sound with a matching checksum, so reading the XML is what finds the fault. The zip cut to
    // 60 bytes has 35 of header and name and 25 of data, and has lost its directory.
    struct Case {
        const char* what;
        QByteArray zip;
        bool whole;
        // The part to be named as broken. It stays empty when the file is whole and also when the
        // archive itself cannot be read.
        QString part;
    } cases[] = {
        {"whole", storedZip({{"[Content_Types].xml", "<Types/>"}, {"xl/worksheets/sheet1.xml", sheet}}), true, ""},
        {"a part cut short", storedZip({{"[Content_Types].xml", "<Types/>"}, {"xl/worksheets/sheet1.xml", sheet.left(40)}}),
         false, "xl/worksheets/sheet1.xml"},
        {"a part with nothing", storedZip({{"_rels/.rels", ""}}), false, "_rels/.rels"},
        {"not a zip", "old bytes", false, ""},
        {"a zip cut short", storedZip({{"a.xml", sheet}}).left(60), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(file("parca.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.zip);
        // Closed first, so that the buffered bytes are in the file when the check opens it.
        f.close();
        // A value that is not expected in any case, so the comparison also proves that the call
        // clears it.
        QString part = "x";
        EXPECT_EQ(xmlPartsAreWhole(f.fileName(), &part), c.whole);
        EXPECT_EQ(part, c.part);
    }
}

TEST_F(FailureFixture, AFolderThatIsNotThereOrATargetThatCannotBeReplacedFails) {
    // A folder with the name of the target: the export can be written beside it but cannot take
    // its place.
    QDir(dir.path()).mkdir("klasor.csv");
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        SCOPED_TRACE(extension(f).toStdString());
        QString error;
        EXPECT_EQ(exportReport(def, in, f, file("yok/liste.") + extension(f), &error), ExportStatus::Failed);
        EXPECT_TRUE(error.startsWith(file("yok/liste.") + extension(f) + ": ")) << error.toStdString();
    }
    QString error;
    EXPECT_EQ(exportReport(def, in, ExportFormat::Csv, file("klasor.csv"), &error), ExportStatus::Failed);
    EXPECT_FALSE(error.isEmpty());
    // The folder klasor.csv does not count here, since entries lists files; anything listed would
    // be a leftover of the failed exports.
    EXPECT_EQ(entries(), QStringList{});
    EXPECT_TRUE(QFileInfo(file("klasor.csv")).isDir());
}

TEST_F(FailureFixture, ACancelledExportKeepsTheOldFileAndLeavesNothingNew) {
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        SCOPED_TRACE(extension(f).toStdString());
        const QString old = file("eski.") + extension(f);
        QFile o(old);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("old bytes");
        o.close();
        int asked = 0;
        // Returning true lets the export go on. The first call gives 1 < 2 and continues, the
        // second 2 < 2 and cancels, so the stop comes after work has begun.
        const ExportProgress stopSecondTime = [&](int done, int total) {
            EXPECT_LE(done, total);
            return ++asked < 2;
        };
        QString error = "x";
        EXPECT_EQ(exportReport(def, in, f, old, &error, stopSecondTime), ExportStatus::Cancelled);
        // Exactly two calls: once told to stop, the export does not ask again.
        EXPECT_EQ(asked, 2);
        // Cancelling is not an error, so the text set beforehand must be cleared.
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(bytes(old), "old bytes");
        EXPECT_EQ(entries(), QStringList{"eski." + extension(f)});
        QFile::remove(old);
    }
}

TEST_F(FailureFixture, AWholeWriteReplacesTheOldFileAndKeepsItsPermissions) {
    const QString old = file("eski.csv");
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("old bytes");
    o.close();
    // Mode 0640. For a file owned by the current user Qt reports the owner's rights under both the
    // Owner and the User flags, so both are needed for the comparison below to be equal.
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    QFile::setPermissions(old, perms);
    ASSERT_EQ(exportReport(def, in, ExportFormat::Csv, old), ExportStatus::Written);
    // The byte order mark in place of the old bytes shows that the content was really replaced
    // before the permissions are compared.
    EXPECT_TRUE(bytes(old).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QFile::permissions(old), perms);
    EXPECT_EQ(entries(), QStringList{"eski.csv"});
}

}  // namespace
