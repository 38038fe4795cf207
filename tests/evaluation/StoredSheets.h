#pragma once
// The read sheets a read-sheet table holds, in table order, for setting what a transfer stored
// against what it handed on.
#include "evaluation/ReadSheet.h"
#include "platform/dao/Dao.h"

#include <vector>

namespace evaluation_tests {

inline std::vector<evaluation::ReadSheet> storedSheets(dao::Recordset& rs) {
    std::vector<evaluation::ReadSheet> out;
    const bool withTur = rs.tableDef().field(QStringLiteral("E_Tur")) != nullptr;
    if (rs.recordCount() <= 0) return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        evaluation::ReadSheet s;
        s.E_GrNO = rs.text(QStringLiteral("E_GrNO"));
        s.E_Adi = rs.text(QStringLiteral("E_Adi"));
        s.E_CevSos = rs.text(QStringLiteral("E_CevSos"));
        s.E_CevFen = rs.text(QStringLiteral("E_CevFen"));
        s.E_Kit = rs.text(QStringLiteral("E_Kit"));
        if (withTur) s.E_Tur = rs.text(QStringLiteral("E_Tur"));
        s.E_Tel = rs.text(QStringLiteral("E_Tel"));
        out.push_back(s);
    }
    return out;
}

// The same sheet, the line number aside (the table does not keep it).
inline bool sameSheet(const evaluation::ReadSheet& a, const evaluation::ReadSheet& b) {
    return a.E_GrNO == b.E_GrNO && a.E_Adi == b.E_Adi && a.E_CevSos == b.E_CevSos && a.E_CevFen == b.E_CevFen &&
           a.E_Kit == b.E_Kit && a.E_Tur == b.E_Tur && a.E_Tel == b.E_Tel;
}

}  // namespace evaluation_tests
