#pragma once

#include "dbwindow/DBSplitterWnd.h"

// The two columns of a result window: the originals on the left, the matches on the
// right. Either column can fill the window until the columns are restored.
class CResWndSplitterWnd : public CDBSplitterWnd {
public:
    static constexpr int32_t DefaultLeftWidth = 300;

    CResWndSplitterWnd();

    void MaximizePane(int column) { MaximizeColumn(column); }
    void RestorePanes() { RestoreColumns(); }
    bool IsPaneMaximized() const { return IsColumnMaximized(); }

protected:
    // The focus goes to the active pane, or to the matches when none is active.
    void focusInEvent(QFocusEvent* event) override;
};
