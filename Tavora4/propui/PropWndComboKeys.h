#pragma once

#include "propui/PropWndNotifier.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

// The keys both in-place lists answer before the list itself sees them (Tab would
// otherwise move the focus on): Escape ends editing without storing, Tab and Shift+Tab
// ask for the next or the previous row, Enter does nothing. Once finished, every key is
// the list's own.
namespace PropWndComboKeys {

// True when the event was one of those keys and has been acted on.
inline bool Handle(QWidget& control, CPropWndNotifier& notifier, QEvent& event) {
    if (event.type() != QEvent::KeyPress || notifier.IsFinished())
        return false;
    auto& key = static_cast<QKeyEvent&>(event);
    switch (key.key()) {
    case Qt::Key_Escape:
        key.accept();
        notifier.Finish(&control, 0);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key.accept();
        notifier.Tab(&control, key.key() == Qt::Key_Backtab ||
                                   (key.modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.accept();
        return true;
    default:
        return false;
    }
}

} // namespace PropWndComboKeys
