/*
 * Checks how a report definition is read from JSON and how lint describes what is wrong with one.
 * Input that cannot be read is expected to throw a DefinitionError, while faults in a definition
 * that does parse come back from lint as a list of messages. Two tests share the sample kList and
 * parse it anew, so changes made to one Definition stay out of the others. The picture and
 * shipped-report tests go through loadDefinition instead, since they need real files on disk.
 */
#include "platform/report/Definition.h"
#include "ReportFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace report;
using report_fixtures::definition;

namespace {

// The lint cases reach these objects by position: in the details 0 is RecordNumber, 1 the name
// field and 2 the line, and the average is 0 in the report footer. Reordering them changes what
// those cases spoil. The sample itself must pass lint, because each case counts on its own fault
// being the only one.
const char* kList = R"j({
  "name": "Liste",
  "data": [ {"table": "Zova", "file": "Zova.ttx",
             "fields": [ {"name": "E_Adi", "type": "text", "size": 20}, {"name": "E_GYD", "type": "number"} ]} ],
  "page": {"paper": "A4", "orientation": "landscape", "margins": {"left": 567, "top": 567, "right": 567, "bottom": 567}},
  "sections": [
    {"kind": "pageHeader", "name": "Section2", "height": 1850, "objects": [
      {"kind": "text", "name": "Text19", "left": 0, "top": 120, "width": 10560, "height": 300, "size": 12, "bold": true},
      {"kind": "text", "name": "Text3", "left": 0, "top": 1440, "width": 480, "height": 240, "text": "Sıra", "bold": true}
    ]},
    {"kind": "details", "name": "Section3", "height": 270, "objects": [
      {"kind": "special", "left": 0, "top": 0, "width": 480, "height": 240, "value": "RecordNumber", "decimals": 0},
      {"kind": "field", "left": 600, "top": 0, "width": 3480, "height": 240, "value": "{Zova.E_Adi}", "size": 9},
      {"kind": "line", "left": 0, "top": 260, "width": 15600, "height": 0}
    ]},
    {"kind": "reportFooter", "name": "Section4", "height": 360, "objects": [
      {"kind": "formula", "name": "saydogort", "left": 4200, "top": 60, "width": 600, "height": 240,
       "value": "Average ({Zova.E_GYD})", "decimals": 0, "bold": true}
    ]},
    {"kind": "reportHeader", "name": "Section1", "height": 0, "visible": false}
  ]
})j";

TEST(Definition, ReadsEveryPartWithItsDefaults) {
    const Definition d = definition(kList);
    EXPECT_EQ(d.name, QStringLiteral("Liste"));
    ASSERT_EQ(d.data.size(), 1u);
    EXPECT_EQ(d.data[0].file, QStringLiteral("Zova.ttx"));
    // Field names are matched without regard to case: e_adi here and E_ADI below both find E_Adi.
    ASSERT_NE(d.data[0].field(QStringLiteral("e_adi")), nullptr);
    EXPECT_EQ(d.data[0].field(QStringLiteral("E_ADI"))->size, 20);
    EXPECT_EQ(d.data[0].field(QStringLiteral("E_GYD"))->kind, FieldKind::Number);
    EXPECT_EQ(d.page.orientation, Orientation::Landscape);
    // Landscape lays the long side of A4 across the page: 297 mm is 16838 twips.
    EXPECT_EQ(d.page.pageWidth(), 16838);
    // Both side margins come off: 16838 - 1134 = 15704, the width that the lint message for an
    // overlong line quotes.
    EXPECT_EQ(d.page.printableWidth(), 16838 - 2 * 567);
    EXPECT_TRUE(d.shown(SectionKind::PageHeader));
    EXPECT_FALSE(d.shown(SectionKind::ReportHeader));  // hidden as written
    EXPECT_FALSE(d.shown(SectionKind::PageFooter));    // left out: hidden
    // This object gives only a size for its font, so the family, weight, alignment and decimals
    // checked here are the defaults; -1 stands for decimals not given.
    const ReportObject& name = d.section(SectionKind::Details).objects[1];
    EXPECT_EQ(name.font.family, QStringLiteral("Arial"));
    EXPECT_EQ(name.font.size, 9);
    EXPECT_FALSE(name.font.bold);
    EXPECT_EQ(name.align, Align::Auto);
    EXPECT_EQ(name.decimals, -1);
    ASSERT_NE(d.textObject(QStringLiteral("Text19")), nullptr);
    EXPECT_TRUE(d.textObject(QStringLiteral("Text19"))->font.bold);
    EXPECT_EQ(d.textObject(QStringLiteral("Text19"))->font.size, 12);
    EXPECT_EQ(d.textObject(QStringLiteral("saydogort")), nullptr);  // a formula, not a text
    EXPECT_TRUE(lint(d, {QStringLiteral("Text19")}).isEmpty()) << lint(d).join("\n").toStdString();
}

