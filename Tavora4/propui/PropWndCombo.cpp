#include "propui/PropWndCombo.h"

#include "KSWindowMessage.h"
#include "propui/PropWndComboKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>

CPropWndCombo::CPropWndCombo(QWidget* parent) : QComboBox(parent), m_notifier(Message()) {
    setEditable(false);
    setFrame(false);
    connect(this, &QComboBox::activated, this, [this] { m_changed = true; });
}

uint32_t CPropWndCombo::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TQPropWndCombo_Message"));
    return message;
}

void CPropWndCombo::CancelMode() {
    if (!m_notifier.IsFinished())
        m_notifier.Finish(this, m_changed ? 1 : 0);
}

bool CPropWndCombo::event(QEvent* event) {
    return PropWndComboKeys::Handle(*this, m_notifier, *event) || QComboBox::event(event);
}

void CPropWndCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The drop-down list takes the focus while it is open; the control still edits.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        CancelMode();
}
