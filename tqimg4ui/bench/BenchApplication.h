#pragma once

#include <QApplication>

// The one application of a benchmark program, made by the first benchmark that needs it.
inline void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tqimg4ui_bench";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
}
