// The image view's status bar: its height, its place and what the view writes into it.
#include "KSPIPWnd.h"
#include "KSPIPWndStatusBar.h"
#include "TQPaintManager.h"

// A hidden or absent bar gets height 0, which hands its strip back to the viewport.
void KSPIPWnd::CalcStatusBar() {
    int32_t height = 0;
    if (m_showStatusBar && m_statusBar) {
        const QFontMetrics* metrics =
            CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
        // A font 16 high gives 20 and is raised to 22; one 24 high gives 28.
        height = std::max(22, (metrics ? metrics->height() : 0) + 4);
    }
    m_statusBarHeight = height;
    // The bar takes its height off the viewport, so the image never lies under it.
    setViewportMargins(0, 0, 0, height);
    PlaceStatusBar();
}

// Uses the height CalcStatusBar stored and the viewport's place after the margins changed, so it
// has to run after both.
void KSPIPWnd::PlaceStatusBar() {
    if (!m_statusBar)
        return;
    m_statusBar->setVisible(m_showStatusBar);
    m_statusBar->setEnabled(m_showStatusBar);
    if (!m_showStatusBar)
        return;
    const QRect area = viewport()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // viewport.
    m_statusBar->setGeometry(area.left(), area.bottom() + 1, area.width(), m_statusBarHeight);
    m_statusBar->update();
}

// The viewport changes its height with the bar, so the layout is worked out again afterwards.
void KSPIPWnd::SetShowStatusBar(bool show) {
    m_showStatusBar = show;
    CalcStatusBar();
    UpdateLayout();
}

// Without a status bar the text is dropped, not kept for later.
void KSPIPWnd::SetStatusBarText(const QString& text, uint32_t flags) {
    if (m_statusBar)
        m_statusBar->SetText(text, flags);
}

QString KSPIPWnd::GetStatusBarText() const {
    return m_statusBar ? m_statusBar->Text() : QString();
}

void KSPIPWnd::ShowLabelPanel(bool show) {
    if (m_statusBar)
        m_statusBar->ShowLabelPanel(show);
}

void KSPIPWnd::SetLabel(int32_t index, COLORREF colour) {
    if (m_statusBar)
        m_statusBar->SetLabel(index, colour);
}

void KSPIPWnd::SetRank(int32_t rank) {
    if (m_statusBar)
        m_statusBar->SetRank(rank);
}

void KSPIPWnd::ShowBookmarkPanel(bool show) {
    if (m_statusBar)
        m_statusBar->ShowBookmarkPanel(show);
}

void KSPIPWnd::SetBookmark(bool bookmarked) {
    if (m_statusBar)
        m_statusBar->SetBookmark(bookmarked);
}
