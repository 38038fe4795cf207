/*
 * Keeps two replaceable functions, one for ending the program and one for the closing step. A
 * handler set for ending takes over completely, so endProgram then does not run the closing step
 * itself.
 */
#include "platform/forms/Program.h"

#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
std::function<void()>& closing() {
    static std::function<void()> c;
    return c;
}
}  // namespace

void runClosingStep() {
    if (closing())
        closing()();
}

void endProgram() {
    if (handler()) {
        handler()();
        return;
    }
    runClosingStep();
    std::fflush(nullptr);
    std::exit(0);
}

void setEndProgramHandler(std::function<void()> h) { handler() = std::move(h); }
void setClosingStep(std::function<void()> step) { closing() = std::move(step); }

}  // namespace forms
