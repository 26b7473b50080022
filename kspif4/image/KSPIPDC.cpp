/*
 * Offers GDI-style text drawing on an image by way of a QPainter. Attach copies the image's bitmap
 * into m_canvas, the text calls paint on that copy, and Update hands it back to the image's
 * session, followed by depth, alpha mask and image info. Until Update runs, directly or through
 * PIP(true) or Flush(false), the image holds nothing of what was drawn. Release drops painter,
 * canvas and image pointer together, and a drawing call without a painter does nothing and returns
 * false, zero or an empty size.
 */
#include "KSPIPDC.h"

#include "KSPIP.h"
#include "PolyImagePro.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

QColor ColourOf(COLORREF colour) {
    // A COLORREF keeps red in its lowest byte and blue in the third, so 0x000000FF becomes
    // QColor(255, 0, 0).
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// CRect's right and bottom lie just outside the area, while QRect's second corner belongs to it.
// Left 0 and right 10 thus give a QRect ending at 9 with width 10.
QRect ToQRect(const CRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

int AlignmentOf(uint32_t format) {
    int flags = format & KSPIPDC::DT_CENTER  ? Qt::AlignHCenter
                : format & KSPIPDC::DT_RIGHT ? Qt::AlignRight
                                             : Qt::AlignLeft;
    // Vertical centring and bottom alignment count only for single-line text; in all other cases
    // the text starts at the top.
    if (format & KSPIPDC::DT_SINGLELINE)
        flags |= format & KSPIPDC::DT_VCENTER  ? Qt::AlignVCenter
                 : format & KSPIPDC::DT_BOTTOM ? Qt::AlignBottom
                                               : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & KSPIPDC::DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & KSPIPDC::DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & KSPIPDC::DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    return flags;
}

// Keeps the painter's pen, clip and brush for the length of one call.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedState() { m_painter.restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& m_painter;
};

// The grey of disabled text.
constexpr COLORREF kGrayText = 0x006D6D6D;

} // namespace

KSPIPDC::KSPIPDC(KSPIP* image, bool keepAlpha) : m_keepAlpha(keepAlpha) { Attach(image, keepAlpha); }

// Drawing that has not been passed on with Update is dropped here.
KSPIPDC::~KSPIPDC() { Flush(true); }

bool KSPIPDC::Attach(KSPIP* image, bool keepAlpha) {
    // Must come before m_image changes: it closes the painter on the old canvas, and drops changes
    // not yet written to the previous image.
    Flush(true);
    m_image = image;
    m_keepAlpha = keepAlpha;
    if (!image)
        return false;
    QImage canvas;
    if (cGetBitmap(image->Session(), &canvas) != 1) {
        m_image = nullptr;
        return false;
    }
    // The painter writes into a buffer of its own, never into the image's pixels.
    m_canvas = canvas.copy();
    m_painter = std::make_unique<QPainter>(&m_canvas);
    return m_painter->isActive();
}

void KSPIPDC::Update() {
    if (!m_image || !m_painter)
        return;
    KSBlob mask;
    // Read before the bitmap is put back, so that the mask the image had can be set again
    // afterwards.
    const bool restoreMask = m_keepAlpha && m_image->GetAlphaMask(mask);
    const int depth = m_image->BPP();
    // A 32-bit image gets the canvas as it is; at any other depth the drawing goes over as 24-bit
    // RGB.
    const QImage drawing = depth == 32 ? m_canvas.copy() : m_canvas.convertToFormat(QImage::Format_RGB888);
    const uint32_t session = m_image->Session();
    if (cPutBitmap(session, drawing) != 1)
        return;
    // An 8-bit image, for instance, has just received 24-bit data, so its former depth is
    // requested again.
    if (depth != 24 && depth != 32)
        cOpIncreaseBitsPerPixel(session, depth);
    if (restoreMask)
        m_image->SetAlphaMask(mask);
    m_image->FillImageInfo(false, nullptr, 0, true);
}

void KSPIPDC::Flush(bool skipUpdate) {
    if (!skipUpdate)
        Update();
    Release();
}

KSPIP* KSPIPDC::PIP(bool update) {
    if (update)
        Update();
    return m_image;
}

void KSPIPDC::Release() {
    // The painter has to end before the canvas it paints on is replaced.
    m_painter.reset();
    m_canvas = QImage();
    m_image = nullptr;
}

QRect KSPIPDC::Visible() const {
    if (!m_painter)
        return QRect();
    const QRect all = m_canvas.rect();
    // The clip counts by its bounding rectangle, cut to the canvas; without a clip the whole
    // canvas is visible.
    return m_painter->hasClipping() ? m_painter->clipBoundingRect().toAlignedRect() & all : all;
}

