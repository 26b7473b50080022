/*
 * Shows HTML text in a widget by handing both measuring and painting to one renderer, so the
 * height reported for a width and the painted result come from the same code.
 */
#include "PromptHTMLWnd.h"

#include "TQGUIHTMLRenderer.h"

#include <QPainter>

CPromptHTMLWnd::CPromptHTMLWnd(QWidget* parent)
    : QWidget(parent), m_renderer(std::make_unique<CTQGUIHTMLRenderer>()) {
    m_renderer->SetTransparentMode(true);
    // The dialog's tool-tip background shows through; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

CPromptHTMLWnd::~CPromptHTMLWnd() = default;

void CPromptHTMLWnd::SetText(const QString& text) {
    m_text = text;
    update();
}

// Measuring passes no painter; a failed calculation is reported as height 0.
int CPromptHTMLWnd::TextHeight(int width) {
    unsigned height = 0;
    return m_renderer->CalculateTextHeight(nullptr, m_text, width, height) ? int(height) : 0;
}

void CPromptHTMLWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRect area = CRect::FromQRect(rect());
    m_renderer->RenderText(&painter, m_text, &area, nullptr);
}
