#pragma once

#include "KSPICoreTestSupport.h"
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QObject>
#include <vector>

// The owner's side of a loader: keeps every event it receives, in order.
class LoaderRecorder : public QObject {
public:
    struct SEntry {
        KSPILoaderDelegate::EMsg message;
        intptr_t value;
        int32_t result;      // -1 without a result record
        uintptr_t userData;  // of the result record
    };

    bool event(QEvent* e) override {
        if (e->type() != KSPILoaderEvent::EventType())
            return QObject::event(e);
        const auto* loaderEvent = static_cast<KSPILoaderEvent*>(e);
        const auto* result = loaderEvent->Result();
        entries.push_back({loaderEvent->Message(), loaderEvent->Value(), result ? result->Result : -1,
                           result ? result->UserData : 0});
        return true;
    }

    // Runs the event loop until the Finished event of that user data came; its result.
    // Each Finished event is given out once, in whatever order they are asked for.
    int32_t WaitForFinished(uintptr_t userData) {
        for (;;) {
            m_consumed.resize(entries.size(), false);
            for (size_t i = m_first; i < entries.size(); ++i) {
                const SEntry& entry = entries[i];
                if (!m_consumed[i] && entry.message == KSPILoaderDelegate::Finished &&
                    entry.userData == userData) {
                    m_consumed[i] = true;
                    return entry.result;
                }
            }
            while (m_first < entries.size() &&
                   (m_consumed[m_first] || entries[m_first].message != KSPILoaderDelegate::Finished))
                ++m_first;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    // The messages received so far, as letters: S started, F<result> finished, A aborted,
    // P progress.
    std::string Trace() const {
        std::string trace;
        for (const SEntry& entry : entries) {
            switch (entry.message) {
            case KSPILoaderDelegate::Started: trace += 'S'; break;
            case KSPILoaderDelegate::Finished: trace += 'F' + std::to_string(entry.result); break;
            case KSPILoaderDelegate::Aborted: trace += 'A'; break;
            case KSPILoaderDelegate::Progress: trace += 'P'; break;
            }
        }
        return trace;
    }

    std::vector<SEntry> entries;

private:
    std::vector<bool> m_consumed;
    size_t m_first = 0; // entries before it are all given out or not Finished
};

// A started manager with the standard configuration and the application object.
class KSPILoaderTestBase : public KSPICoreTestBase {
protected:
    KSPILoaderTestBase() {
        TestApplication();
        WriteConfig(StandardConfig());
        KSPlugInManager::Instance().Startup(&m_log, PlugInFolder());
    }
    ~KSPILoaderTestBase() override { KSPlugInManager::Instance().Shutdown(); }
};
