#include "TQHTMLDocument.h"

#include "TQFile.h"
#include "TQGUIWinDefs.h"
#include "TQHTMLDialect.h"
#include "TQHTMLTextDocument.h"
#include "TQPaintManager.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextFrame>
#include <QtMath>

namespace {

uint64_t g_parses = 0;

QSize ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QSize(qRound(screen->logicalDotsPerInchX()),
                          qRound(screen->logicalDotsPerInchY()))
                  : QSize(96, 96);
}

QSize DpiOf(QPainter* painter) {
    if (painter && painter->device())
        return {painter->device()->logicalDpiX(), painter->device()->logicalDpiY()};
    return ScreenDpi();
}

// The layout's device for one call: the painter's when its resolution differs from the
// screen's, otherwise none (the screen, whose fonts Qt resolves fastest). The layout only
// reads its device while it lays out, which happens inside the call: it must never hold
// on to a device that a caller destroys afterwards.
class LayoutDevice {
public:
    LayoutDevice(QTextDocument& document, QPainter* painter) : m_document(document) {
        if (DpiOf(painter) != ScreenDpi())
            m_document.documentLayout()->setPaintDevice(painter->device());
    }
    ~LayoutDevice() { m_document.documentLayout()->setPaintDevice(nullptr); }
    LayoutDevice(const LayoutDevice&) = delete;
    LayoutDevice& operator=(const LayoutDevice&) = delete;

private:
    QTextDocument& m_document;
};

} // namespace

CTQHTMLDocument::CTQHTMLDocument() = default;
CTQHTMLDocument::~CTQHTMLDocument() = default;

uint64_t CTQHTMLDocument::Parses() {
    return g_parses;
}

bool CTQHTMLDocument::Measure(QPainter* painter, const QString& source, int kind, int width,
                              unsigned& height) {
    height = 0;
    Key key;
    if (kind == KindFile) {
        if (!CTQFile::ReadTextFile(source, key.page))
            return false;
        key.baseFolder = QFileInfo(source).absolutePath();
    } else {
        key.page = source;
    }
    key.width = std::max(0, width);
    const QSize dpi = DpiOf(painter);
    key.dpiX = dpi.width();
    key.dpiY = dpi.height();
    key.font = *CTQPaintManager::Instance().GetFont(CTQPaintManager::FontNormal);
    if (!m_document || !(key == m_key))
        Parse(key);
    LayoutDevice device(*m_document, painter);
    height = unsigned(qCeil(m_document->size().height()));
    return true;
}

void CTQHTMLDocument::Parse(const Key& key) {
    ++g_parses;
    m_key = key;
    m_document.reset();
    m_dialect = std::make_unique<CTQHTMLDialect>(key.page);
    m_document = std::make_unique<CTQHTMLTextDocument>(*m_dialect, key.baseFolder);
    // The page background is painted by Paint, so that a text drawn without it is not
    // laid out again.
    m_pageBackground = m_document->LoadPage(key.font, key.width);
}

void CTQHTMLDocument::Paint(QPainter& painter, const QRect& clip, int kind, COLORREF textColour) {
    if (!m_document)
        return;
    LayoutDevice device(*m_document, &painter);
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    if (kind != KindTextNoBackground && m_pageBackground.style() != Qt::NoBrush) {
        painter.setBrushOrigin(0, 0);
        painter.fillRect(clip, m_pageBackground);
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text,
                             m_dialect->TextColor().value_or(QColorOf(textColour)));
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}
