/*
 * Checks what a laid-out report looks like once painted, through the three outputs: renderPage()
 * to an image, writePdf() to a file and printPages() to a QPrinter. Most tests build a definition
 * and its input, pass both to layout() and hand the resulting Pages to one of these. The image
 * tests measure where dark pixels fall and compare that with positions worked out from twips. The
 * PDF tests read the text back page by page with pdftotext and are skipped where it is not
 * installed.
 */
#include "platform/report/Painter.h"
#include "ReportFixtures.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace report_fixtures;

namespace {

constexpr int kDpi = 144;  // ten twips a pixel

// The leftmost and rightmost dark columns of an image between two rows, or {-1, -1}.
std::pair<int, int> inkColumns(const QImage& img, int top, int bottom) {
    // The rows run from top up to but not including bottom. Columns are visited left to right, so
    // first is set once while last moves on with each inked column. Only pixels darker than mid
    // grey count, which keeps the pale edges of smoothed glyphs from widening the result.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel settles a column, so the rest of its rows need no look.
                break;
            }
    return {first, last};
}

// Integer division drops the fraction: the 567 margin gives 56 pixels, not 56.7. The position
// checks therefore allow a pixel or two.
int px(int twips) { return twips * kDpi / 1440; }

TEST(Paint, FontsAreTheMetricTwinsOfTheDefinitionsFonts) {
    EXPECT_EQ(QFontInfo(printFont({"Arial", 10, false})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(printFont({"Courier New", 8, false})).family(), "Liberation Mono");
    EXPECT_TRUE(QFontInfo(printFont({"Arial", 12, true})).bold());
    // The font's pixel size is its height in twips, 20 to the point: 9 points give 180. Text
    // measured with such a font is thus in the same unit as the objects' positions.
    EXPECT_EQ(printFont({"Arial", 9, false}).pixelSize(), 180);
}

TEST(Paint, ObjectsPrintAtTheirTwipsAndTextsClipAtTheirBox) {
    Definition d = overTable({"S"});
    Section& s = show(d, SectionKind::Details, "Section3", 2000);
    s.objects = {object(ObjectKind::Line, "", 1440, 0, 1440, 0),
                 text(QString(40, QChar('W')), 1440, 300, 1440)};
    // 20 twips are 2 pixels at kDpi, enough to be found in the four rows sampled around the top
    // margin.
    s.objects[0].thickness = 20;
    ReportInput in;
    // One data row prints the details section once, so the sampled rows hold a single copy of the
    // line and the text.
    in.table1 = rows({"S"}, {{"x"}});
    const QImage img = renderPage(layout(d, in), 0, kDpi);
    // The rule runs from one inch to two inches inside the 567 margin.
    const auto rule = inkColumns(img, px(567) - 2, px(567) + 2);
    EXPECT_NEAR(rule.first, px(567 + 1440), 1);
    EXPECT_NEAR(rule.second, px(567 + 2880), 1);
    // Forty Ws are far wider than an inch: nothing prints past the box.
    const auto ws = inkColumns(img, px(567 + 300), px(567 + 540));
    EXPECT_NEAR(ws.first, px(567 + 1440), 2);
    EXPECT_LE(ws.second, px(567 + 2880));
    // The lower bound shows that the text is cut at the box edge: its ink must come within 10
    // pixels of that edge, not stop well before it.
    EXPECT_GT(ws.second, px(567 + 2880) - 10);
}

TEST(Paint, FixedPitchRowsKeepEveryBlankUnderTheirRulerColumn) {
    Definition d = overTable({"S"});
    Section& s = show(d, SectionKind::Details, "Section3", 1000);
    // The ruler and the data row share left edge, width and font, so a given column lies at the
    // same place in both. Mid() starts at 1 and so must hand on the leading blanks too.
    s.objects = {field("\"1234567890123456789012345678901234567890\"", 2640, 0, 6600),
                 field("Mid({T.S},1,60)", 2640, 200, 6600)};
    for (auto& o : s.objects)
        o.font = {"Courier New", 8, false};
    ReportInput in;
    in.table1 = rows({"S"}, {{"          |         |"}});  // marks under columns 11 and 21
    const Pages p = layout(d, in);
    const QImage img = renderPage(p, 0, 288);
    auto col = [&](int column) {  // left edge of a character column in pixels at 288 dpi
        // The font is sized in twips, so the advance is in twips as well. At 8 points a character
        // is about 96 twips wide, which puts column 11 at about (3207 + 10 * 96) / 5 = 833 pixels.
        const double advance = QFontMetricsF(printFont({"Courier New", 8, false})).horizontalAdvance(QChar('0'));
        return (567 + 2640 + (column - 1) * advance) * 288 / 1440;
    };
    // The band covers the second field only, 200 twips below the ruler, so that the ruler's digits
    // do not count as ink.
    const int rowTop = (567 + 200) * 288 / 1440, rowBottom = (567 + 360) * 288 / 1440;
    const auto marks = inkColumns(img, rowTop, rowBottom);
    // With two marks in the row, the first inked column belongs to one and the last to the other.
    // Each must lie inside its own character cell; a blank lost or squeezed on the way would move
    // it into an earlier one.
    EXPECT_GT(marks.first, col(11));
    EXPECT_LT(marks.first, col(12));
    EXPECT_GT(marks.second, col(21));
    EXPECT_LT(marks.second, col(22));
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR")) {  // to look at a page by eye
        Pages list = layout(smallList(), [] {
            ReportInput i;
            i.table1 = numbered(12);
            i.setText("Text19", "Özel Deneme Dershanesi");
            return i;
        }());
        // Nothing is checked here. The folder has to exist already, as saving an image does not
        // create it.
        renderPage(list, 0, 96).save(qEnvironmentVariable("REPORT_PNG_DIR") + "/list.png");
        img.save(qEnvironmentVariable("REPORT_PNG_DIR") + "/fixed.png");
    }
}

