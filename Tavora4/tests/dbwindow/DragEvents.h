#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// The drag events of a drop sent to a window, each answered as the window's drop target
// answers it: the action taken, none when the event was refused.
namespace DragEvents {

inline Qt::DropAction Enter(QWidget* window, const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(window, &enter);
    return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
}

// The rectangle within which the answer holds goes to answerRect when one is asked for.
inline Qt::DropAction Over(QWidget* window, const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys,
                           QRect* answerRect = nullptr) {
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(window, &move);
    if (answerRect)
        *answerRect = move.answerRect();
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

// Control copies, else the drop moves, as the last move answered.
inline Qt::DropAction Drop(QWidget* window, const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys) {
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    drop.setDropAction((keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

inline void Leave(QWidget* window) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

} // namespace DragEvents
