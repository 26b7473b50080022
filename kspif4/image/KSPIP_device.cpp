// The image as screen pictures, image lists and printed pages.
#include "KSPIP.h"

#include "CImageList.h"
#include "KSPIPLog.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

QColor ColorOf(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Each colour multiplied by the pixel's alpha, as pre-multiplied pictures hold them.
void PreMultiply(QImage& image) {
    // Expects 32-bit pixels with straight alpha. The division rounds down: red 200 at alpha 128
    // becomes 25600 / 255 = 100, while alpha 255 changes nothing and alpha 0 gives black.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t a = qAlpha(row[x]);
            row[x] = qRgba(int(qRed(row[x]) * a / 255), int(qGreen(row[x]) * a / 255),
                           int(qBlue(row[x]) * a / 255), int(a));
        }
    }
    // Only the label changes, as the values are already multiplied; a format conversion would
    // multiply them a second time.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest rectangle of the image's aspect inside rect, centred in it.
QRect Fitted(const QSize& image, const QRect& rect) {
    // Scales up as well as down. An image of 400 x 200 in a 100 x 100 rectangle becomes 100 x 50,
    // placed 25 below the top.
    const QSize size = image.scaled(rect.size(), Qt::KeepAspectRatio);
    return {rect.left() + (rect.width() - size.width()) / 2,
            rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height()};
}

} // namespace

bool KSPIP::RenderImage(QPainter* painter, const QPoint& origin, const CRect& target, double zoom,
                        bool averaged) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        const QImage image = GetDisplayView();
        // Written as a negation so that a NaN zoom is refused too, along with zero and negative
        // values.
        if (!painter || image.isNull() || !(zoom > 0))
            return false;
        const QRect t = target.ToQRect();
        painter->fillRect(t, ColorOf(m_renderBackColor));
        // The part of the image the target asks for, in image pixels, with origin at the target's
        // top left corner. A target 200 wide at zoom 2 asks for 100 pixels.
        const QRectF wanted(origin.x(), origin.y(), t.width() / zoom, t.height() / zoom);
        // Rounded outwards, so pixels only partly in view are drawn too, then cut to what the
        // image really has.
        const QRect shown = wanted.toAlignedRect() & image.rect();
        // The background is already painted, so a view wholly beside the image is a success.
        if (shown.isEmpty())
            return true;
        // Back to painter coordinates: with origin.x() at -10 and zoom 2, the image's first column
        // lands 20 to the right of the target's left edge.
        const QRectF placed(t.left() + (shown.left() - origin.x()) * zoom,
                            t.top() + (shown.top() - origin.y()) * zoom, shown.width() * zoom,
                            shown.height() * zoom);
        painter->save();
        // Needed because the outward rounding can make the placed part reach past the target.
        painter->setClipRect(t, Qt::IntersectClip);
        if (averaged && zoom < 1) {
            // Qt's smooth reduction of an image averages every pixel under each new one.
            const QImage reduced = image.copy(shown).scaled(placed.size().toSize(),
                                                            Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation);
            painter->drawImage(placed.topLeft(), reduced);
        } else {
            // Without averaging, enlarged pixels keep their hard edges.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, averaged);
            painter->drawImage(placed, image, QRectF(shown));
        }
        painter->restore();
        return true;
    });
}

bool KSPIP::GetBitmap(QPixmap& bitmap, QPainter*, int bitsPerPixel) {
    // Emptied first, so every failure leaves the caller with a null picture.
    bitmap = QPixmap();
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        // The conversion describes the image again; the pre-multiplied flag is the caller's.
        const bool preMultiplied = m_info.preMultipliedAlpha;
        // Zero keeps the present depth. Any other value converts this object itself, not a copy,
        // so the image stays at the new depth afterwards.
        if (bitsPerPixel != 0 && !IncreaseBPP(uint8_t(bitsPerPixel)))
            return false;
        m_info.preMultipliedAlpha = preMultiplied;
        // A copy of its own, so that multiplying the colours below does not touch the view's
        // pixels.
        QImage image = GetDisplayView().copy();
        if (BPP() > 24 && preMultiplied && image.format() == QImage::Format_ARGB32)
            PreMultiply(image);
        if (!image.isNull())
            bitmap = QPixmap::fromImage(std::move(image));
        if (bitmap.isNull()) {
            SetLastError(eErrFailed);
            return false;
        }
        return true;
    });
}

bool KSPIP::CreateImageList(CImageList* list, int itemWidth, int itemHeight, int firstColumn,
                            int row, int count) {
    // The old pictures go first, even if the checks that follow then refuse the call.
    if (list)
        list->DeleteImageList();
    if (!NeedsImage())
        return false;
    if (!list || itemWidth <= 0 || itemHeight <= 0)
        return false;
    // Zero asks for as many whole items as the image is wide: 100 pixels with items of 16 give 6,
    // and the last 4 pixels are left over.
    if (count == 0)
        count = Width() / itemWidth;
    // An image lower than one item gives lower pictures, while rows are still counted in steps of
    // the full itemHeight.
    const int height = std::min(itemHeight, Height());
    if (!list->Create(itemWidth, height, count, 1))
        return false;
    for (int i = 0; i < count; ++i) {
        const int left = (firstColumn + i) * itemWidth, top = row * itemHeight;
        KSPIP item;
        QPixmap picture;
        item.Copy(*this, CRect{left, top, left + itemWidth, top + height});
        // With the flag off, GetBitmap leaves the colours unmultiplied.
        item.SetPreMultiplyAlpha(false);
        item.GetBitmap(picture, nullptr, 32);
        // A picture that cannot be added ends the work; those added before it remain in the list.
        if (list->Add(picture) < 0)
            return false;
    }
    return true;
}

bool KSPIP::Print(QPainter* painter, const CRect& rect, bool, bool, bool, bool) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        const QImage image = GetDisplayView();
        if (!painter || !painter->isActive() || image.isNull() || IsRectEmpty(rect))
            return false;
        // The image is enlarged or reduced to fit the rectangle without distortion, leaving the
        // margins unpainted.
        const QRect placed = Fitted(image.size(), rect.ToQRect());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(placed, image);
        painter->restore();
        return true;
    });
}

bool KSPIP::PrintImageFile(const QString& path, QPainter* painter, const CRect& rect, bool, bool) {
    // Loaded into an object of its own that shares only the log, so the picture held here is not
    // replaced. Printing is tried only after a successful load.
    KSPIP file(m_log);
    return file.Load(path) && file.Print(painter, rect, false, false, false, false);
}