TEST(Paint, PdfHoldsEveryPageWithItsTexts) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ReportInput in;
    in.table1 = numbered(60);
    in.setText("Text19", "Özel Çağ Dershanesi");
    const Pages p = layout(smallList(), in);
    // The 60 rows split into 50 and 10, which the checks for Aday 50 and Aday 51 rely on.
    ASSERT_EQ(p.pages.size(), 2u);
    const QString pdf = dir.filePath("liste.pdf");
    ASSERT_TRUE(writePdf(p, pdf, "Liste"));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains("Özel Çağ Dershanesi")) << i;
        EXPECT_TRUE(pages[i].contains("Sıra")) << i;
    }
    EXPECT_TRUE(pages[0].contains(QRegularExpression("\\b50 +Aday 50 +50,00\\b"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("Aday 51"));
    // The scores run from 1 to 60, so their mean is 61 / 2 = 30.5, shown with a decimal comma on
    // the last page.
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Ortalamalar +30,50"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression("\\n\\s+2\\s*$"))) << "page number at the foot";
    // The folder yok is never created, so the file cannot be opened and writePdf() has to report
    // it.
    EXPECT_FALSE(writePdf(p, dir.filePath("yok/liste.pdf")));
}

TEST(Paint, PrintingPaintsThePrintersPageRange) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ReportInput in;
    in.table1 = numbered(120);
    const Pages p = layout(smallList(), in);
    ASSERT_EQ(p.pages.size(), 3u);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("hepsi.pdf"));
    ASSERT_TRUE(printPages(p, printer));
    // The file is read while the printer object still exists, so printPages() must have finished
    // its painting by the time it returns.
    EXPECT_EQ(pdfPages(dir.filePath("hepsi.pdf")).size(), 3);
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(dir.filePath("ikinci.pdf"));
    second.setPrintRange(QPrinter::PageRange);
    // QPrinter counts pages from 1, while p.pages is indexed from 0: this prints p.pages[1], which
    // starts at row 51.
    second.setFromTo(2, 2);
    ASSERT_TRUE(printPages(p, second));
    const QStringList pages = pdfPages(dir.filePath("ikinci.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Aday 51"));
    EXPECT_FALSE(pages[0].contains("Aday 50 "));
}

}  // namespace
