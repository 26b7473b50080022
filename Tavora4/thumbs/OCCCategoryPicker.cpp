/*
 * Runs the category tree modally and changes the caller's oid only when it closes with OK.
 */
#include "thumbs/OCCCategoryPicker.h"

#include "TQMessageBox.h"
#include "dialogs/DlgGroupSel.h"

bool COCCCategoryPicker::PickCategory(const QRect& rect, QWidget* parent, uint32_t& oid) {
    CDlgGroupSel picker(rect, m_engine, oid, parent, true);
    if (picker.exec() != IDOK)
        return false;
    oid = picker.GetSelectedGroup();
    return true;
}