TEST(Definition, MalformedFilesAreRefusedWithTheReason) {
    const struct {
        const char* json;
        // Searched for as a part of the exception's text, so the wording around it may change
        // freely.
        const char* reason;
    } cases[] = {
        {"{", "JSON error"},
        {"[]", "JSON object"},
        {R"j({"sections": [{"kind": "middle"}]})j", "unknown section kind \"middle\""},
        {R"j({"sections": [{"kind": "details", "objects": [{"kind": "box"}]}]})j", "unknown object kind"},
        {R"j({"sections": [{"kind": "details", "objects": [{"kind": "text", "align": "justify"}]}]})j", "alignment"},
        {R"j({"sections": [{"kind": "details", "height": "tall"}]})j", "\"height\" must be a number"},
        {R"j({"data": [{"table": "T", "fields": [{"name": "X", "type": "date"}]}]})j", "text or number"},
        {R"j({"page": {"paper": "Letter"}})j", "only A4"},
        {R"j({"page": {"orientation": "sideways"}})j", "orientation"},
    };
    for (const auto& c : cases) {
        try {
            parseDefinition(QByteArray(c.json));
            // Reached only when the parser accepts the input. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const DefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // A file that cannot be opened raises the same exception type as malformed JSON, and its text
    // must name the file.
    try {
        loadDefinition(QStringLiteral("/nonexistent/Yok.json"));
        ADD_FAILURE();
    } catch (const DefinitionError& e) {
        EXPECT_NE(std::string(e.what()).find("Yok.json"), std::string::npos);
    }
}

TEST(Definition, LintNamesEachFault) {
    const struct {
        // Edits the parsed sample in place. The sizes are picked against its limits: top 100 plus
        // height 240 is 340, past the section's 270. The printable height is 11906 - 1134 = 10772,
        // so details of 9000 would fit alone but not under the page header's 1850.
        std::function<void(Definition&)> spoil;
        const char* problem;
    } cases[] = {
        {[](Definition& d) { d.section(SectionKind::Details).objects[1].value = "{Zova.E_Soyadi}"; },
         "Zova has no field E_Soyadi"},
        {[](Definition& d) { d.section(SectionKind::Details).objects[1].value = "{Zova2.E_Adi}"; },
         "no data definition named Zova2"},
        {[](Definition& d) { d.section(SectionKind::Details).objects[1].value = "trim({Zova.E_Adi})"; },
         "a field object holds one"},
        {[](Definition& d) { d.section(SectionKind::ReportFooter).objects[0].value = "{Zova.E_GYD}+{Zova.E_Adi}"; },
         "+ of a number and a text"},
        {[](Definition& d) { d.section(SectionKind::ReportFooter).objects[0].value = "Average({Zova.E_GYD}"; },
         "')' expected"},
        {[](Definition& d) { d.section(SectionKind::ReportFooter).objects[0].value = "Average({Zova.E_GYD},{Zova.E_Adi})"; },
         "without groups"},
        {[](Definition& d) { d.section(SectionKind::Details).objects[0].top = 100; }, "past the section height 270"},
        {[](Definition& d) { d.section(SectionKind::Details).objects[2].width = 15800; }, "past the page width 15704"},
        {[](Definition& d) { d.section(SectionKind::PageHeader).height = 11000; }, "page header and footer do not fit"},
        {[](Definition& d) { d.section(SectionKind::Details).height = 9000; }, "Section3 does not fit a page"},
        {[](Definition& d) { d.section(SectionKind::GroupHeader).visible = true; }, "has no group"},
        {[](Definition& d) { d.section(SectionKind::Details).objects[0].value = ""; }, "no value"},
        {[](Definition& d) {
             // Built in code, so no image has been loaded for it. Position and size are left unset
             // to keep the picture the only problem.
             ReportObject p;
             p.kind = ObjectKind::Picture;
             p.name = "Picture1";
             p.file = "yok.bmp";
             d.section(SectionKind::Details).objects.push_back(p);
         },
         "picture yok.bmp does not load"},
    };
    for (const auto& c : cases) {
        // A fresh parse for each case; a shared definition would carry earlier faults along and
        // break the count below.
        Definition d = definition(kList);
        c.spoil(d);
        const QStringList p = lint(d);
        // Exactly one message: a fault must neither be missed nor set off further ones. For
        // example, a page header of 11000 leaves no room for the details, yet only the header and
        // footer may be reported. Stopping here also keeps p[0] from being read on an empty list.
        ASSERT_EQ(p.size(), 1) << c.problem << ": " << p.join("; ").toStdString();
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(c.problem))) << p[0].toStdString();
    }
    // Text19 is in the sample, so of the two required names only Text33 may be reported.
    const QStringList missing = lint(definition(kList), {QStringLiteral("Text19"), QStringLiteral("Text33")});
    EXPECT_EQ(missing, QStringList{QStringLiteral("no text object named Text33")});
}

