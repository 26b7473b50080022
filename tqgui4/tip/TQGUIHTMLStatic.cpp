/*
 * Draws the window's text as HTML in the system's button colours.
 */
#include "TQGUIHTMLStatic.h"

#include "TQGUIWinDefs.h"

#include <QPainter>

TQGUIHTMLStatic::TQGUIHTMLStatic() {
    CTQGUIHTMLRenderer::InitQHTML();
    m_renderer.SetBgColor(GetSysColor(COLOR_BTNFACE));
    m_renderer.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    m_renderer.SetTransparentMode(false);
    // Qt no longer erases the background before paintEvent, so the renderer is set opaque to cover
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQGUIHTMLStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRect client = CRect::FromQRect(rect());
    m_renderer.RenderText(&painter, GetWindowText(), &client, nullptr);
}
