#pragma once

#include <QApplication>

// The one application object the benchmarks' windows, fonts and painting need.
inline void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tqgui4_bench";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
}
