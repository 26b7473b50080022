/*
 * Writes one byte to a descriptor named by the environment when the watched window gets its first
 * paint event, then closes the descriptor.
 */
#include "shell/FirstPaintReport.h"

#include <QEvent>
#include <QWidget>
#include <unistd.h>

void CFirstPaintReport::Watch(QWidget* window) {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue(VariableName, &ok);
    if (!ok || fd < 0 || !window)
        return;
    // The window owns the watcher; it ends with the window.
    auto* report = new CFirstPaintReport(fd);
    report->setParent(window);
    window->installEventFilter(report);
}

bool CFirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && m_fd >= 0) {
        const char byte = 'P';
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &byte, 1);
        ::close(m_fd);
        // Later paints find -1 and do not touch a number that may since belong to another file.
        m_fd = -1;
    }
    return QObject::eventFilter(watched, event);
}
