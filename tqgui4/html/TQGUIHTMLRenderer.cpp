/*
 * Measures and paints HTML through one CTQHTMLDocument. Plain fragments are first wrapped in a
 * body tag that carries the renderer's margins and background colour; the setters for these
 * rebuild that tag at once, so Wrap can use it as it stands. Rendering measures first, because
 * that is the step that loads the page which Paint then draws. Two flags for startup and tooltips
 * are shared by all renderers.
 */
#include "TQGUIHTMLRenderer.h"

#include "TQGUIWinDefs.h"
#include "TQHTMLDocument.h"

#include <QPainter>
#include <algorithm>

namespace {

// Both flags are only ever switched on; nothing sets them back.
bool g_started = false;
bool g_tooltips = false;

} // namespace

CTQGUIHTMLRenderer::CTQGUIHTMLRenderer() : m_document(std::make_unique<CTQHTMLDocument>()) {
    BuildBodyTag();
}

CTQGUIHTMLRenderer::~CTQGUIHTMLRenderer() = default;

void CTQGUIHTMLRenderer::InitQHTML() {
    g_started = true;
}

bool CTQGUIHTMLRenderer::IsQHTMLStarted() {
    return g_started;
}

void CTQGUIHTMLRenderer::EnableHTMLTooltips() {
    g_tooltips = true;
}

bool CTQGUIHTMLRenderer::HTMLTooltipsEnabled() {
    return g_tooltips;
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
    // Without BGCOLOR a wrapped page has no background of its own, which lets what lies beneath
    // show through.
    if (!m_transparent)
        m_bodyTag += QStringLiteral(" BGCOLOR=\"%1\"").arg(HTMLColor(m_bgColor));
    m_bodyTag += u'>';
}

// Text that brings its own body tag is left alone, so the renderer's margins and colour don't
// reach it.
QString CTQGUIHTMLRenderer::Wrap(const QString& text) const {
    if (text.contains(u"<body"))
        return text;
    return m_bodyTag + text + QStringLiteral("</body>");
}

unsigned CTQGUIHTMLRenderer::GetLineHeight(QPainter* painter) {
    unsigned height = 0;
    // The sample has an accent above and strokes below the line, and the great width keeps it on
    // one line. It bypasses Wrap so that the body margins don't count. The document keeps one
    // page, so this displaces the one last measured.
    if (!m_document->Measure(painter, QStringLiteral(u"\u00c4q|"), CTQHTMLDocument::KindText,
                             10000, height))
        return 0;
    return height;
}

bool CTQGUIHTMLRenderer::CalculateTextHeight(QPainter* painter, const QString& text, int width,
                                             unsigned& height) {
    height = 0;
    try {
        return m_document->Measure(painter, Wrap(text), CTQHTMLDocument::KindText, width, height);
    } catch (...) {
        height = 0;
        return false;
    }
}

bool CTQGUIHTMLRenderer::RenderText(QPainter* painter, const QString& text, const CRect* rect,
                                    unsigned* height) {
    return Render(painter, text, rect, height, false);
}

bool CTQGUIHTMLRenderer::RenderFile(QPainter* painter, const QString& fileName,
                                    const CRect* rect, unsigned* height) {
    return Render(painter, fileName, rect, height, true);
}

bool CTQGUIHTMLRenderer::Render(QPainter* painter, const QString& source, const CRect* rect,
                                unsigned* height, bool file) {
    // Cleared first, so that a failed call reports 0.
    if (height)
        *height = 0;
    if (!painter || !rect || IsRectEmpty(*rect))
        return false;
    const int w = RectWidth(*rect);
    const int h = RectHeight(*rect);
    const int kind = file            ? CTQHTMLDocument::KindFile
                     : m_transparent ? CTQHTMLDocument::KindTextNoBackground
                                     : CTQHTMLDocument::KindText;
    try {
        // For a file the source is its name, which must not be wrapped.
        QString page = file ? source : Wrap(source);
        // The numeric form is one the dialect reader turns into the trademark character.
        if (!file)
            page.replace(QStringLiteral("&trade;"), QStringLiteral("&#153;"));
        unsigned measured = 0;
        if (!m_document->Measure(painter, page, kind, w, measured))
            return false;
        // A text in opaque mode fills and shows its whole rectangle; otherwise only as
        // much as the page is tall.
        const bool wholeRect = !file && !m_transparent;
        // For a rectangle 100 high and a page of 40, opaque text reports and paints 100,
        // transparent text 40. A transparent page of 150 reports 150 but paints 100.
        if (height)
            *height = wholeRect ? unsigned(h) : measured;
        const int shown = wholeRect ? h : int(std::min<unsigned>(measured, unsigned(h)));
        const QRect area(0, 0, w, shown);
        painter->save();
        // The page is drawn from its own origin, so the rectangle's corner is moved there.
        painter->translate(rect->left, rect->top);
        if (!m_transparent)
            painter->fillRect(area, QColorOf(m_bgColor));
        m_document->Paint(*painter, area, kind, m_textColor);
        painter->restore();
        return true;
    } catch (...) {
        return false;
    }
}
