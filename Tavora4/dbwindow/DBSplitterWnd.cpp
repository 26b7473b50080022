/*
 * Lays out two panes from stored column widths instead of the splitter's own sizes. SetColumnInfo
 * and a drag of the bar change the stored widths, and RecalcLayout, which also runs on every
 * resize, turns them into sizes. Maximising replaces the stored widths by a full and a zero one
 * and keeps the old pair for RestoreColumns. The panes are held by guarded pointers, which become
 * null when a pane is destroyed.
 */
#include "dbwindow/DBSplitterWnd.h"

#include "shell/TQView.h"

#include <QResizeEvent>
#include <algorithm>

CDBSplitterWnd::CDBSplitterWnd() : QSplitter(Qt::Horizontal) {
    setOpaqueResize(true);
    connect(this, &QSplitter::splitterMoved, this, [this] { OnSplitterMoved(); });
}

CDBSplitterWnd::~CDBSplitterWnd() = default;

TQView* CDBSplitterWnd::GetPane(int column) const {
    return column == 0 || column == 1 ? m_panes[size_t(column)] : nullptr;
}

void CDBSplitterWnd::SetPane(int column, TQView* view) {
    if (column != 0 && column != 1)
        return;
    m_panes[size_t(column)] = view;
    // insertWidget makes the splitter the view's Qt parent and so its owner; m_panes only refers
    // to it.
    insertWidget(column, view);
    // The left pane keeps its width when the frame grows or shrinks.
    setStretchFactor(column, column);
    setCollapsible(column, true);
}

TQView* CDBSplitterWnd::PaneOf(const QWidget* widget) const {
    // isAncestorOf is false for the widget itself, hence the separate comparison.
    for (const QPointer<TQView>& pane : m_panes)
        if (pane && widget && (widget == pane || pane->isAncestorOf(widget)))
            return pane;
    return nullptr;
}

TQView* CDBSplitterWnd::ActivateColumn(int column) {
    TQView* pane = GetPane(column);
    if (!pane)
        return nullptr;
    m_active = pane;
    pane->setFocus();
    return pane;
}

void CDBSplitterWnd::GetColumnInfo(int column, int32_t& ideal, int32_t& minimum) const {
    if (column != 0 && column != 1) {
        ideal = minimum = 0;
        return;
    }
    ideal = m_columns[size_t(column)].Ideal;
    minimum = m_columns[size_t(column)].Minimum;
}

void CDBSplitterWnd::SetColumnInfo(int column, int32_t ideal, int32_t minimum) {
    if (column != 0 && column != 1)
        return;
    // Only stores the widths, negative ones as 0; the panes move at the next RecalcLayout.
    m_columns[size_t(column)] = {std::max(ideal, 0), std::max(minimum, 0)};
}

// In a frame 1000 wide with a bar of 5 the panes share 995, or 1000 while one is maximised.
int CDBSplitterWnd::PaneSpace() const {
    const bool bar = !m_bMaximized && count() > 1;
    return std::max(0, width() - (bar ? handleWidth() : 0));
}

void CDBSplitterWnd::RecalcLayout() {
    if (count() < 2)
        return;
    // OnSplitterMoved ignores moves while this is set, so a layout is not taken for a drag and
    // written back as the ideal width.
    m_bLayingOut = true;
    const int space = PaneSpace();
    // While maximised the other pane is hidden, and with it the bar between them.
    widget(0)->setVisible(!m_bMaximized || m_nMaximized == 0);
    widget(1)->setVisible(!m_bMaximized || m_nMaximized == 1);
    // The bar follows the panes' visibility now, not at the next layout pass.
    refresh();
    // An ideal of 300 in a space of 995 gives 300 and 695. In a space of 200 the left pane gets
    // 200 and the right one 0, but the stored ideal stays 300 and applies again when the frame
    // grows.
    int left = std::clamp(m_columns[0].Ideal, 0, space);
    if (m_bMaximized)
        left = m_nMaximized == 0 ? space : 0;
    setSizes({left, space - left});
    m_bLayingOut = false;
}

void CDBSplitterWnd::MaximizeColumn(int column) {
    if (m_bMaximized || (column != 0 && column != 1))
        return;
    m_bMaximized = true;
    m_nMaximized = column;
    // Saved before the widths are overwritten; the early return keeps a second call from saving
    // the maximised pair.
    m_saved = m_columns;
    const int32_t full = width();
    m_columns[size_t(column)] = {full, 0};
    m_columns[size_t(1 - column)] = {0, 0};
    RecalcLayout();
}

void CDBSplitterWnd::RestoreColumns() {
    if (!m_bMaximized)
        return;
    m_bMaximized = false;
    m_columns = m_saved;
    RecalcLayout();
}

void CDBSplitterWnd::OnSplitterMoved() {
    if (m_bLayingOut || m_bMaximized || count() < 2)
        return;
    m_columns[0].Ideal = sizes().value(0);
}

void CDBSplitterWnd::resizeEvent(QResizeEvent* event) {
    // QSplitter first shares out the space by its own rules, then RecalcLayout puts the left pane
    // back to its ideal width.
    QSplitter::resizeEvent(event);
    RecalcLayout();
}

bool CDBSplitterWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    TQView* active = m_active;
    if (active && active->OnCmdMsg(id, code, ui))
        return true;
    // The active pane has already declined, so it is skipped here.
    for (const QPointer<TQView>& pane : m_panes)
        if (pane && pane != active && pane->OnCmdMsg(id, code, ui))
            return true;
    return false;
}
