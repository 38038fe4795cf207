/*
 * Gives each report the name that its viewer window carries as object name.
 */
#include "reports/ReportNames.h"

namespace reports {

QString reportName(Report report) {
    switch (report) {
    case Report::PreKarne: return QStringLiteral("PreKarne");
    case Report::PreListe1: return QStringLiteral("PreListe1");
    case Report::PreGYGKListe: return QStringLiteral("PreGYGKListe");
    case Report::PreEBListe: return QStringLiteral("PreEBListe");
    case Report::PreIsimListe: return QStringLiteral("PreIsimListe");
    case Report::PreKarne2: return QStringLiteral("PreKarne2");
    case Report::PreListeOO: return QStringLiteral("PreListeOO");
    case Report::PreListeOOTel: return QStringLiteral("PreListeOOTel");
    case Report::PreListeD: return QStringLiteral("PreListeD");
    case Report::PreListeD1: return QStringLiteral("PreListeD1");
    case Report::PreListeDNo: return QStringLiteral("PreListeDNo");
    // Leaves the switch for the final return, so every path returns a name. Without a default
    // label, compilers can warn when a new enumerator has no case; until it gets one, it would be
    // named "PreListeD1No".
    case Report::PreListeD1No: break;
    }
    return QStringLiteral("PreListeD1No");
}

}  // namespace reports
