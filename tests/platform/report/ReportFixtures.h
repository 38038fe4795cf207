#pragma once
// Small definitions and rows for the report engine's tests.
#include "platform/report/Definition.h"
#include "platform/report/Engine.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <vector>

namespace report_fixtures {

// Rows from a header and lists of values; a null QVariant is Null.
inline report::Rows rows(const QStringList& columns, std::initializer_list<std::vector<QVariant>> values) {
    report::Rows r(columns);
    for (const auto& v : values)
        r.append(v);
    return r;
}

inline report::Definition definition(const char* json) { return report::parseDefinition(QByteArray(json)); }

}  // namespace report_fixtures

namespace report_fixtures {

// Builders for definitions written in code.
inline report::ReportObject object(report::ObjectKind kind, const QString& textOrValue, int left, int top,
                                   int width, int height = 240, const QString& name = {}) {
    report::ReportObject o;
    o.kind = kind;
    (kind == report::ObjectKind::Text ? o.text : o.value) = textOrValue;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.name = name;
    return o;
}
inline report::ReportObject text(const QString& t, int left, int top, int width, const QString& name = {}) {
    return object(report::ObjectKind::Text, t, left, top, width, 240, name);
}
inline report::ReportObject field(const QString& formula, int left, int top, int width, int decimals = -1) {
    report::ReportObject o = object(report::ObjectKind::Formula, formula, left, top, width);
    o.decimals = decimals;
    return o;
}

inline report::Section& show(report::Definition& d, report::SectionKind k, const QString& name, int height) {
    report::Section& s = d.section(k);
    s.name = name;
    s.height = height;
    s.visible = true;
    return s;
}

// A definition over one table T of the given fields (names starting with N are numbers).
inline report::Definition overTable(const QStringList& fields) {
    report::Definition d;
    d.name = QStringLiteral("Deneme");
    report::DataDefinition t;
    t.table = QStringLiteral("T");
    for (const QString& f : fields)
        t.fields.push_back({f, f.startsWith(QChar('N')) ? report::FieldKind::Number : report::FieldKind::Text, 20});
    d.data.push_back(t);
    return d;
}

}  // namespace report_fixtures

#include <QProcess>
#include <QStandardPaths>

namespace report_fixtures {

// The text of a PDF page by page, through poppler's pdftotext; empty when the tool is missing.
inline QStringList pdfPages(const QString& pdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace report_fixtures

namespace report_fixtures {

// A list: page header with a filled title, a line per record, means at the end, page numbers.
inline report::Definition smallList() {
    report::Definition d = overTable({"S", "N"});
    show(d, report::SectionKind::PageHeader, "Section2", 1850).objects = {text("", 0, 120, 10560, "Text19"),
                                                                  text("", 0, 600, 10560, "Text23"),
                                                                  text("Sıra", 0, 1440, 480)};
    show(d, report::SectionKind::Details, "Section3", 270).objects = {field("RecordNumber", 0, 0, 480, 0),
                                                              field("{T.S}", 600, 0, 3480),
                                                              field("{T.N}", 4200, 0, 600, 2)};
    show(d, report::SectionKind::ReportFooter, "Section4", 360).objects = {text("Ortalamalar", 2640, 60, 1320),
                                                                   field("Average({T.N})", 4200, 60, 600, 2)};
    show(d, report::SectionKind::PageFooter, "Section5", 331).objects = {field("PageNumber", 9450, 0, 1092)};
    return d;
}

// Records "Aday 1" .. "Aday n" with N = 1 .. n.
inline report::Rows numbered(int n) {
    report::Rows r({"S", "N"});
    for (int i = 1; i <= n; ++i)
        r.append({QStringLiteral("Aday %1").arg(i), i});
    return r;
}

}  // namespace report_fixtures

#include <QMap>
#include <QXmlStreamReader>

namespace report_fixtures {

// One member of a zip file, through unzip; empty when the tool or the member is missing.
inline QByteArray unzipMember(const QString& zip, const QString& member) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!p.waitForFinished(30000))
        return {};
    return p.readAllStandardOutput();
}

inline bool haveUnzip() { return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(); }

// The cells of the first sheet of a workbook: "B3" -> its text, with a leading '#' for a number
// cell ("#12.5"), so a test sees both the value and that it is stored as a number.
inline QMap<QString, QString> xlsxCells(const QString& path) {
    QStringList shared;
    QXmlStreamReader s(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("si"))
            shared << s.readElementText(QXmlStreamReader::IncludeChildElements);
    QMap<QString, QString> cells;
    QXmlStreamReader x(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            if (type == QLatin1String("s"))
                cells[ref] = shared.value(v.toInt());
            else if (type.isEmpty() || type == QLatin1String("n"))
                cells[ref] = QChar('#') + v;
            else
                cells[ref] = v;
        } else if (x.name() == QLatin1String("is")) {
            cells[ref] = x.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return cells;
}

}  // namespace report_fixtures
