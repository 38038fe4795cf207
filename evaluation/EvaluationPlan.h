#pragma once
// What one mode's evaluation is, for the window that runs it: every mode goes through the same
// steps (constants, reader file, result table, read sheets, keys, the run of EvaluationRun.h), and
// a plan gives the mode's facts and hooks for them. Each mode's plan sits beside its scorer; the
// main window's runner (app/EvaluationRunner.h) drives any of them. No widgets here.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ExamContext.h"
#include "core/RunningJob.h"
#include "evaluation/EvaluationRun.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/RunObserver.h"
#include "evaluation/StoredConstants.h"
#include "platform/dao/Dao.h"

namespace evaluation {

class EvaluationPlan {
public:
    // How the run gets the reader file's path.
    enum class ReaderFile {
        Chosen,  // in the evaluations' file-open dialog
        Typed,   // typed in an input box without its extension, which ".dat" then follows
    };
    // When the run asks "Bu sınav daha önceden değerlendirilmiş." before it goes on.
    enum class AskAgain {
        Never,
        WhenItHoldsRecords,  // the table holds finished results, which the run would replace
        WhenItExists,        // the table is there at all; it is then taken as it stands, not upgraded
    };
    // Where the read sheets come from.
    enum class SheetSource {
        LayoutWindow,  // the column-layout window turns the reader file into read sheets
        OwnReader,     // readOwnFile() reads them at fixed columns and writes them itself
    };
    using TableStep = void (*)(dao::Database&, const QString&);

    EvaluationPlan(core::Mode mode, QString examNo) : mode(mode), examNo(std::move(examNo)) {}
    virtual ~EvaluationPlan() = default;
    EvaluationPlan(const EvaluationPlan&) = delete;
    EvaluationPlan& operator=(const EvaluationPlan&) = delete;

    const core::Mode mode;
    const QString examNo;
    ReaderFile readerFile = ReaderFile::Chosen;
    SheetSource sheetSource = SheetSource::LayoutWindow;

    // The exam's result table, made ready before the reader file is read: `prepareTable` is given
    // it closed before it is opened, `upgradeTable` when it can be opened and `createTable` when it
    // cannot (a WhenItExists table that opens is taken as it stands: neither of the first two). A
    // step left empty is not made and a step that fails is skipped, each alike (makeTableStep); a
    // table that then cannot be opened ends the run there, before anything is written.
    QString resultTable;
    AskAgain askAgain = AskAgain::WhenItHoldsRecords;
    TableStep prepareTable = nullptr;
    TableStep createTable = nullptr;
    TableStep upgradeTable = nullptr;
    // Makes one of the table steps on `resultTable`: nothing when it is left empty, and a dao::Error
    // in it is swallowed (the step is skipped).
    void makeTableStep(TableStep step, dao::Database& database) const;

    // Not empty: each sheet's record is found by the candidate's number on this index of the result
    // table (FindRecords), and a number that is not found is asked for with numberNotFoundQuestion().
    QString findByIndex;
    // The run's common end keeps the last status text of the run instead of "Tamamlandı.".
    bool keepsLastStatus = false;

    // Looks the exam's constants up in the mode's constants table and keeps them.
    virtual ConstantsLookup lookUpConstants(dao::Recordset& constants) = 0;
    // What the found constants set for the rest of the program.
    virtual void constantsFound(core::RunningJob& job, core::ExamContext& context) const = 0;
    // Looks the exam's booklet keys up in the mode's key table and keeps them; false when there are
    // none.
    virtual bool lookUpKeys(dao::Recordset& keys) = 0;

    // OwnReader: the file's sheets, written to the mode's read-sheet table in a transaction of their
    // own (before the keys are looked at, so a run that stops there leaves them for the check
    // window); nothing when the file cannot be read or the sheets not written, `failure` says why.
    struct OwnSheets {
        std::optional<std::vector<ReadSheet>> sheets;
        QString failure;
    };
    virtual OwnSheets readOwnFile(const QString& path, dao::Database& database);
    // The run's SheetCount when the mode counts it its own way; unset: the number of read sheets.
    virtual std::optional<std::int16_t> sheetCount() const { return std::nullopt; }

    // Made once the keys are found, with the constants and keys kept.
    virtual std::unique_ptr<Scorer> makeScorer() const = 0;
    virtual std::unique_ptr<StatisticsPass> makeStatistics() const { return nullptr; }
    virtual QString numberNotFoundQuestion(const ReadSheet& sheet, const QString& notFound) const;

    // The progress total of a phase from the steps the run makes in it and the run's SheetCount.
    virtual long progressTotal(RunObserver::Phase phase, long steps, std::int16_t sheetCount) const;
    // What is told, with the constants window, when the statistics pass refused the run.
    virtual QString refusalMessage() const { return {}; }
};

}  // namespace evaluation
