/*
 * Adds up the item widths and takes the button height plus 2; an empty bar is 0 wide.
 */
#include "CalcToolBarSize.h"

#include "TQToolBar.h"

void CalcToolBarSize(const CTQToolBar& toolBar, CSize& size) {
    size.cx = 0;
    for (int i = 0; i < toolBar.GetCount(); ++i) {
        CRect item;
        toolBar.GetItemRect(i, &item);
        size.cx += item.right - item.left;
    }
    size.cy = toolBar.GetButtonSize().cy + 2;
}
