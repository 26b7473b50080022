#pragma once

#include <QApplication>
#include <memory>

// The one application object of the benchmarks: a widgets application, since the main
// frame's benchmark needs one and a process holds only one. Without a display the
// benchmarks draw off screen. The benchmarks' own main ends it before the program exits:
// left to the exit handlers it would outlive Qt's global objects, which its input devices
// still use when it goes.
inline std::unique_ptr<QApplication>& BenchApplicationObject() {
    static std::unique_ptr<QApplication> app;
    return app;
}

inline QApplication& BenchApplication() {
    std::unique_ptr<QApplication>& app = BenchApplicationObject();
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tavora4-bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}
