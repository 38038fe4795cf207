#pragma once
// The question analysis of an exam: reads the exam's result table, counts its answers
// (QuestionFrequencies.h) and replaces the rows of the mode's frequency table, Frekans over the
// whole exam or Frekans1 by group, in one transaction. The first mode and course achievement have
// one; the second mode has none. No widgets: the main window shows the status texts, the progress
// and the messages around it through the observer and the outcome.
#include <QString>

#include <functional>

#include "core/ExamContext.h"
#include "platform/dao/Dao.h"
#include "reports/QuestionFrequencies.h"

namespace reports {

// What the window hears while a run goes on.
struct AnalysisObserver {
    // "Yüzdeler hesaplanıyor..." before the rows of the whole exam are written.
    std::function<void(const QString&)> status;
    // The record pass starts over `records` records (not called for an empty table).
    std::function<void(long records)> start;
    // One more record counted.
    std::function<void()> record;
    // Still going (while the rows are written): window events may be let through.
    std::function<void()> alive;
};

enum class AnalysisOutcome {
    Done,
    NoExam,        // no exam chosen in the mode: "Sınav no girilmedi"
    NotEvaluated,  // the exam's result table cannot be read: "Bu sınav değerlendirilmemiş"
    WriteFailed,   // the rows could not be written: the last analysis stands as it was
};

struct AnalysisResult {
    AnalysisOutcome outcome = AnalysisOutcome::Done;
    long records = 0;  // result records counted
    long rows = 0;     // rows written
    QString error;     // WriteFailed: the engine's text
};

struct AnalysisRequest {
    core::Mode mode;
    bool byGroup = false;
    dao::Database& database;
    // Holds the exam's result table after the run (a table recordset), however it ended once the
    // table could be opened.
    dao::Recordset& resultTable;
    // A table recordset over the mode's Frekans (or Frekans1 by group); left on its index "Kitap".
    dao::Recordset& frequencies;
    // The first mode's constants table, for the question counts of its two parts; may be null.
    dao::Recordset* constants = nullptr;
    const core::ExamContext& context;
    AnalysisObserver observer = {};
};

// The parts a mode's analysis covers, their keys and positions. The first mode: "Sözel" over
// E_CEVSOS and "Sayısal" over E_CEVFEN, each over the sum of its six subjects' question counts in
// the exam's constants (120 when the constants give none), never more than the 120 positions of
// an answer string. Course achievement: one part named by the course, over the context's question
// count. Empty for the second mode.
std::vector<FrequencyPart> analysisParts(core::Mode mode, const core::ExamContext& context,
                                         dao::Recordset* constants);

// The messages of the outcomes that stop a run.
QString analysisMessage(const AnalysisResult& result);

// Runs the analysis. Frekans is touched only once the exam's result table has been read in full,
// so an exam that was not evaluated leaves the last analysis as it was.
AnalysisResult runQuestionAnalysis(const AnalysisRequest& request);

// Appends the seven item-analysis fields to frekansF of sinav.mdb: UstD, AltD (16-bit),
// UstYuzde, AltYuzde, Gucluk, Ayirt (single) and Yorum (text 30). The first failing field ends it,
// with the fields before it appended; throws that dao::Error.
void AddItemAnalysisFields(dao::Database& sinav);

}  // namespace reports
