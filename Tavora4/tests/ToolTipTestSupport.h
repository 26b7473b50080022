#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

// Closes the tip windows at once: they would otherwise outlive the application object.
inline void CloseToolTips() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Asks a control for its tip as the mouse resting on it would: the tip shown, or empty.
inline QString ShownToolTip(QWidget* control) {
    CloseToolTips();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(control, &help);
    const QString text = QToolTip::text();
    CloseToolTips();
    return text;
}
