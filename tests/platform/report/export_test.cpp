#include "platform/report/Export.h"
#include "ReportFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace report_fixtures;

namespace {

// The small list with column headings under a wider group heading, and a name that needs quoting.
struct ExportFixture : ::testing::Test {
    ExportFixture() {
        def = smallList();
        auto& header = def.section(SectionKind::PageHeader).objects;
        header.push_back(text("GENEL", 4200, 1140, 2400));
        header.push_back(text("Adı Soyadı", 600, 1440, 3480));
        header.push_back(text("Puan", 4200, 1440, 600));
        in.table1 = rows({"S", "N"}, {{"Öz, \"Can\"", 12.345}, {"Ece", QVariant()}, {"Ali", 7}});
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    Definition def;
    ReportInput in;
    QTemporaryDir dir;
};

TEST_F(ExportFixture, DetailColumnsTakeTheLowestHeadingOverThem) {
    const ExportTable t = detailTable(def, in);
    EXPECT_EQ(t.headings, (QStringList{"Sıra", "Adı Soyadı", "Puan"}));
    EXPECT_EQ(t.decimals, (std::vector<int>{0, -1, 2}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[2][0], Value::num(3));
    EXPECT_TRUE(t.rows[1][2].isNull());
    // An explicit heading wins; a column with no text over it is named after its field.
    def.section(SectionKind::Details).objects[2].heading = "Net";
    def.section(SectionKind::PageHeader).visible = false;
    EXPECT_EQ(detailTable(def, in).headings, (QStringList{"RecordNumber", "S", "Net"}));
}

TEST_F(ExportFixture, XlsxHoldsHeadingsThenOneRowPerRecordWithNumbersAsNumbers) {
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_TRUE(exportReport(def, in, ExportFormat::Xlsx, file("liste.xlsx")));
    const QMap<QString, QString> c = xlsxCells(file("liste.xlsx"));
    const QMap<QString, QString> expected{
        {"A1", "Sıra"}, {"B1", "Adı Soyadı"}, {"C1", "Puan"},
        {"A2", "#1"},   {"B2", "Öz, \"Can\""}, {"C2", "#12.345"},
        {"A3", "#2"},   {"B3", "Ece"},                              // Null: no cell
        {"A4", "#3"},   {"B4", "Ali"},         {"C4", "#7"},
    };
    EXPECT_EQ(c, expected);
    const QByteArray styles = unzipMember(file("liste.xlsx"), "xl/styles.xml");
    EXPECT_TRUE(styles.contains("formatCode=\"0.00\"")) << "two decimals shown for the score column";
    EXPECT_TRUE(unzipMember(file("liste.xlsx"), "xl/workbook.xml").contains("name=\"Deneme\""));
}

TEST_F(ExportFixture, CsvIsUtf8WithTheSameColumnsQuotedWhereNeeded) {
    ASSERT_TRUE(exportReport(def, in, ExportFormat::Csv, file("liste.csv")));
    QFile f(file("liste.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QString::fromUtf8("\xEF\xBB\xBFSıra,Adı Soyadı,Puan\r\n"
                                "1,\"Öz, \"\"Can\"\"\",12.35\r\n"
                                "2,Ece,\r\n"
                                "3,Ali,7.00\r\n"));
}

TEST_F(ExportFixture, PdfHoldsTheLaidOutPages) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    in.table1 = numbered(120);
    ASSERT_TRUE(exportReport(def, in, ExportFormat::Pdf, file("liste.pdf")));
    const QStringList pages = pdfPages(file("liste.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains("Ortalamalar"));
}

TEST_F(ExportFixture, AFileThatCannotBeWrittenFailsWithItsName) {
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        QString error;
        EXPECT_FALSE(exportReport(def, in, f, file("yok/liste.") + extension(f), &error));
        EXPECT_EQ(error, "liste." + extension(f) + " yazılamadı.");
    }
}

}  // namespace
