/*
 * Sets the starting width of the left column and hands focus that lands on the splitter to a pane.
 */
#include "match/ResWndSplitterWnd.h"

#include "shell/TQView.h"

CResWndSplitterWnd::CResWndSplitterWnd() {
    SetColumnInfo(0, DefaultLeftWidth, 0);
    setFocusPolicy(Qt::StrongFocus);
}

void CResWndSplitterWnd::focusInEvent(QFocusEvent* event) {
    CDBSplitterWnd::focusInEvent(event);
    if (TQView* pane = GetActivePane() ? GetActivePane() : GetPane(1))
        pane->setFocus();
}
