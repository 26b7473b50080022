#pragma once

#include <QApplication>

// The one application object of the benchmarks: a widgets application, since the main
// frame's benchmark needs one and a process holds only one. Without a display the
// benchmarks draw off screen.
inline QApplication& BenchApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavora4-bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
