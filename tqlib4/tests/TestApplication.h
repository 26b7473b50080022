#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>

// The one application object of a test process, made on first use on the main thread:
// events are delivered only while one exists. A process whose tests need widgets has
// made its widgets application first, and that one serves.
inline QCoreApplication& TestApplication() {
    if (QCoreApplication* made = QCoreApplication::instance())
        return *made;
    static int argc = 1;
    static char name[] = "tavora-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the calling thread's event loop until the flag is set.
inline void ProcessEventsUntil(const std::atomic<bool>& done) {
    TestApplication();
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
