// The question analysis of the hidden items fre1 (over the whole exam) and fre2 (by group), and the
// two selections of the report side that no command reaches: the missed-question panel and the
// earlier-exams panel. The counting and the writing are reports/QuestionAnalysis; here the
// question, the status line, the progress display, the lock and the messages around it.
#include "app/Ana.h"

#include "app/Module1.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Pointer.h"
#include "platform/forms/Twips.h"
#include "reports/EarlierExamsPanel.h"
#include "reports/MissedQuestionPanel.h"
#include "reports/QuestionAnalysis.h"
#include "reports/ReportChoices.h"

#include <QApplication>
#include <QDateTime>

namespace {

// Window events get through every few milliseconds while a run goes on.
constexpr qint64 kEventIntervalMs = 50;

}  // namespace

void Ana::fre1_Click() { questionAnalysisCommand(false); }
void Ana::fre2_Click() { questionAnalysisCommand(true); }

void Ana::questionAnalysisCommand(bool byGroup) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const forms::MsgResult answer =
        forms::dialogs().message(this, QStringLiteral("Hesaplanacak mı?"), forms::MsgButtons::YesNoCancel);
    const core::Mode mode = checkedMode();
    // The second mode has no question analysis. On No (and after a run) the window that would show
    // the analysis is no part of the program: nothing is opened.
    if (answer == forms::MsgResult::Yes && mode != core::Mode::Zova2) {
        setStatus(QStringLiteral("Soru Analizi yapılıyor..."));
        Module1::DisableMainMenus();
        if (mode == core::Mode::Zova)
            byGroup ? AnalyzeZovaQuestionsByGroup() : AnalyzeZovaQuestions();
        else
            byGroup ? AnalyzeDersBasariQuestionsByGroup() : AnalyzeDersBasariQuestions();
        forms::restoreDefaultPointer();
        Module1::EnableMainMenus();
        setStatus(QString());
        if (AnalysisDone)
            setStatus(QStringLiteral("Soru Analizi yapıldı."));
    }
    forms::restoreDefaultPointer();
    HideProgress();
}

void Ana::AnalyzeZovaQuestions() { analyzeQuestions(core::Mode::Zova, false); }
void Ana::AnalyzeDersBasariQuestions() { analyzeQuestions(core::Mode::DersBasari, false); }
void Ana::AnalyzeZovaQuestionsByGroup() { analyzeQuestions(core::Mode::Zova, true); }
void Ana::AnalyzeDersBasariQuestionsByGroup() { analyzeQuestions(core::Mode::DersBasari, true); }

void Ana::analyzeQuestions(core::Mode mode, bool byGroup) {
    AnalysisDone = true;
    const bool zova = mode == core::Mode::Zova;
    dao::Recordset& frequencies = databases_.recordset(mode, byGroup ? "Frekans1" : "Frekans");
    qint64 lastPump = QDateTime::currentMSecsSinceEpoch();
    auto pump = [&lastPump](bool always) {
        const qint64 t = QDateTime::currentMSecsSinceEpoch();
        if (always || t - lastPump >= kEventIntervalMs) {
            QCoreApplication::processEvents();
            lastPump = t;
        }
    };
    reports::AnalysisObserver observer;
    observer.status = [this](const QString& text) { setStatus(text); };
    observer.start = [this](long records) {
        job_.ProgressTotal = records;
        job_.ProgressDone = 0;
        ShowProgress();
    };
    observer.record = [this, &pump] {
        job_.ProgressDone += 1;
        UpdateProgress();
        pump(false);
    };
    observer.alive = [&pump] { pump(false); };

    const reports::AnalysisResult result = reports::runQuestionAnalysis({
        .mode = mode,
        .byGroup = byGroup,
        .database = databases_.database(mode),
        .resultTable = databases_.resultTable(mode),
        .frequencies = frequencies,
        .constants = zova ? &databases_.constants(mode) : nullptr,
        .context = core::examContext(),
        .observer = observer,
    });
    if (result.outcome != reports::AnalysisOutcome::Done) {
        forms::dialogs().message(this, reports::analysisMessage(result));
        AnalysisDone = false;
    }
    HideProgress();
}

void Ana::AddItemAnalysisFields() { reports::AddItemAnalysisFields(databases_.database(core::Mode::Zova)); }

// ---- Missed-question panel ------------------------------------------------------------------------

reports::MissedQuestionPanel* Ana::missedQuestionPanel() {
    if (!Frame12)
        Frame12 = new reports::MissedQuestionPanel(client() ? client() : static_cast<QWidget*>(this));
    return Frame12;
}

void Ana::ShowMissedQuestionFrame() { missedQuestionPanel()->showFor(checkedMode()); }

// ---- Earlier-exams panel --------------------------------------------------------------------------

reports::EarlierExamsPanel* Ana::earlierExamsPanel() {
    if (!Frame4) {
        buildExamPanels();
        Frame4 = new reports::EarlierExamsPanel(*reportChoices, client() ? client() : static_cast<QWidget*>(this));
        Frame4->setLockRelease([] { Module1::EnableMainMenus(); });
    }
    return Frame4;
}

void Ana::ShowExamSelectionFrame() {
    Module1::DisableMainMenus();
    setStatus(QString());
    earlierExamsPanel()->open(checkedMode(), &databases_.constants(core::Mode::Zova), core::examContext().ZovaExamNo);
}
