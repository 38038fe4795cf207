#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "app/Ana.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"

namespace app {

namespace {

// Written by the signal handler, read by the event loop: a handler may do nothing but write.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void endOnTerminationSignals(QObject* owner, std::function<void()> end) {
    // Neither end of the pipe goes to a program this one starts.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // A second signal while the ending runs asks for nothing new.
        static bool ending = false;
        if (ending)
            return;
        ending = true;
        {
            // A logout or a shutdown waits for the program to end, and nobody may be there to
            // press a box's button: what the ending has to say goes to standard error.
            const forms::NobodyAtTheScreen unattended;
            end();
        }
        ending = false;
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

int runApplication(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sınav Değerlendirme"));
    QTranslator qtTurkish;
    if (qtTurkish.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);
    Ana ana;
    // Taken before start-up, so a signal during it is not the default ending that leaves the
    // databases' logs behind.
    endOnTerminationSignals(&ana, [&ana] { ana.cikis_Click(); });
    if (!ana.Form_Load())
        return 0;
    ana.show();
    ana.activateWindow();
    const int code = qapp.exec();
    forms::runClosingStep();
    return code;
}

}  // namespace app
