#include "IPTCCombo.h"

#include "IPTCComboEdit.h"
#include "TQWnd.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>

namespace tqeditors {

CIPTCCombo::CIPTCCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto edit = std::make_unique<CIPTCComboEdit>();
    m_pEdit = edit.get();
    // The combo owns its line edit; its own completion would fold the letter case.
    setLineEdit(edit.release());
    setCompleter(nullptr);
    m_pEdit->installEventFilter(this);
    view()->installEventFilter(this);
    m_index.Watch(model());
}

bool CIPTCCombo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_pEdit && TranslateKey(key))
        return true;
    if (watched == view() && IsTyping(*key)) {
        QCoreApplication::sendEvent(m_pEdit, key);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CIPTCCombo::keyPressEvent(QKeyEvent* event) {
    if (!TranslateKey(event))
        QComboBox::keyPressEvent(event);
}

// The list opened by the completion takes the keyboard; typing goes on in the field.
bool CIPTCCombo::IsTyping(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return !event.text().isEmpty() && event.text()[0].isPrint();
    }
}

bool CIPTCCombo::TranslateKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString text = currentText();
        if (text.isEmpty())
            return true;
        if (view()->isVisible())
            hidePopup();
        if (m_notify)
            m_notify(WM_KEYWORD_ENTERED,
                     SKeywordNotify{int(CTQWnd::GetDlgCtrlID(this)), SKeywordNotify::ActionDone, text});
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: return !view()->isVisible();
    default: return false;
    }
}

} // namespace tqeditors
