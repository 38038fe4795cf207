#include "platform/report/Layout.h"
#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace report;
using namespace report_fixtures;

namespace {

constexpr int kTop = 567;                      // top margin
constexpr int kFooterTop = 16838 - 567 - 331;  // portrait page less the bottom margin and a 331 page footer

const PageItem* find(const Page& p, const QString& text) {
    for (const PageItem& it : p.items)
        if (it.kind == PageItem::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

int count(const Page& p, const QString& text) {
    int n = 0;
    for (const PageItem& it : p.items)
        n += it.kind == PageItem::Kind::Text && it.text == text;
    return n;
}

TEST(Layout, ThreeCardsFitAPageAndTheFourthStartsPageTwo) {
    Definition d = overTable({"S", "N"});
    show(d, SectionKind::Details, "Section3", 5225).objects = {text("Adı Soyadı", 120, 480, 1320),
                                                               field("{T.S}", 1560, 480, 3480)};
    ReportInput in;
    in.table1 = numbered(7);
    const Pages p = layout(d, in);
    ASSERT_EQ(p.pages.size(), 3u);
    EXPECT_EQ(count(p.pages[0], "Adı Soyadı"), 3);
    EXPECT_EQ(count(p.pages[2], "Adı Soyadı"), 1);
    ASSERT_TRUE(find(p.pages[0], "Aday 3"));
    EXPECT_EQ(find(p.pages[0], "Aday 3")->rect.top(), kTop + 2 * 5225 + 480);
    ASSERT_TRUE(find(p.pages[1], "Aday 4"));
    EXPECT_EQ(find(p.pages[1], "Aday 4")->rect.top(), kTop + 480);
    EXPECT_EQ(find(p.pages[1], "Aday 4")->rect.left(), 567 + 1560);
    EXPECT_TRUE(find(p.pages[2], "Aday 7"));
}

TEST(Layout, PageHeaderOnEveryPageReportFooterAfterTheLastRecordRoomKeptForThePageFooter) {
    const Definition d = smallList();
    ReportInput in;
    in.table1 = numbered(100);
    in.setText("Text19", "Kurum");
    in.setText("text23", "Başlık");    // names match without regard to case
    in.setText("Text99", "yok");       // a name the definition lacks is ignored
    const Pages p = layout(d, in);
    // 13523 twips between header and footer hold 50 lines; the footer's 360 do not fit after 100.
    ASSERT_EQ(p.pages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(find(p.pages[i], "Kurum")) << i;
        EXPECT_EQ(find(p.pages[i], "Kurum")->rect.top(), kTop + 120);
        EXPECT_TRUE(find(p.pages[i], "Başlık"));
        const PageItem* number = find(p.pages[i], QString::number(i + 1));
        bool atFoot = false;
        for (const PageItem& it : p.pages[i].items)
            atFoot |= it.section == SectionKind::PageFooter && it.text == QString::number(i + 1) &&
                      it.rect.top() == kFooterTop;
        EXPECT_TRUE(number && atFoot) << "page number of page " << i + 1;
        EXPECT_FALSE(find(p.pages[i], "yok"));
    }
    EXPECT_EQ(find(p.pages[0], "Aday 1")->rect.top(), kTop + 1850);
    EXPECT_EQ(find(p.pages[0], "Aday 50")->rect.top(), kTop + 1850 + 49 * 270);
    EXPECT_EQ(find(p.pages[1], "Aday 51")->rect.top(), kTop + 1850);
    EXPECT_FALSE(find(p.pages[2], "Aday 100"));
    ASSERT_TRUE(find(p.pages[2], "Ortalamalar"));
    EXPECT_EQ(find(p.pages[2], "Ortalamalar")->rect.top(), kTop + 1850 + 60);
    EXPECT_TRUE(find(p.pages[2], "50,50"));
    EXPECT_FALSE(find(p.pages[1], "Ortalamalar"));
    // Numbers right-aligned with their decimals, texts left-aligned.
    EXPECT_EQ(find(p.pages[0], "7,00")->align, Align::Right);
    EXPECT_EQ(find(p.pages[0], "Aday 7")->align, Align::Left);
    EXPECT_EQ(find(p.pages[0], "Sıra")->align, Align::Left);
}

TEST(Layout, AnEmptyReportPrintsItsHeaderAndFooterOnOnePage) {
    const Definition d = smallList();
    ReportInput in;
    in.table1 = Rows({"S", "N"});
    const Pages p = layout(d, in);
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(p.texts(0), (QStringList{"Sıra", "Ortalamalar", "1"}));  // no mean of nothing
}

TEST(Layout, HiddenSectionsTakeNoRoomAndPrintNothing) {
    Definition d = smallList();
    d.section(SectionKind::PageHeader).visible = false;
    d.section(SectionKind::PageFooter).visible = false;
    ReportInput in;
    in.table1 = numbered(60);
    in.setText("Text19", "Kurum");
    const Pages p = layout(d, in);
    // 15704 twips hold 58 lines of 270 (15660) and the 360 of the report footer go to page 2.
    ASSERT_EQ(p.pages.size(), 2u);
    EXPECT_EQ(find(p.pages[0], "Aday 1")->rect.top(), kTop);
    EXPECT_EQ(find(p.pages[1], "Aday 59")->rect.top(), kTop);
    for (const Page& page : p.pages)
        for (const PageItem& it : page.items)
            EXPECT_TRUE(it.section == SectionKind::Details || it.section == SectionKind::ReportFooter);
}

TEST(Layout, ReportHeaderComesOnceBeforeThePageHeader) {
    Definition d = smallList();
    show(d, SectionKind::ReportHeader, "Section1", 500).objects = {text("Rapor başı", 0, 0, 2000)};
    ReportInput in;
    in.table1 = numbered(120);
    const Pages p = layout(d, in);
    EXPECT_EQ(find(p.pages[0], "Rapor başı")->rect.top(), kTop);
    EXPECT_EQ(find(p.pages[0], "Sıra")->rect.top(), kTop + 500 + 1440);
    EXPECT_EQ(find(p.pages[1], "Sıra")->rect.top(), kTop + 1440);
    EXPECT_EQ(count(p.pages[1], "Rapor başı") + count(p.pages[2], "Rapor başı"), 0);
}

// Groups on G: a header with the group value, lines numbered over the whole report, the group's mean.
Definition grouped() {
    Definition d = overTable({"S", "N", "G"});
    d.group = "{T.G}";
    show(d, SectionKind::GroupHeader, "Section6", 1000).objects = {
        text("Grubu", 0, 120, 708), object(ObjectKind::Special, "GroupValue", 840, 120, 840)};
    show(d, SectionKind::Details, "Section3", 270).objects = {field("RecordNumber", 0, 0, 480, 0),
                                                              field("{T.S}", 600, 0, 3360)};
    show(d, SectionKind::GroupFooter, "Section7", 300).objects = {field("Average({T.N},{T.G})", 5175, 0, 592, 2)};
    show(d, SectionKind::PageFooter, "Section5", 331).objects = {field("PageNumber", 9525, 0, 1092)};
    return d;
}

TEST(Layout, AGroupSplitAcrossPagesContinuesWithoutItsHeaderAndNumbersRunOn) {
    const Definition d = grouped();
    ReportInput in;
    in.table1 = Rows({"S", "N", "G"});
    for (int i = 1; i <= 60; ++i) {
        in.table1.append({QStringLiteral("A%1").arg(i), i, "A"});
        if (i == 30)
            in.table1.append({"B1", 10, "B"});  // a group's records arriving apart still print together
    }
    in.table1.append({"B2", 20, "B"});
    in.table1.append({"B3", QVariant(), "B"});
    const Pages p = layout(d, in);
    ASSERT_EQ(p.pages.size(), 2u);
    // Page 1: the header of A and 53 lines fill the 15373 twips above the footer.
    EXPECT_EQ(p.texts(0).mid(0, 4), (QStringList{"Grubu", "A", "1", "A1"}));
    EXPECT_EQ(find(p.pages[0], "A53")->rect.top(), kTop + 1000 + 52 * 270);
    EXPECT_FALSE(find(p.pages[0], "A54"));
    // Page 2 goes on with A54 at the top, no header, then A's mean and group B numbered from 61.
    const QStringList t = p.texts(1);
    EXPECT_EQ(t.mid(0, 2), (QStringList{"54", "A54"}));
    EXPECT_EQ(find(p.pages[1], "A54")->rect.top(), kTop);
    const int afterA = int(t.indexOf("A60"));
    ASSERT_GE(afterA, 0);
    EXPECT_EQ(t.mid(afterA + 1, 9), (QStringList{"30,50", "Grubu", "B", "61", "B1", "62", "B2", "63", "B3"}));
    EXPECT_EQ(t.mid(afterA + 10), (QStringList{"15,00", "2"}));  // the Null left out; the page number
    EXPECT_EQ(count(p.pages[1], "Grubu"), 1);
}

// Groups A, B, C … of the given sizes: lines "A1", "A2" …, N the group's number, so the group means
// print "1,00", "2,00" ….
ReportInput groupsOf(std::initializer_list<int> sizes) {
    ReportInput in;
    in.table1 = Rows({"S", "N", "G"});
    int g = 0;
    for (int size : sizes) {
        const QString name(QChar('A' + g++));
        for (int i = 1; i <= size; ++i)
            in.table1.append({name + QString::number(i), g, name});
    }
    return in;
}

int pageOf(const Pages& p, const QString& text) {
    for (size_t i = 0; i < p.pages.size(); ++i)
        if (find(p.pages[i], text))
            return int(i);
    return -1;
}

TEST(Layout, AGroupFooterThatDoesNotFitTakesItsGroupsLastLineToTheNextPage) {
    // grouped(): header 1000, lines 270, footer 300; 15373 twips above the page footer.
    enum Change { None, NoGroupFooter, NoGroupHeader, PageHeader };
    const struct {
        const char* name;
        std::initializer_list<int> sizes;
        Change change;
        QStringList page1;  // how page 1 ends, above its page number
        QStringList page2;  // how page 2 begins
    } cases[] = {
        {"the footer just fits below the last line", {20, 27, 3}, None, {"B27", "2,00"}, {"Grubu", "C", "48", "C1"}},
        {"the footer falls past the page end", {20, 28, 3}, None, {"47", "B27"}, {"48", "B28", "2,00", "Grubu", "C", "49"}},
        {"a group's only line takes its header along", {47, 1, 3}, None, {"A47", "1,00"}, {"Grubu", "B", "48", "B1", "2,00"}},
        {"without a group header the only line goes alone", {54, 1, 3}, NoGroupHeader, {"A54", "1,00"}, {"55", "B1", "2,00", "56"}},
        {"the page header still tops the page", {20, 26, 3}, PageHeader, {"45", "B25"}, {"Başlık", "46", "B26", "2,00", "Grubu"}},
        {"without a group footer nothing is kept together", {20, 28, 3}, NoGroupFooter, {"48", "B28"}, {"Grubu", "C", "49", "C1"}},
    };
    for (const auto& c : cases) {
        Definition d = grouped();
        if (c.change == NoGroupFooter)
            d.section(SectionKind::GroupFooter).visible = false;
        if (c.change == NoGroupHeader)
            d.section(SectionKind::GroupHeader).visible = false;
        if (c.change == PageHeader)
            show(d, SectionKind::PageHeader, "Section2", 500).objects = {text("Başlık", 0, 0, 2000)};
        const ReportInput in = groupsOf(c.sizes);
        const Pages p = layout(d, in);
        ASSERT_EQ(p.pages.size(), 2u) << c.name;
        const QStringList first = p.texts(0), second = p.texts(1);
        EXPECT_EQ(first.mid(first.size() - c.page1.size() - 1), c.page1 + QStringList{"1"}) << c.name;
        EXPECT_EQ(second.mid(0, int(c.page2.size())), c.page2) << c.name;
        EXPECT_EQ(second.last(), "2") << c.name;
        for (const char* mean : {"1,00", "2,00", "3,00"})
            EXPECT_EQ(count(p.pages[0], mean) + count(p.pages[1], mean), c.change == NoGroupFooter ? 0 : 1)
                << c.name << " " << mean;
    }
}

TEST(Layout, AGroupFooterTallerThanAPageDoesNotDriveItsLineOn) {
    for (int footer : {15200, 16000}) {  // its line and it do not fit a page; it alone does not either
        Definition d = grouped();
        d.section(SectionKind::GroupFooter).height = footer;
        const ReportInput in = groupsOf({3, 2});
        const Pages p = layout(d, in);
        ASSERT_EQ(p.pages.size(), 4u) << footer;
        EXPECT_EQ(p.texts(0).mid(0, 8), (QStringList{"Grubu", "A", "1", "A1", "2", "A2", "3", "A3"})) << footer;
        EXPECT_EQ(pageOf(p, "1,00"), 1) << footer;
        EXPECT_EQ(pageOf(p, "B2"), 2) << footer;
        EXPECT_EQ(pageOf(p, "2,00"), 3) << footer;
    }
}

TEST(Layout, TextsKeepEveryBlankAndTheSecondTableServesEveryRecord) {
    Definition d = overTable({"S"});
    d.data.push_back({"K", "", {{"Key", FieldKind::Text, 120}}});
    show(d, SectionKind::Details, "Section3", 400).objects = {field("Mid({K.Key},1,6)", 2640, 0, 6600),
                                                              field("Mid({T.S},1,60)", 2640, 200, 6600)};
    ReportInput in;
    in.table1 = rows({"S"}, {{"A b  C "}, {" "}});
    in.table2 = rows({"Key"}, {{"AB D E  F"}});
    Pages p = layout(d, in);
    EXPECT_EQ(p.texts(0), (QStringList{"AB D E", "A b  C ", "AB D E", " "}));
    in.table2.reset();  // unbound: its fields are Null and print nothing
    p = layout(d, in);
    EXPECT_EQ(p.texts(0), (QStringList{"A b  C ", " "}));
}

TEST(Layout, SelectionLeavesRecordsOutOfLinesNumbersAndMeans) {
    const Definition d = smallList();
    ReportInput in;
    in.table1 = numbered(10);
    in.select = [](const Record& r) { return r.value("N").toInt() % 2 == 0; };
    const Pages p = layout(d, in);
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(find(p.pages[0], "Aday 4")->rect.top(), kTop + 1850 + 270);
    EXPECT_TRUE(find(p.pages[0], "5"));      // the record number of Aday 10
    EXPECT_TRUE(find(p.pages[0], "6,00"));   // mean of 2, 4, 6, 8, 10
    EXPECT_FALSE(find(p.pages[0], "Aday 3"));
}

TEST(Layout, FormatHookLoadsOrSuppressesThePictureEachTimeItsSectionFormats) {
    Definition d = smallList();
    ReportObject pic = object(ObjectKind::Picture, "", 9720, 0, 990, 990, "Picture1");
    pic.picture = QImage(66, 66, QImage::Format_RGB32);
    d.section(SectionKind::PageHeader).objects.push_back(pic);
    ReportInput in;
    in.table1 = numbered(60);
    auto pictures = [&](const Pages& p) {
        std::vector<QRect> r;
        for (const Page& page : p.pages)
            for (const PageItem& it : page.items)
                if (it.kind == PageItem::Kind::Picture)
                    r.push_back(it.rect);
        return r;
    };
    // No hook: the placeholder on each page.
    EXPECT_EQ(pictures(layout(d, in)).size(), 2u);
    // A wide logo keeps its proportions, centred in the frame.
    int calls = 0;
    in.setFormatHook("Section2", [&](SectionFormat& f) {
        ++calls;
        f.setPicture("picture1", QImage(200, 100, QImage::Format_RGB32));
    });
    const auto wide = pictures(layout(d, in));
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], QRect(567 + 9720, kTop + 247, 990, 495));
    in.setFormatHook("Section2", [](SectionFormat& f) { f.suppress("Picture1"); });
    const Pages suppressed = layout(d, in);
    EXPECT_TRUE(pictures(suppressed).empty());
    EXPECT_EQ(find(suppressed.pages[0], "Aday 1")->rect.top(), kTop + 1850);  // the section keeps its layout
}

TEST(Layout, NumbersPrintWithFixedDecimalsRoundedHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* printed;
    } cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0,13"},
        {2.675, 2, "2,68"},                     // 2.67499999... in binary
        {double(12.675f), 2, "12,68"},          // a single field holding 12.675
        {(12.67 + 12.68) / 2, 2, "12,68"},      // a mean that lands on the half
        {9.995, 2, "10,00"},
        {99.5, 0, "100"},
        {-0.004, 2, "0,00"},                    // no minus sign on a zero
        {17.5 / 3, 2, "5,83"},
        {0.1 + 0.2, 3, "0,300"},
        {1e-7, 2, "0,00"},
        {123456789.126, 2, "123456789,13"},
        {12, 3, "12,000"},
        {1234.5, -1, "1234,5"},                 // without decimals: as it is
        {3, -1, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals), QString::fromUtf8(c.printed)) << c.value;
    EXPECT_EQ(formatValue(Value::null(), 2), QString());
}

