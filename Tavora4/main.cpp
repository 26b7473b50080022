// The program: makes the application, runs the start-up, the event loop and the shut-down.
#include "TQMallocPolicy.h"
#include "res/ProgramIcon.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    // Nothing more can be done from a signal handler when the pipe is full.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the program as the main window's close command does, so that the
// shut-down saves the user's state; they reach the event loop through a pipe.
void WatchTerminateSignals(QSocketNotifier& notifier) {
    QObject::connect(&notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        if (CMainFrame* frame = TavoraApp() ? TavoraApp()->GetMainFrame() : nullptr)
            frame->close();
        else
            QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The command line names at most one file to open; Qt took its own arguments already.
QString CommandLineFile() {
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

} // namespace

int main(int argc, char* argv[]) {
    TQSetMallocPolicy();
    QApplication application(argc, argv);
    // Every window shows the program's icon, and the desktop matches them to its entry.
    QApplication::setWindowIcon(CProgramIcon::Icon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(CProgramIcon::Name));
    CTavoraApp app;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    WatchTerminateSignals(notifier);
    if (!app.InitInstance(CommandLineFile())) {
        app.ExitInstance();
        return 1;
    }
    QApplication::exec();
    return app.ExitInstance();
}
