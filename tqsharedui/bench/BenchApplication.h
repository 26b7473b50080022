#pragma once

#include <QApplication>

// The one widgets application of the benchmark program, made on first use.
inline void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tqsharedui_bench";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
}
