#pragma once
// The twelve reports of the system, each shown in a viewer window of its own name.
#include <QString>

namespace reports {

enum class Report {
    PreKarne,
    PreListe1,
    PreGYGKListe,
    PreEBListe,
    PreIsimListe,
    PreKarne2,
    PreListeOO,
    PreListeOOTel,
    PreListeD,
    PreListeD1,
    PreListeDNo,
    PreListeD1No,
};

inline constexpr Report kAllReports[] = {
    Report::PreKarne,   Report::PreListe1,  Report::PreGYGKListe,  Report::PreEBListe,
    Report::PreIsimListe, Report::PreKarne2, Report::PreListeOO,    Report::PreListeOOTel,
    Report::PreListeD,  Report::PreListeD1, Report::PreListeDNo,   Report::PreListeD1No,
};

// The viewer window's name ("PreKarne").
QString reportName(Report report);

}  // namespace reports
