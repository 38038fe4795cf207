#pragma once
// The values of the job the main window is running, shared by the evaluations, the question
// analysis and the progress display. They keep what the last job left in them until the next job
// of their kind sets them again (the report side and tests read them after a run).
#include <cstdint>

namespace core {

struct RunningJob {
    long ProgressTotal = 0;   // an unset total counts as 0
    double ProgressDone = 0;
    // The read sheets of the last evaluation run, its progress base; a 16-bit count that stops at
    // 32767.
    std::int16_t SheetCount = 0;
    // The dy of the exam last evaluated: how many wrong answers cancel one right answer.
    std::int16_t WrongsPerRight = 0;
    // The exam's highest weighted score, the top of the first mode's final-score scale.
    double MaxAsp = 0;
};

}  // namespace core
