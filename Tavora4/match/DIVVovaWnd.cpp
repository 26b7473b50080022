/*
 * An image pane that shows bitmaps and passes tip texts and context menus on to its owning view,
 * naming itself by its index.
 */
#include "match/DIVVovaWnd.h"

#include "match/DualImageView.h"

#include <QContextMenuEvent>

CDIVVovaWnd::CDIVVovaWnd(CDualImageView& owner, int32_t index) : m_owner(owner), m_nIndex(index) {}

CDIVVovaWnd::~CDIVVovaWnd() = default;

bool CDIVVovaWnd::GetTipText(QString& text) {
    return m_owner.GetImageInfoText(m_nIndex, text);
}

void CDIVVovaWnd::ShowBitmap(const LBitmap& bitmap) {
    // Read before Load, so that the user's fit or zoom can be put back whatever loading does to
    // them.
    const bool fit = IsFitToWindow();
    const int zoom = GetZoom();
    Load(bitmap);
    if (fit)
        FitToWindow(false);
    else
        SetZoom(zoom);
    show();
    viewport()->update();
}

// The view's menus replace the pane's own copy menu.
void CDIVVovaWnd::contextMenuEvent(QContextMenuEvent* event) {
    m_owner.OpenPaneMenu(m_nIndex, event->globalPos());
    event->accept();
}
