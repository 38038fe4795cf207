#pragma once
// What a report viewer loads, without its window: the mode's database opened for reading beside
// the main window's connection, the exam's result table in the order of the chosen index, the
// named texts and, for the course-achievement lists, the logo. The twelve viewers differ only in
// the values of their design below.
#include "core/ExamContext.h"
#include "platform/dao/Dao.h"
#include "platform/report/Definition.h"
#include "platform/report/Engine.h"
#include "reports/ReportNames.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace reports {

// Shown when an exam's result table or its index cannot be opened.
inline constexpr char16_t kNotEvaluatedMessage[] =
    u"Bu sınav değerlendirilmemiş. Lütfen değerlendirme işleminden sonra döküm alın";

struct ViewerDesign {
    Report report;
    QString caption;            // the window's caption
    QString definition;         // the report definition's name
    core::Mode mode;
    bool card = false;          // a report card: joins the key of each candidate's booklet
    bool nameList = false;      // its own index rule: "E_Adi" for that order, else "Numara"; fills no text
    bool exportPrompt = false;  // offers the list for export before it is shown
    QString logoSection = {};   // the section whose formatting prints the logo; empty: no logo
};
const ViewerDesign& viewerDesign(Report report);

// The named texts a viewer fills, in the order it fills them.
QStringList namedTexts(Report report);

// The path of a report definition among the program's resources.
QString definitionPath(const QString& name);

// What a loading reads of the running program.
struct ReportEnvironment {
    QString installationFolder;  // the databases and logo.bmp are found here
    core::ExamContext context;
    QString sortIndex;           // ReportSortIndex
    QString sortCaption;         // ReportSortCaption
    bool logoOnLists = false;
    // The record selection of a report card. Only the caller that needs one hands it over; it
    // applies to this loading alone.
    std::function<bool(const report::Record&)> cardSelection;
};

struct LoadedReport {
    report::Definition definition;
    report::ReportInput input;
    dao::Database database;  // the viewer's own connection, closed with its window
};

// The index the report's result table is opened through.
QString resultIndex(Report report, const QString& sortIndex);
// The title of a list: date + " Tarihinde yapılan " + number without blanks around it + the mode's
// words.
QString examTitle(core::Mode mode, const core::ExamContext& context);

// Loads the report; nothing when the exam cannot be printed (no database, no result table because
// the exam has not been evaluated or the mode has no exam, no such index). A failure after that
// (a key record that cannot be read, a logo that does not load) is passed over. Throws
// report::DefinitionError only when the program's own definition is unreadable.
std::optional<LoadedReport> loadReport(Report report, const ReportEnvironment& environment);

}  // namespace reports