bool KSPIPDC::PtVisible(int x, int y) const { return Visible().contains(x, y); }

bool KSPIPDC::RectVisible(const CRect& rect) const {
    return !IsRectEmpty(rect) && Visible().intersects(ToQRect(rect));
}

bool KSPIPDC::TextOut(int x, int y, const QString& text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

bool KSPIPDC::ExtTextOut(int x, int y, uint32_t options, const CRect* rect, const QString& text,
                         const int* widths) {
    if (!m_painter)
        return false;
    SavedState saved(*m_painter);
    if (rect && (options & ETO_OPAQUE))
        m_painter->fillRect(ToQRect(*rect), ColourOf(m_backColour));
    if (rect && (options & ETO_CLIPPED))
        m_painter->setClipRect(ToQRect(*rect), Qt::IntersectClip);
    m_painter->setPen(ColourOf(m_textColour));
    // The caller's y is the top of the text, but drawText at a point expects the baseline: y 10
    // with an ascent of 12 draws at 22.
    const int baseline = y + m_painter->fontMetrics().ascent();
    if (!widths) {
        m_painter->drawText(QPoint(x, baseline), text);
        return true;
    }
    // Each character at the advance the caller gives.
    for (qsizetype i = 0; i < text.size(); x += widths[i], ++i)
        m_painter->drawText(QPoint(x, baseline), QString(text[i]));
    return true;
}

CSize KSPIPDC::TabbedTextOut(int x, int y, const QString& text, const std::vector<int>& tabStops,
                             int tabOrigin) {
    if (!m_painter)
        return {};
    const QFontMetrics metrics = m_painter->fontMetrics();
    // Interval for tabs beyond the last given stop; max keeps it from being zero, as it divides
    // below.
    const int every = tabStops.empty() ? 8 * metrics.averageCharWidth() : std::max(tabStops.back(), 1);
    int pen = x;
    const QStringList parts = text.split(u'\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const int done = pen - tabOrigin;
            // The stops must ascend and count from tabOrigin. With {40, 100}, a pen at 30 jumps to
            // 40, one at exactly 40 goes on to 100, and one at 120 is past the list and lands on
            // (120 / 100 + 1) * 100 = 200.
            const auto next = std::upper_bound(tabStops.begin(), tabStops.end(), done);
            pen = tabOrigin + (next != tabStops.end() ? *next : (done / every + 1) * every);
        }
        TextOut(pen, y, parts[i]);
        pen += metrics.horizontalAdvance(parts[i]);
    }
    return CSize{pen - x, metrics.height()};
}

int KSPIPDC::DrawText(const QString& text, CRect& rect, uint32_t format) {
    return DrawTextWith(text, rect, format, 8);
}

int KSPIPDC::DrawTextEx(const QString& text, CRect& rect, uint32_t format, int tabLength) {
    return DrawTextWith(text, rect, format, tabLength);
}

int KSPIPDC::DrawTextWith(const QString& text, CRect& rect, uint32_t format, int tabLength) {
    if (!m_painter)
        return 0;
    SavedState saved(*m_painter);
    m_painter->setPen(ColourOf(m_textColour));
    const int flags = AlignmentOf(format);
    const QFontMetrics metrics = m_painter->fontMetrics();
    const QRect area = ToQRect(rect);
    // Without word breaks a line is as long as its text, whatever the rectangle.
    const QRect room = format & DT_WORDBREAK ? area : QRect(area.topLeft(), QSize(1 << 20, 1 << 20));
    const QRect needed =
        metrics.boundingRect(room, flags, text, tabLength * metrics.averageCharWidth());
    // Only measures: left and top stay, right and bottom move to enclose the text, and nothing is
    // drawn.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + needed.width();
        rect.bottom = rect.top + needed.height();
        return needed.height();
    }
    if (!(format & DT_NOCLIP))
        m_painter->setClipRect(area, Qt::IntersectClip);
    m_painter->drawText(area, flags, text);
    return needed.height();
}

bool KSPIPDC::GrayString(int x, int y, const QString& text) {
    const COLORREF colour = m_textColour;
    // TextOut takes its colour from m_textColour, so the grey is swapped in for this call and the
    // caller's colour put back after it.
    m_textColour = kGrayText;
    const bool drawn = TextOut(x, y, text);
    m_textColour = colour;
    return drawn;
}

int KSPIPDC::Escape(int, const QByteArray&) { return 0; }
