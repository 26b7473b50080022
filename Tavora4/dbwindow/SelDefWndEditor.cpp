/*
 * Creates the owned editor as a visible, zero-sized child of the pane; a size must come from later
 * layout.
 */
#include "dbwindow/SelDefWndEditor.h"

bool CSelDefWndEditor::Create(QWidget* parent, uint32_t id) {
    return m_window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}
