/*
 * Shows a laid-out report one page at a time and lets the user turn pages, zoom, print and export.
 * setReport keeps the definition and input and lays them out into pages_; every page turn and zoom
 * change then goes through showPage, which updates the page widget and the controls together.
 * Printing paints the pages already laid out, while exporting hands the kept definition and input
 * to exportReport. Both jobs ask through reportDialogs() and can be stopped from its progress
 * display.
 */
#include "platform/report/ReportViewer.h"

#include "platform/forms/Dialogs.h"
#include "platform/report/Export.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// One page on white paper at the viewer's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("page")); }

    // Keeps the pointer, not a copy, so the pages must stay in place while shown; nullptr shrinks
    // the widget to nothing. Size and painting use the same transform, so the widget is just as
    // large as the paper: 11906 twips at 96 dpi and zoom 1 make 794 pixels.
    void show(const Pages* pages, int index, double zoom) {
        pages_ = pages;
        index_ = index;
        zoom_ = zoom;
        const QTransform t = twipsToDevice(*this, zoom_);
        const QRectF paper = t.mapRect(QRectF(0, 0, pages ? pages->width : 0, pages ? pages->height : 0));
        setFixedSize(paper.size().toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!pages_)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setWorldTransform(twipsToDevice(*this, zoom_));
        paintPage(p, *pages_, size_t(index_));
    }

private:
    const Pages* pages_ = nullptr;
    int index_ = 0;
    double zoom_ = 1.0;
};

namespace {
constexpr char kExportFolderKey[] = "DisaAktarma/Klasor";

// Runs a job's progress through the display, when one is shown.
ExportProgress through(ProgressDisplay* display) {
    return [display](int done, int total) { return !display || display->advance(done, total); };
}

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportViewer"));
    setWindowState(Qt::WindowMaximized);
    first_ = button(this, "firstPage", QStringLiteral("|◀"), QStringLiteral("İlk sayfa"));
    previous_ = button(this, "previousPage", QStringLiteral("◀"), QStringLiteral("Önceki sayfa"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    next_ = button(this, "nextPage", QStringLiteral("▶"), QStringLiteral("Sonraki sayfa"));
    last_ = button(this, "lastPage", QStringLiteral("▶|"), QStringLiteral("Son sayfa"));
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("zoom"));
    // Only %1 is replaced and the sign before it stays, so 50 reads %50. The item's data holds the
    // factor, 0.5, which zoom() reads back.
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoom_->addItem(QStringLiteral("%%1").arg(percent), percent / 100.0);
    zoom_->setCurrentIndex(2);
    print_ = button(this, "print", QStringLiteral("Yazdır"), QStringLiteral("Yazdır"));
    export_ = button(this, "export", QStringLiteral("Dışa Aktar"), QStringLiteral("Dışa aktar"));
    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_, zoom_, print_, export_})
        bar->addWidget(w);
    bar->addStretch(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    bar->addWidget(status_);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("pageArea"));
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(area_);
    area_->setWidget(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(area_, 1);
    connect(first_, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous_, &QToolButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { showPage(int(pages_.pages.size()) - 1); });
    // Connected after the initial setCurrentIndex, which therefore does not call showPage while
    // view_ is still to be created.
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { showPage(current_); });
    connect(print_, &QToolButton::clicked, this, [this] { print(); });
    connect(export_, &QToolButton::clicked, this, &ReportViewer::exportClicked);
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(const Definition& def, ReportInput input) {
    def_ = def;
    input_ = std::move(input);
    // Assigned in place, so the address held by the page widget stays good; showPage then resizes
    // and repaints it for the new pages. A FormulaError from the layout passes on to the caller.
    pages_ = report::layout(def_, input_);
    showPage(0);
}

void ReportViewer::adoptConnection(dao::Database db) { db_ = std::move(db); }

void ReportViewer::setExportDefaults(const QString& fileName, const QString& settingsFile) {
    exportName_ = fileName;
    settingsFile_ = settingsFile;
}

double ReportViewer::zoom() const { return zoom_->currentData().toDouble(); }

// Buttons and keys may ask for a page out of range, as the index is clamped here: with 5 pages, -1
// gives 0 and 5 gives 4. With no pages current_ is 0 and the widget gets nullptr.
void ReportViewer::showPage(int index) {
    current_ = std::clamp(index, 0, std::max(0, int(pages_.pages.size()) - 1));
    view_->show(pages_.pages.empty() ? nullptr : &pages_, current_, zoom());
    updateControls();
}

