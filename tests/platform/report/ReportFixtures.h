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
