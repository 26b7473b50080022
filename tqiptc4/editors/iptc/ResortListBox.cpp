/*
 * Sends Ctrl+Up and Ctrl+Down as command messages to the top-level window and reorders nothing
 * itself.
 */
#include "ResortListBox.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"

#include <QKeyEvent>
#include <QPointer>

namespace tqeditors {

CResortListBox::CResortListBox(QWidget* parent) : QListWidget(parent) {}

void CResortListBox::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (control && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const uint32_t command = event->key() == Qt::Key_Up ? IdUp : IdDown;
        KSWindowMessageEvent::Send(QPointer<QObject>(window()), CTQGUIMessages::Command(), command, 0);
        // Accepting the key and returning early keep the base class from also moving the
        // selection.
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace tqeditors
