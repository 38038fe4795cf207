#pragma once
// The one evaluation run that every mode uses: read sheets in, one result record per sheet, ranks,
// all inside one transaction of the result table's database, with progress through an observer
// and one outcome. No widgets here; the main window's host (app/EvaluationHost.h) puts the status
// line, the progress display, the dialogs and the menu lock around it.
//
// How a mode plugs in:
//  1. Write a Scorer (see Zova2Scorer.h for one):
//     - prepare(): fold the exam's booklet keys with its subject counts (core::PreparedKey) and
//       resolve the result fields it writes (fieldIndex), once before the first sheet;
//     - judge(): judge one read sheet against the key of its booklet (0..4, already checked by the
//       run) into the scorer's own working values, or give the place of a key letter without
//       verdict (the run then stops and rolls back);
//     - write(): set the judged sheet's fields on its result record (record.value() reads what a
//       found record holds); judge() and write() must depend on the sheet alone, since the run may
//       call them twice for one sheet;
//     - rankPlan(): the rank passes made over the finished table, in order.
//  2. Choose a record policy: AddRecords (the table's records are replaced, one new record per
//     sheet) or FindRecords (each sheet's record is sought by the candidate's number on an index;
//     a callback may ask the user for another number or skip the sheet).
//  3. Optionally a StatisticsPass over the whole finished table before the ranks (the first mode's
//     final score); a FieldStatistics when its values come from one field of every record, which
//     the run then makes in the walk that reads the rank keys.
//  4. Call runEvaluation() with the database, the result table's recordset and the read sheets;
//     show the outcome with the messages below.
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
// outcome, checkpoints the database, so the write-ahead log does not stay as large as the run.
RunOutcome runEvaluation(const RunRequest& request);

// ---- Messages of the outcomes -----------------------------------------------------------------

// The refusal of a run over sheets whose booklet letters name no key: every refused sheet (line,
// name, number and letter) up to 20 of them, then how many more.
QString badBookletMessage(const std::vector<ReadSheet>& sheets, std::span<const long> refused, core::Mode mode);

// The key-error message with a third line that names the booklet, the test, the question and the
// character ("Kitapçık B, Genel Yetenek, soru 10: Z").
QString keyErrorMessage(const KeyErrorPlace& place);

}  // namespace evaluation