// current_ counts from 0 and the label from 1: the third of five pages reads 3 / 5, and an empty
// report 0 / 0 with every button off.
void ReportViewer::updateControls() {
    const int n = int(pages_.pages.size());
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(n ? current_ + 1 : 0).arg(n));
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < n);
    last_->setEnabled(current_ + 1 < n);
    print_->setEnabled(n > 0);
    export_->setEnabled(n > 0);
}

ReportViewer::ExportResult ReportViewer::promptExport() {
    QString suggested = exportName_.isEmpty() ? def_.name : exportName_;
    if (!settingsFile_.isEmpty()) {
        // The folder of the last successful export is proposed only while it still exists;
        // otherwise the dialog gets the name alone.
        const QString folder = QSettings(settingsFile_, QSettings::IniFormat).value(kExportFolderKey).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            suggested = QDir(folder).filePath(suggested);
    }
    // The status line tells how the last export ended, so it never names an earlier file as the
    // one just written.
    const QString cancelled = QStringLiteral("Dışa aktarma iptal edildi.");
    const QString failed = QStringLiteral("Rapor dışa aktarılamadı.");
    const auto choice = reportDialogs().exportChoice(this, suggested);
    if (!choice || choice->path.isEmpty()) {
        status_->setText(cancelled);
        return ExportResult::Cancelled;
    }
    QString error;
    ExportStatus status;
    {
        const std::unique_ptr<ProgressDisplay> progress =
            reportDialogs().progress(this, QStringLiteral("Rapor dışa aktarılıyor…"));
        status = exportReport(def_, input_, choice->format, choice->path, &error, through(progress.get()));
    }
    switch (status) {
    case ExportStatus::Cancelled:
        status_->setText(cancelled);
        return ExportResult::Cancelled;
    case ExportStatus::Failed:
        status_->setText(failed);
        forms::dialogs().message(this, forms::withEngineText(failed, error.toUtf8().constData()),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
        return ExportResult::Failed;
    case ExportStatus::Written: break;
    }
    status_->setText(QStringLiteral("Rapor dışa aktarıldı: %1").arg(QDir::toNativeSeparators(choice->path)));
    // Reached only when the file was written, so a cancelled or failed export leaves the
    // remembered folder as it was.
    if (!settingsFile_.isEmpty()) {
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(kExportFolderKey, QFileInfo(choice->path).absolutePath());
    }
    return ExportResult::Exported;
}

void ReportViewer::exportClicked() { promptExport(); }

bool ReportViewer::print() {
    if (pages_.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The definition's printer is preselected only if this machine has it; otherwise the default
    // printer stays.
    if (!def_.page.printer.isEmpty() && QPrinterInfo::availablePrinterNames().contains(def_.page.printer))
        printer.setPrinterName(def_.page.printer);
    printer.setDocName(def_.name);
    printer.setFullPage(true);
    // Set before the dialog opens, so that it starts from the report's orientation; printPages
    // applies the pages' layout again afterwards.
    printer.setPageOrientation(pages_.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    if (!reportDialogs().print(this, printer, int(pages_.pages.size())))
        return false;
    const std::unique_ptr<ProgressDisplay> progress = reportDialogs().progress(this, QStringLiteral("Rapor yazdırılıyor…"));
    const ExportProgress advance = through(progress.get());
    // Called after each painted page. On a cancel the job is aborted here, before paintAll ends
    // the painter, and the false makes print() return false too.
    return printPages(pages_, printer, [&](size_t done, size_t total) {
        if (advance(int(done), int(total)))
            return true;
        printer.abort();  // what was painted so far is not sent to the printer
        return false;
    });
}

// The connection taken over by adoptConnection is held as long as the window is open and closed
// with it.
void ReportViewer::closeEvent(QCloseEvent* e) {
    db_.close();
    QWidget::closeEvent(e);
}

// Home and End need Ctrl, while the page keys work with or without it. Other keys go to the base
// class, which lets them travel on to the parent widget.
void ReportViewer::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_PageDown)
        showPage(current_ + 1);
    else if (e->key() == Qt::Key_PageUp)
        showPage(current_ - 1);
    else if (ctrl && e->key() == Qt::Key_Home)
        showPage(0);
    else if (ctrl && e->key() == Qt::Key_End)
        showPage(int(pages_.pages.size()) - 1);
    else
        QWidget::keyPressEvent(e);
}

}  // namespace report
