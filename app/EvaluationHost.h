#pragma once
// The main window's side of one evaluation run, used by the runner of the modes' plans
// (app/EvaluationRunner.h): the status line, the progress display, the messages, the file dialog,
// the column-layout window, the constants-window hand-off of the menu lock, and the common end that
// every way out of a run passes through (its destructor, so no path can miss it).
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ExamContext.h"
#include "evaluation/EvaluationPlan.h"
#include "evaluation/EvaluationRun.h"
#include "platform/dao/Maintenance.h"

class Ana;

class EvaluationHost {
public:
    explicit EvaluationHost(Ana& ana);
    ~EvaluationHost();
    EvaluationHost(const EvaluationHost&) = delete;
    EvaluationHost& operator=(const EvaluationHost&) = delete;

    void status(const QString& text);
    void message(const QString& text);

    // The exam's constants are missing or unusable: the message, then the mode's constants window,
    // which may keep the menu lock until it closes.
    void constantsMissing(const QString& text);

    // "Bu sınav daha önceden değerlendirilmiş." with OK and Cancel, asked before a run would replace
    // an exam's finished results and before it writes anything; true for OK.
    bool confirmEvaluatingAgain();
    // Whether `table` exists in `database` and holds at least one record.
    static bool holdsRecords(dao::Database& database, const QString& table);

    // The file-open dialog of the evaluations; the chosen path becomes the shared reader path.
    // Empty when cancelled, or (after its message) when no such file exists.
    QString chooseReaderFile();
    // The name typed in an input box, ".dat" added: the course reader program names its files
    // without an extension in its own dialog and writes them with ".dat". The same ends as above.
    QString typeReaderFile();

    // Empties the mode's read-sheet table of `database` and lets the column-layout window turn
    // the reader file into read sheets. Nothing when the window was left without a transfer (the
    // status then says so), or when another program keeps the database locked past the short wait
    // (told as in use; nothing is written).
    std::optional<std::vector<evaluation::ReadSheet>> transferSheets(core::Mode mode, const QString& readerPath,
                                                                     dao::Database& database);

    // The status text of the common end; none keeps the last text the run gave (course achievement).
    std::optional<QString> endStatus = QStringLiteral("Tamamlandı.");
    // The run's SheetCount when the mode counts it its own way (course achievement: 1 plus the lines
    // read); unset: the number of read sheets.
    std::optional<std::int16_t> sheetCount;

    // The progress total of a phase from the number of steps the run makes in it; by default the
    // steps themselves.
    std::function<long(evaluation::RunObserver::Phase, long steps)> progressTotal;

    // Runs the evaluation with the progress, events and status texts of its phases, and shows its
    // outcome, except a refusal: its reason is the mode's own to tell. A database that another
    // program keeps locked past the short wait is told as in use, and nothing is written.
    evaluation::Outcome run(evaluation::RunRequest request, core::Mode mode);

    // An observer that moves the progress display and lets window events through every few
    // milliseconds.
    evaluation::RunObserver observer();

private:
    // The shared reader path when it names a file; else nothing (after its message, when it named one).
    QString existingReaderFile();
    // Whether the write lock the run needs can be had within the short wait; when another program
    // keeps it, says so and nothing is written. Once it was free, the common end tidies the database.
    bool writeLockFree(dao::Database& database);

    // Another program's lock costs every step of the run the short wait of start-up, not the usual
    // one, so the user is told soon. None of the program's own other connections (data-bound
    // panels, report viewers, the set-up windows) holds a lock the run would wait for: they only
    // read meanwhile, and each of their writes ends before the run goes on.
    const dao::ShortLockWait shortWait_;
    Ana& ana_;
    std::vector<dao::Database> written_;
    bool lockLeftToConstantsWindow_ = false;
    qint64 lastPump_ = 0;
};
