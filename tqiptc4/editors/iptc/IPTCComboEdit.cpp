#include "IPTCComboEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace tqeditors {

namespace {

bool Completes(const QString& typed) {
    if (typed.size() != 1)
        return false;
    const char16_t c = typed[0].unicode();
    return c != 8 && c != 13 && c != 27 && c != u'.' && c >= 0x20;
}

} // namespace

CIPTCComboEdit::CIPTCComboEdit(QWidget* parent) : QLineEdit(parent) {}

void CIPTCComboEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (Completes(event->text()))
        Complete();
}

void CIPTCComboEdit::Complete() {
    auto* combo = qobject_cast<QComboBox*>(parentWidget());
    const QString typed = text();
    if (!combo || typed.isEmpty())
        return;
    const int start = cursorPosition();
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (!item.startsWith(typed, Qt::CaseSensitive))
            continue;
        combo->setCurrentIndex(i);
        if (!combo->view()->isVisible())
            combo->showPopup();
        setText(item);
        setSelection(start, int(item.size()) - start);
        return;
    }
}

} // namespace tqeditors
