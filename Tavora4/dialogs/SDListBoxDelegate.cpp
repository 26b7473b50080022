/*
 * Paints the tiles of a CSDListBox and gives their size. The paint method takes the item from the
 * list by the index's row and asks the model for no data, so the list's items and its entries have
 * to stay in step. The order of drawing matters: gradient and frame first, then the arrow, which
 * narrows the room for the text, then the texts, and last the inversion, which flips whatever lies
 * under it.
 */
#include "dialogs/SDListBoxDelegate.h"

#include "TQGeometry.h"
#include "TQPaintManager.h"
#include "dialogs/SDListBox.h"
#include "res/Tavora4Bitmaps.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

namespace {

constexpr int Inset = 4;
constexpr int32_t XMPValue = 14;

QColor ColourOf(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The light edges stop one pixel short, so the dark edges own the top right and bottom left
// corners. In a tile 10 pixels wide the light top line covers columns 0 to 8 and the dark right
// line fills column 9.
void Draw3dRect(QPainter* painter, const QRect& rect, COLORREF light, COLORREF dark) {
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), ColourOf(light));
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), ColourOf(light));
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), ColourOf(dark));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), ColourOf(dark));
}

// Both images are loaded on the first call and kept for all later tiles. Every direction other
// than 0 gets the second image.
const QImage& Arrow(int32_t direction) {
    static const QImage down = LoadTavora4Bitmap(213);
    static const QImage up = LoadTavora4Bitmap(212);
    return direction == 0 ? down : up;
}

// The layout height of 1 << 20 leaves the text free to wrap as far as it needs. The width is
// checked as well, because a long word without a break can stay wider than the rectangle.
bool FitsWrapped(const QString& text, const QFontMetrics& metrics, const QRect& rect) {
    const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 1 << 20), Qt::TextWordWrap, text);
    return needed.height() <= rect.height() && needed.width() <= rect.width();
}

} // namespace

CSDListBoxDelegate::CSDListBoxDelegate(CSDListBox& list) : m_list(list) {}

CSDListBoxDelegate::~CSDListBoxDelegate() = default;

COLORREF CSDListBoxDelegate::TileColour(int32_t type) {
    switch (type) {
    case 0:
    case 3:
    case 12:
        return RGB(192, 220, 220);
    case 9:
        return RGB(255, 255, 192);
    case 14:
        return RGB(240, 248, 255);
    default:
        return RGB(220, 220, 255);
    }
}

// DrawTexts tests the result with isEmpty, so a type that falls to the default gets no second
// line.
QString CSDListBoxDelegate::ContextText(int32_t type) {
    switch (type) {
    case 0:
        return u"Result Sets"_qs;
    case 3:
    case 12:
        return u"Result Sets and Categories"_qs;
    case 9:
        return u"Image property"_qs;
    default:
        return QString();
    }
}

// Halves what is cut until the text fits, then grows it back: a few dozen layouts even
// for very long tags.
QString CSDListBoxDelegate::FitPath(const QString& text, const QFontMetrics& metrics, const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return QString();
    if (FitsWrapped(text, metrics, rect))
        return text;
    // The count leaves out the ellipsis, and an odd character goes to the tail: 5 kept characters
    // are 2 from the start and 3 from the end.
    const auto shortened = [&](qsizetype kept) {
        const qsizetype head = kept / 2;
        return text.left(head) + QChar(0x2026) + text.right(kept - head);
    };
    // A binary search for the largest count that fits. Zero is never measured, so the bare
    // ellipsis comes back even where it is too large itself.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounds up because low moves to middle itself: with low 3 and high 4, rounding down would
        // give 3 again and the loop would not end.
        const qsizetype middle = (low + high + 1) / 2;
        if (FitsWrapped(shortened(middle), metrics, rect))
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}

QSize CSDListBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), CSDListBox::TileHeight());
}

void CSDListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    // An entry without an item behind it is left unpainted, since Item does not check its row.
    if (row < 0 || row >= int(m_list.Items().size()))
        return;
    const SSortFieldItem& item = m_list.Item(row);
    const QRect tile = option.rect;
    painter->save();
    const COLORREF colour = TileColour(item.type);
    // One pixel is left free on each side for the frame.
    CTQPaintManager::Instance().GradientFill(painter, CRect::FromQRect(tile.adjusted(1, 1, -1, -1)),
                                             CTQPaintManager::LightenColor(colour, Lighten),
                                             CTQPaintManager::DarkenColor(colour, Darken), true);
    Draw3dRect(painter, tile, FrameLight, FrameDark);
    const QRect inset = tile.adjusted(Inset, Inset, -Inset, -Inset);
    QRect textArea = inset;
    if (m_list.HasArrows()) {
        const QImage& arrow = Arrow(item.direction);
        // QRect::right() is the last column inside the rectangle, hence the + 1. With right() at
        // 95 and an arrow 16 wide, the arrow covers 80 to 95 and the text ends at 77, two pixels
        // before it.
        painter->drawImage(QPoint(inset.right() - arrow.width() + 1, inset.top()), arrow);
        textArea.setRight(inset.right() - arrow.width() - 2);
    }
    DrawTexts(painter, textArea, item.type, item.text);
    const bool focused = option.state & QStyle::State_HasFocus;
    if (focused || (option.state & QStyle::State_Selected)) {
        // XOR with white inverts each channel: a tile colour of 192, 220, 220 turns into 63, 35,
        // 35. An entry both focused and selected is inverted once, as a second pass would undo the
        // first.
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter->fillRect(tile, Qt::white);
        // Has to be reset before the focus line, because black combined by XOR changes nothing and
        // the line would not show.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (focused) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // An outline reaches one pixel past its rectangle on the right and at the bottom, so these
        // sides give up 2 where the others give up 1.
        painter->drawRect(tile.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

void CSDListBoxDelegate::DrawTexts(QPainter* painter, const QRect& inset, int32_t type, const QString& text) const {
    // The application's font is also the one TileHeight is computed from, so the two lines fit the
    // tile.
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // This type may wrap over the whole text area and returns before the context line, which would
    // be drawn over it.
    if (type == XMPValue) {
        painter->drawText(inset, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FitPath(text, metrics, inset));
        return;
    }
    painter->drawText(inset, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      metrics.elidedText(text, Qt::ElideRight, inset.width()));
    const QString context = ContextText(type);
    if (context.isEmpty())
        return;
    painter->setPen(ColourOf(ContextColour));
    painter->drawText(inset, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                      metrics.elidedText(context, Qt::ElideRight, inset.width()));
}
