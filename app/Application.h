#pragma once
#include <functional>

class QObject;

namespace app {
// Sets up the Qt application (Turkish translations, title) and runs the main window.
int runApplication(int argc, char** argv);

// From now on SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, kill, Ctrl+C) end the program
// through `end`, called from the event loop while `owner` lives. A signal that arrives during a
// long job is taken at the job's next round of events, as the exit command would be; before any
// event loop runs it waits for the first one. `end` runs with nobody at the screen
// (forms::NobodyAtTheScreen): no box it reaches waits for a button, each says its text on
// standard error.
void endOnTerminationSignals(QObject* owner, std::function<void()> end);
}
