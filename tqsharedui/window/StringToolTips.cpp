/*
 * Sets tool tips from the string table, taking a widget's control id as the string id unless the
 * caller gives another.
 */
#include "StringToolTips.h"

#include "TQStringTable.h"
#include "TQWnd.h"

#include <QWidget>

bool CStringToolTips::Add(QWidget* widget, uint32_t id, const QString& module) {
    if (!widget)
        return false;
    if (id == 0)
        id = CTQWnd::GetDlgCtrlID(widget);
    // Both values count as no id; such a widget keeps the tool tip it had.
    if (id == 0 || id == uint32_t(-1))
        return false;
    const std::optional<QString> text =
        module.isEmpty() ? TQStringTable::Lookup(id) : TQStringTable::Lookup(module, id);
    if (!text)
        return false;
    widget->setToolTip(*text);
    return true;
}

void CStringToolTips::AddAll(QWidget* root, const QString& module) {
    if (!root)
        return;
    for (QWidget* child : root->findChildren<QWidget*>())
        Add(child, 0, module);
}
