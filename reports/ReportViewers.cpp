#include "reports/ReportViewers.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Pointer.h"
#include "platform/report/ReportViewer.h"

#include <QDir>

#include <exception>

namespace reports {

namespace {

// A report that cannot be made is told, with the engine's own words beneath. The pointer is back
// first: the box is not answered under the hourglass.
void tellFailure(const QString& sentence, const std::exception& e) {
    forms::restoreDefaultPointer();
    forms::dialogs().message(nullptr, forms::withEngineText(sentence, e.what()), forms::MsgButtons::Ok,
                             forms::MsgIcon::Exclamation);
}

}  // namespace

ReportViewers::ReportViewers(std::function<ReportEnvironment()> environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {}

ReportViewers::~ReportViewers() {
    for (auto& w : windows_)
        delete w.data();
}

report::ReportViewer* ReportViewers::window(Report report) const {
    report::ReportViewer* w = windows_[static_cast<size_t>(report)];
    return w && w->isVisible() ? w : nullptr;
}

void ReportViewers::open(Report report, CardSelection cardSelection) {
    if (report::ReportViewer* shown = window(report)) {
        shown->raise();
        shown->activateWindow();
        forms::restoreDefaultPointer();
        return;
    }
    std::optional<LoadedReport> loaded;
    ReportEnvironment environment;
    try {
        environment = environment_();
        environment.cardSelection = std::move(cardSelection);
        loaded = loadReport(report, environment);
    } catch (const std::exception& e) {
        // The program's own definition is unreadable: nothing about the exam is wrong, so the
        // message is not the one for an exam not evaluated.
        tellFailure(QStringLiteral("Rapor okunamadı; döküm alınamıyor."), e);
        return;
    }
    if (!loaded) {
        forms::dialogs().message(nullptr, QString::fromUtf16(kNotEvaluatedMessage), forms::MsgButtons::Ok);
        forms::restoreDefaultPointer();
        return;
    }
    const ViewerDesign& design = viewerDesign(report);
    QPointer<report::ReportViewer>& slot = windows_[static_cast<size_t>(report)];
    if (!slot) {
        slot = new report::ReportViewer();  // no owner: it stands beside the main window
        slot->setObjectName(reportName(report));
    }
    report::ReportViewer* viewer = slot;
    viewer->setWindowTitle(design.caption);
    try {
        viewer->setReport(loaded->definition, std::move(loaded->input));
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("Rapor sayfalanamadı; döküm gösterilemiyor."), e);
        return;
    }
    viewer->adoptConnection(loaded->database);
    // An export is proposed as the report with its exam ("Liste1_7"); the folder of the last one
    // is kept with the installation.
    const QString examNo = environment.context.examNo(design.mode).trimmed();
    viewer->setExportDefaults(examNo.isEmpty() ? design.definition : design.definition + QChar('_') + examNo,
                              QDir(environment.installationFolder).filePath(QLatin1String(kExportSettingsFile)));
    viewer->setWindowState(viewer->windowState() | Qt::WindowMaximized);
    forms::restoreDefaultPointer();
    // The list is shown whether the export was made, cancelled or failed.
    if (design.exportPrompt)
        viewer->promptExport();
    viewer->showMaximized();
    viewer->raise();
    viewer->activateWindow();
}

}  // namespace reports
