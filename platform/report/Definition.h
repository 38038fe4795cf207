#pragma once
// A report definition: what a report prints and where, kept as data in a JSON file under
// resources/reports/ and read at run time. One engine lays out, paints and exports every report.
//
// The file format (JSON, UTF-8). Every position and size is in twips (1/1440 inch), measured from
// the top left corner of the section, inside the page margins.
//
// {
//   "name": "Liste1",                               // how viewers find the definition
//   "data": [                                       // data table 1, then (optional) table 2;
//     { "table": "Zova", "file": "Zova.ttx",        // bound by position, so only the field
//       "fields": [ {"name": "S_No", "type": "text", "size": 4},   // names and kinds matter
//                   {"name": "E_GYD", "type": "number"} ] }
//   ],
//   "page": { "paper": "A4", "orientation": "portrait" | "landscape",
//             "margins": {"left": 567, "top": 567, "right": 567, "bottom": 567},
//             "printer": "..." },                   // optional: used when such a printer exists
//   "group": "{yumaster.e_grno}",                   // optional: the one grouping expression
//   "sections": [                                   // any order; a section left out is hidden
//     { "kind": "reportHeader" | "pageHeader" | "groupHeader" | "details" | "groupFooter"
//               | "reportFooter" | "pageFooter",
//       "name": "Section2", "height": 1850,
//       "visible": true,                            // optional, default true; hidden takes no room
//       "objects": [ ... ] }
//   ]
// }
//
// Objects, each {"kind": ..., "name": ..., "left", "top", "width", "height", font, alignment, ...}:
//   "text"     a fixed text, "text": "Sıra" (a "\n" starts a new line); an empty text named
//              Text19 etc. is filled by the viewer through its name
//   "field"    "value": "{Zova.E_GYD}"               the value of a field of table 1 or 2
//   "formula"  "value": "Average ({Zova.E_GYD})"     a formula; "name" is the formula's name
//   "special"  "value": "RecordNumber" | "PageNumber" | "GroupValue"
//   "line"     a rule; height 0 (horizontal) or width 0 (vertical); "thickness" (default 15)
//   "picture"  "file": a picture path relative to the definition's folder (the placeholder);
//              a section's format hook may replace or suppress it; fitted keeping its aspect
// Font keys: "font" (default "Arial"; Arial prints as Liberation Sans and Courier New as
// Liberation Mono, which share their metrics), "size" in points (default 10), "bold" (false).
// "shrink": true lets a text (one the viewer fills whose length the definition cannot know) take
// a smaller size of its font, down from "size", and then more lines in its box, rather than lose
// the letters its box cannot hold.
// "align": "left" | "center" | "right"; by default numbers are right-aligned and texts left.
// "decimals": fixed decimal places of a number, rounded half away from zero; without it a
// number prints as it is. "heading": optional column heading for spreadsheet and CSV export
// (by default the lowest header text above the column).
//
// Formulas: {T.F}, numbers, "texts", + (adds numbers, joins texts), Mid(s, start[, length]),
// trim(s), IsNull(x), if c then a else b, Average(x), Average(x, g), RecordNumber, PageNumber,
// parentheses. Names of functions and fields match without regard to case.
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace report {

enum class FieldKind { Text, Number };

struct DataField {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;  // characters, for texts
};

struct DataDefinition {
    QString table;
    QString file;  // the field-definition file it was designed from
    std::vector<DataField> fields;

    const DataField* field(const QString& name) const;  // without regard to case
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    int marginLeft = 567, marginTop = 567, marginRight = 567, marginBottom = 567;
    QString printer;

    // A4 in twips, turned by the orientation.
    int pageWidth() const;
    int pageHeight() const;
    int printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    int printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, ReportFooter, PageFooter };
inline constexpr int kSectionKinds = 7;

enum class ObjectKind { Text, Field, Formula, Special, Line, Picture };
enum class Align { Auto, Left, Center, Right };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    int size = 10;  // points
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    FontSpec font;
    Align align = Align::Auto;
    int decimals = -1;  // -1: as it is
    QString text;       // text objects
    QString value;      // field, formula and special objects: the formula text
    QString heading;    // export heading, when given
    bool shrinkToFit = false;  // texts: a smaller size of the font rather than letters lost
    int thickness = 15; // lines
    QString file;       // pictures: the placeholder, relative to the definition's folder
    QImage picture;     // pictures: the placeholder, loaded with the definition

    bool printsValue() const {
        return kind == ObjectKind::Field || kind == ObjectKind::Formula || kind == ObjectKind::Special;
    }
};

struct Section {
    SectionKind kind = SectionKind::Details;
    QString name;
    int height = 0;
    bool visible = false;  // a section the file leaves out is hidden
    std::vector<ReportObject> objects;
};

struct Definition {
    QString name;
    std::vector<DataDefinition> data;
    PageSetup page;
    QString group;  // grouping expression; empty: no groups
    Section sections[kSectionKinds];

    Definition();
    Section& section(SectionKind k) { return sections[static_cast<int>(k)]; }
    const Section& section(SectionKind k) const { return sections[static_cast<int>(k)]; }
    bool shown(SectionKind k) const { return section(k).visible; }
    // The text object of that name in any section, or nullptr.
    const ReportObject* textObject(const QString& name) const;
};

// Reads a definition; an unreadable or malformed file throws DefinitionError naming the file and
// what is wrong. Pictures are resolved against baseDir (the definition's folder).
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
Definition parseDefinition(const QByteArray& json, const QString& baseDir = {});
Definition loadDefinition(const QString& path);
// Where the program keeps the definition of that name: resources/reports/<name>.json, built into
// the program's resources (":/reports/<name>.json").
QString definitionResourcePath(const QString& name);

// Checks a definition as its viewer will use it: every formula parses and refers to fields of
// its data definitions, numbers and texts are not mixed in +, every mean groups on the report's
// group, every object fits its section and the page, the sections fit a page, pictures load,
// and each of namedTexts is a text object of the definition. Returns one line per problem.
QStringList lint(const Definition& def, const QStringList& namedTexts = {});

}  // namespace report
