#pragma once

#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "foundation/ShellNotifyHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <vector>

// A notification window stand-in: keeps a copy of every event it is sent.
class CNotifyRecorder : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() != CShellNotifyHandler::NotifyMessage())
            return false;
        received.push_back(*reinterpret_cast<const SShellNotifyEvent*>(message->LParam()));
        return true;
    }

    // Runs the event loop until count events arrived (at most three seconds), then a
    // little longer, so that an event too many would show.
    void WaitFor(size_t count) {
        GuiTestApplication();
        QElapsedTimer timer;
        timer.start();
        while (received.size() < count && timer.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::vector<SShellNotifyEvent> received;
};

inline SShellNotifyEvent FolderUpdate(const QString& path, const QString& folder = {},
                                      uint32_t folderOid = 0) {
    SShellNotifyEvent e;
    e.event = ShellNotifyCode::UpdateDir;
    e.path = path;
    e.folder = folder;
    e.folderOid = folderOid;
    return e;
}
