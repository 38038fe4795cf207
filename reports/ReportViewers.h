#pragma once
// The twelve report viewer windows. Opening a report loads it from the exam's result table and
// shows it maximised in its own window, without an owner; the six lists of the two ZOVA modes are
// first offered for export. A report whose window is still open is brought to the front as it is.
// When the exam cannot be printed the user is told so and no window is shown; so too when the
// report itself cannot be read or laid out, with the engine's words. Either way the mouse pointer
// is the default again when the loading ends.
#include "reports/ReportLoading.h"
#include "reports/ReportNames.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace report {
class Record;
class ReportViewer;
}

namespace reports {

// The settings file, in the installation folder, that remembers the folder of the last export.
inline constexpr char kExportSettingsFile[] = "rapor.ini";

class ReportViewers : public QObject {
    Q_OBJECT
public:
    // environment gives what the loading reads of the running program at the moment of opening.
    explicit ReportViewers(std::function<ReportEnvironment()> environment, QObject* parent = nullptr);
    ~ReportViewers() override;

    // A report card may be handed a record selection by the one caller that needs it; it holds for
    // this loading only, and every other opening prints every record.
    using CardSelection = std::function<bool(const report::Record&)>;
    void open(Report report, CardSelection cardSelection = {});
    // The report's window while it is open (shown); nullptr otherwise.
    report::ReportViewer* window(Report report) const;

private:
    std::function<ReportEnvironment()> environment_;
    std::array<QPointer<report::ReportViewer>, std::size(kAllReports)> windows_;
};

}  // namespace reports
