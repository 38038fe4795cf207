#pragma once
// What an evaluation tells the window that runs it while it goes on: the phase it is in and the
// steps it has made, so the progress display moves and window events get through.
#include <functional>

namespace evaluation {

struct RunObserver {
    enum Phase { Transfer, Sheets, Statistics, Ranks };
    // A phase starts, with the number of steps it will make.
    std::function<void(Phase, long steps)> phase;
    // `steps` more steps are done; 0 says only that the run is still going (the host may let
    // window events through).
    std::function<void(long steps)> advance;

    void start(Phase p, long steps) const {
        if (phase) phase(p, steps);
    }
    void step(long steps = 1) const {
        if (advance) advance(steps);
    }
};

}  // namespace evaluation
