/*
 * Takes the place of a dialog's placeholder, copying its label text, geometry and id.
 */
#include "TQStaticWnd.h"

#include <QLabel>

bool CTQStaticWnd::SubclassDlgItem(uint32_t id, QWidget* parent) {
    QWidget* placeholder = GetDlgItem(parent, id);
    if (!placeholder || placeholder == this)
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(placeholder))
        m_text = label->text();
    setParent(parent);
    setGeometry(placeholder->geometry());
    placeholder->hide();
    // The placeholder gives up the id before this window takes it, so a lookup by id finds only
    // one of them.
    placeholder->setProperty("TQCtrlId", QVariant());
    setProperty("TQCtrlId", id);
    PreSubclassWindow();
    show();
    return true;
}

void CTQStaticWnd::SetWindowText(const QString& text) {
    m_text = text;
    update();
}
