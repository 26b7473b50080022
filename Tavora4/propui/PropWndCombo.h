#pragma once

#include "propui/PropWndNotifier.h"

#include <QComboBox>
#include <cstdint>

// The in-place Yes/No list of the property record editor: a drop-down list whose entries
// keep the order in which they are added. Escape ends editing without storing, Tab and
// Shift+Tab ask for the next or the previous row, Enter does nothing, and leaving the
// control ends editing with whether the user chose an entry; each through
// "TQPropWndCombo_Message" to the parent, at most once.
class CPropWndCombo : public QComboBox {
public:
    explicit CPropWndCombo(QWidget* parent);

    static uint32_t Message();

    bool IsFinished() const { return m_notifier.IsFinished(); }
    bool IsChanged() const { return m_changed; }
    // Cancel mode (a window taking the mouse away): ends editing like the loss of focus.
    void CancelMode();

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPropWndNotifier m_notifier;
    bool m_changed = false;
};
