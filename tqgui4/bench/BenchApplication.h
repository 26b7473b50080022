#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <vector>

// The one application object of a benchmark program: a widgets application, since windows,
// fonts and painting need one and a process holds only one. Without a display the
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
        static char name[] = "tavora-bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

// For benchmarks that only need the application to exist.
inline void EnsureApplication() {
    BenchApplication();
}

// The enders of the benchmarks' shared objects, run by the benchmarks' main newest first
// and before the application ends: windows, fonts and timers die while it still lives.
inline std::vector<std::function<void()>>& BenchObjectEnders() {
    static std::vector<std::function<void()>> enders;
    return enders;
}

// One object of type T for the whole program, made on first use.
template <class T>
T& BenchObject() {
    static std::unique_ptr<T> object;
    if (!object) {
        object = std::make_unique<T>();
        BenchObjectEnders().push_back([] { object.reset(); });
    }
    return *object;
}
