#pragma once
// Layout: a definition and its input become pages of positioned items, with no painting and no
// database. The page header tops every page, room is kept for the page footer, a section that does
// not fit what is left of a page starts the next one, groups print with their header and footer
// (a group footer on the page of its group's last line), the report footer follows the last
// record, and hidden sections take no room.
#include "platform/report/Definition.h"
#include "platform/report/Engine.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace report {

struct PageItem {
    enum class Kind { Text, Line, Picture };
    Kind kind = Kind::Text;
    QRect rect;         // twips from the paper's top left corner
    QString text;       // kept as it is: blanks stay, the painter clips at the rect
    int font = 0;       // index into Pages::fonts
    Align align = Align::Left;  // resolved: never Auto
    int thickness = 0;  // lines
    QImage picture;     // pictures
    QString object;     // the object's name, when it has one
    SectionKind section = SectionKind::Details;
};

struct Page {
    std::vector<PageItem> items;
};

struct Pages {
    int width = 0, height = 0;  // the paper in twips, turned by the orientation
    Orientation orientation = Orientation::Portrait;
    std::vector<FontSpec> fonts;
    std::vector<Page> pages;

    int fontIndex(const FontSpec& f);
    // The text items of one page, top to bottom and left to right (for tests and searches).
    QStringList texts(size_t page) const;
};

// FormulaError when a formula of the definition does not parse (lint finds those first).
Pages layout(const Definition& def, const ReportInput& input);

}  // namespace report