// A filled text that may shrink: it keeps its own size while it fits, then takes the largest size
// of its font at which it fits its box on one line, then on more lines once the box holds them; a
// text that may not shrink is left to its box.
TEST(Layout, AShrinkingTextTakesTheLargestSizeAtWhichItFitsItsBox) {
    struct Case {
        const char* what;
        QString text;
        bool shrink;
        int width, height;
        int size;       // the size it prints at
        QString shown;  // what it prints, "\n" between lines
    };
    const Case cases[] = {
        {"fits: left as it is", "  MATEMATİK ", true, 2400, 300, 12, "  MATEMATİK "},
        {"too wide: smaller, on one line", "TÜRK DİLİ VE EDEBİYATI", true, 2400, 300, 9, "TÜRK DİLİ VE EDEBİYATI"},
        {"too wide for one line in a box of two", "TÜRK DİLİ VE EDEBİYATI VE COĞRAFYA", true, 1200, 700, 8,
         "TÜRK DİLİ VE\nEDEBİYATI VE\nCOĞRAFYA"},
        {"may not shrink", "TÜRK DİLİ VE EDEBİYATI", false, 2400, 300, 12, "TÜRK DİLİ VE EDEBİYATI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Definition d = overTable({"S"});
        ReportObject course = text("", 0, 0, c.width, "Text17");
        course.height = c.height;
        course.font.size = 12;
        course.font.bold = true;
        course.shrinkToFit = c.shrink;
        show(d, SectionKind::PageHeader, "Section2", 800).objects = {course};
        ReportInput in;
        in.setText("Text17", c.text);
        const Pages p = layout(d, in);
        ASSERT_EQ(p.pages.size(), 1u);
        ASSERT_EQ(p.pages[0].items.size(), 1u);
        const PageItem& item = p.pages[0].items[0];
        EXPECT_EQ(item.text, c.shown);
        EXPECT_EQ(p.fonts[size_t(item.font)], (FontSpec{"Arial", c.size, true}));
    }
    EXPECT_TRUE(definition(R"({"name": "D", "sections": [{"kind": "pageHeader", "height": 300, "objects": [
        {"kind": "text", "name": "Text17", "width": 2400, "height": 300, "shrink": true}]}]})")
                    .section(SectionKind::PageHeader)
                    .objects[0]
                    .shrinkToFit);
}

}  // namespace
