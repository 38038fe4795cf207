#pragma once
// "The program ends at once" goes through this one function, so a test can see that it was asked.
#include <functional>

namespace forms {

// Ends the program at once, without a question: runs the closing step first (whatever the
// program must leave behind whole, its databases above all), then ends. A test's handler replaces
// both: it records the call and comes back, so callers return straight after calling it.
void endProgram();

// Replaces what ending does. An empty function restores the real ending.
void setEndProgramHandler(std::function<void()> handler);

// What every way out runs before the program ends (the main window closes its databases there).
// An empty function runs nothing.
void setClosingStep(std::function<void()> step);
// Runs the closing step now (the window's own close and the end of the event loop come here too).
void runClosingStep();

}  // namespace forms
