#pragma once
// The one evaluation run that every mode uses: read sheets in, one result record per sheet, ranks,
// all inside one transaction of the result table's database, with progress through an observer
// and one outcome. No widgets here; the main window's host (app/EvaluationHost.h) puts the status
// line, the progress display, the dialogs and the menu lock around it.
//
// How a mode plugs in: through its plan (EvaluationPlan.h), which sits beside its scorer and which
// the main window's runner (app/EvaluationRunner.h) takes through the steps every mode shares.
//  1. The plan's facts: its result table and the steps that make it ready (prepareTable,
//     createTable, upgradeTable; a step left empty is not made, a failing one is skipped, and a
//     table that cannot then be opened ends the run before anything is written), when the run asks
//     before it replaces results (askAgain), how the reader file is named (readerFile) and where the
//     read sheets come from (sheetSource: the column-layout window, or the plan's readOwnFile()).
//  2. Its hooks for the exam: lookUpConstants() and constantsFound(), lookUpKeys(), and the
//     progress total of each phase (progressTotal(), sheetCount()).
//  3. makeScorer() gives the mode's Scorer (RunInterfaces.h; see Zova2Scorer.h for one):
//     - prepare(): fold the exam's booklet keys with its subject counts (core::PreparedKey) and
//       resolve the result fields it writes (fieldIndex), once before the first sheet;
//     - judge(): judge one read sheet against the key of its booklet (0..4, already checked by the
//       run) into the scorer's own working values, or give the place of a key letter without
//       verdict (the run then stops and rolls back);
//     - write(): set the judged sheet's fields on its result record (record.value() reads what a
//       found record holds); judge() and write() must depend on the sheet alone, since the run may
//       call them twice for one sheet;
//     - rankPlan(): the rank passes made over the finished table, in order.
//  4. The record policy follows from findByIndex: empty, AddRecords (the table's records are
//     replaced, one new record per sheet); an index, FindRecords on it (each sheet's record is
//     sought by the candidate's number, and numberNotFoundQuestion() asks for another number or
//     lets the user skip the sheet).
//  5. makeStatistics() may give a StatisticsPass over the whole finished table before the ranks (the
//     first mode's final score); a FieldStatistics when its values come from one field of every
//     record, which the run then makes in the walk that reads the rank keys. refusalMessage() is
//     what the user is told, with the constants window, when it refuses the table.
// The runner then calls runEvaluation() with the database, the result table's recordset and the
// read sheets, and the host shows the outcome with the messages below.
//
// Whatever the mode, a stop (a booklet without key, a key error, a database failure) leaves the
// result table exactly as it was before the run.
#include <QString>

#include <functional>
#include <span>
#include <vector>

#include "core/ExamContext.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/RunInterfaces.h"
#include "evaluation/RunObserver.h"
#include "platform/dao/Dao.h"

namespace evaluation {

enum class Outcome {
    Done,
    BadBooklet,     // booklet letters that name no key; nothing was written
    KeyError,       // a key letter without verdict; everything written was rolled back
    DatabaseError,  // a write failed; everything written was rolled back
    Refused,        // the statistics pass refused the finished table; everything was rolled back
};

struct RunOutcome {
    Outcome outcome = Outcome::Done;
    long records = 0;                 // result records written (0 unless Done)
    long sheetIndex = -1;             // 0-based index of the sheet that stopped the run
    std::vector<long> refusedSheets;  // BadBooklet: every sheet whose booklet names no key
    KeyErrorPlace keyError;           // KeyError
    QString error;                    // DatabaseError: the engine's text
    dao::Error::Code errorCode = dao::Error::Sql;  // DatabaseError: what kind of failure it was
};

struct RunRequest {
    dao::Database& database;
    // A table recordset on the result table, opened from `database`; closed during the run and open
    // again on the table as it then stands, however the run ends.
    dao::Recordset& resultTable;
    const std::vector<ReadSheet>& sheets;
    Scorer& scorer;
    RecordPolicy policy = AddRecords{};
    StatisticsPass* statistics = nullptr;
    RunObserver observer = {};
    // Work that must stand or fall with the results, done first inside the run's transaction. A
    // dao::Error in it ends the run as a database failure.
    std::function<void(dao::Database&)> firstInTransaction = {};
};

// The run: checks every booklet letter first, then, inside one transaction, writes the records in
// sheet order, makes the statistics pass and the rank passes, and commits. Its end, whatever the
// outcome, folds the write-ahead log back into the file as far as that needs no wait for another
// program's reader (dao::foldLogWithoutWaiting), so the log does not stay as large as the run.
RunOutcome runEvaluation(const RunRequest& request);

// ---- Messages of the outcomes -----------------------------------------------------------------

// The refusal of a run over sheets whose booklet letters name no key: every refused sheet (line,
// name, number and letter) up to 20 of them, then how many more.
QString badBookletMessage(const std::vector<ReadSheet>& sheets, std::span<const long> refused, core::Mode mode);

// A database step of a run that failed, as the user is told it: what failed, then on lines of
// their own why, in the user's words when the reason is the user's to act on (another program
// holds the database, the disk is full), or else the engine's own text.
QString failureMessage(const QString& whatFailed, dao::Error::Code code, const QString& engineText);
QString failureMessage(const QString& whatFailed, const dao::Error& error);

// The key-error message with a third line that names the booklet, the test, the question and the
// character ("Kitapçık B, Genel Yetenek, soru 10: Z").
QString keyErrorMessage(const KeyErrorPlace& place);

}  // namespace evaluation