TEST(Definition, PicturesAreReadFromBesideTheFile) {
    QTemporaryDir dir;
    QImage img(66, 66, QImage::Format_RGB32);
    img.fill(Qt::gray);
    // QImage::save does not create folders, so this one has to exist first.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pictures")));
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("pictures/yer.bmp"))));
    QFile f(dir.filePath(QStringLiteral("L.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"j({"name": "L", "data": [{"table": "T", "fields": []}],
               "sections": [{"kind": "pageHeader", "name": "Section2", "height": 1000, "objects": [
                 {"kind": "picture", "name": "Picture1", "left": 0, "top": 0, "width": 990, "height": 990,
                  "file": "pictures/yer.bmp"}]}]})j");
    // Closing writes out the buffered text before loadDefinition reads the file; fileName() stays
    // valid afterwards.
    f.close();
    const Definition d = loadDefinition(f.fileName());
    // These are the bitmap's own pixels, not the object's 990 twips, and they show that the
    // relative path was resolved from the folder of L.json.
    EXPECT_EQ(d.section(SectionKind::PageHeader).objects[0].picture.size(), QSize(66, 66));
    EXPECT_TRUE(lint(d).isEmpty()) << lint(d).join("\n").toStdString();
}

}  // namespace

namespace {

// Every definition the program ships passes the lint.
TEST(Definition, EveryShippedDefinitionPassesTheLint) {
    const QDir dir(QStringLiteral(TEST_RESOURCES_DIR "/reports"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const Definition d = loadDefinition(dir.filePath(name));
        // The name inside the file must equal the file name without its extension, letter case
        // included.
        EXPECT_EQ(d.name + QStringLiteral(".json"), name);
        EXPECT_TRUE(lint(d).isEmpty()) << name.toStdString() << ":\n" << lint(d).join("\n").toStdString();
    }
}

}  // namespace
