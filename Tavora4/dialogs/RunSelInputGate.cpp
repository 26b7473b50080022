#include "dialogs/RunSelInputGate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

CRunSelInputGate::CRunSelInputGate(QWidget* feedback)
    : m_feedback(feedback), m_modalBefore(QApplication::activeModalWidget()) {
    QCoreApplication::instance()->installEventFilter(this);
}

CRunSelInputGate::~CRunSelInputGate() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CRunSelInputGate::MayReceive(QWidget* receiver) const {
    QWidget* window = receiver->window();
    if (m_feedback && window == m_feedback->window())
        return true;
    // A box opened while the run pumps (the main window's busy message) runs its own loop
    // inside the pump and must be answerable.
    return window->isModal() && window != m_modalBefore;
}

bool CRunSelInputGate::MayClose(QWidget* receiver) const {
    // The main window answers with its busy rule; the window system closes no other
    // window while the run goes on.
    const QWidget* owner = m_feedback ? m_feedback->parentWidget() : nullptr;
    return MayReceive(receiver) || (owner && receiver == owner->window());
}

bool CRunSelInputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    const bool input = IsUserInput(event->type());
    const bool spontaneousClose = event->type() == QEvent::Close && event->spontaneous();
    return (input && !MayReceive(receiver)) || (spontaneousClose && !MayClose(receiver));
}
