#pragma once

#include <QApplication>

// The widgets need a QApplication; another bench of this program may have made a plain
// core application first, which the window benches cannot use.
inline bool WidgetsAvailable() {
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tqiptc4_bench";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
