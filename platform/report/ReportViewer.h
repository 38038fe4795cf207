#pragma once
// The report viewer: a maximised window that shows a report page by page, with page navigation,
// zoom, printing through the system's print dialog and export (PDF, XLSX, CSV). A viewer may hold
// the database connection its report was read through; closing the window closes it.
#include "platform/dao/Dao.h"
#include "platform/report/Definition.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Lays the report out and shows its first page. FormulaError when a formula does not parse.
    void setReport(const Definition& def, ReportInput input);
    // The connection to close with the window.
    void adoptConnection(dao::Database db);
    // The file name an export proposes (without extension; the definition's name by default) and
    // the settings file that remembers the folder of the last export (none: the home folder is
    // proposed and nothing is remembered).
    void setExportDefaults(const QString& fileName, const QString& settingsFile);

    enum class ExportResult { Cancelled, Exported, Failed };
    // Asks for a format and destination and writes the report there, with a progress display
    // that can stop it; a failure is told to the user. The status line names the file written, or
    // says that the export was cancelled or failed.
    ExportResult promptExport();
    // Prints through the print dialog with a progress display; false when cancelled, stopped or
    // the printer failed.
    bool print();

    const Pages& pages() const { return pages_; }
    int currentPage() const { return current_; }  // 0-based
    void showPage(int index);
    double zoom() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void exportClicked();
    void updateControls();

    Definition def_;
    ReportInput input_;
    Pages pages_;
    int current_ = 0;
    dao::Database db_;
    QString exportName_;
    QString settingsFile_;
    QToolButton *first_, *previous_, *next_, *last_, *print_, *export_;
    QLabel* pageLabel_;
    QLabel* status_;
    QComboBox* zoom_;
    QScrollArea* area_;
    PageView* view_;
};

}  // namespace report
