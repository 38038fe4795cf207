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
