#pragma once

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"

#include <QCoreApplication>
#include <QObject>
#include <benchmark/benchmark.h>

// The application every notification target of the benchmarks needs.
inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "tqwin4-bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A window that reads the record and answers "go on".
class Target : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
        benchmark::DoNotOptimize(record->Value1);
        message->SetReply(1);
        return true;
    }
};
