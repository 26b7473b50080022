#include "TQGUIHTMLRenderer.h"

CTQGUIHTMLRenderer::CTQGUIHTMLRenderer() {
    BuildBodyTag();
}

void CTQGUIHTMLRenderer::SetTransparentMode(bool transparent) {
    m_transparent = transparent;
    BuildBodyTag();
}

void CTQGUIHTMLRenderer::SetBgColor(COLORREF colour) {
    m_bgColor = colour;
    BuildBodyTag();
}

void CTQGUIHTMLRenderer::SetMargins(const CRect& margins) {
    m_margins = margins;
    BuildBodyTag();
}

void CTQGUIHTMLRenderer::BuildBodyTag() {
    m_bodyTag = QStringLiteral("<body MARGINLEFT=\"%1\" MARGINTOP=\"%2\" MARGINRIGHT=\"%3\" "
                               "MARGINBOTTOM=\"%4\"")
                    .arg(m_margins.left)
                    .arg(m_margins.top)
                    .arg(m_margins.right)
                    .arg(m_margins.bottom);
    if (!m_transparent)
        m_bodyTag += QStringLiteral(" BGCOLOR=\"%1\"").arg(HTMLColor(m_bgColor));
    m_bodyTag += u'>';
}
