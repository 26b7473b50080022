// The fitting rule of cache images and the placeholder picture of unreadable files.
#include "TQImgEngine.h"

#include "TQResultCodes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// a * b / c with a 64-bit product, rounded to the nearest integer (halves away from 0).
int MulDiv(int64_t a, int64_t b, int64_t c) {
    const int64_t product = a * b;
    // Half the divisor is added before the division, which truncates toward zero, so 7 * 1 / 2
    // gives (7 + 1) / 2 = 4. A negative product has it subtracted instead, so -7 gives -4. The
    // divisor must be positive.
    const int64_t half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

// A framed picture with hills and a sun, crossed out in red, on light grey.
QImage Placeholder(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is measured in tenths of the shorter side, so the 6 by 5 unit frame fits whatever
    // the proportions. At 200 x 100 the unit is 10 and the frame is 60 x 50 with its corner at
    // (70, 25).
    const int side = std::min(width, height);
    const qreal unit = side / 10.0;
    const QRectF frame((width - 6 * unit) / 2, (height - 5 * unit) / 2, 6 * unit, 5 * unit);
    // The pen width has a floor of one pixel, so that the frame does not fade out in very small
    // pictures.
    painter.setPen(QPen(QColor(150, 150, 150), std::max(1.0, unit / 4)));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 190, 190));
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom());
    hills.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45);
    hills.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.7);
    hills.lineTo(frame.left() + frame.width() * 0.8, frame.top() + frame.height() * 0.55);
    hills.lineTo(frame.right(), frame.bottom());
    hills.closeSubpath();
    painter.drawPath(hills);
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.28),
                        unit * 0.6, unit * 0.6);
    painter.setPen(QPen(QColor(200, 40, 40), std::max(1.0, unit / 2.5), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    return image;
}

} // namespace

// Shrinks to the box with the proportions kept and never enlarges, because the box is first cut
// down to the picture's own size. A 4000 x 3000 picture in an 800 x 800 box would be 600 high at
// full width, so it becomes 800 x 600. A 3000 x 4000 one would need 1067, so the height decides
// and it becomes 600 x 800.
QSize CTQImgEngine::FitIntoBox(int width, int height, int boxWidth, int boxHeight) {
    // An empty size would make the divisions below divide by zero. Each side returned is at least
    // 1 here as well.
    if (width < 1 || height < 1)
        return {std::max(1, width), std::max(1, height)};
    const int maxHeight = std::min(height, boxHeight);
    const int maxWidth = std::min(width, boxWidth);
    if (MulDiv(maxWidth, height, width) < maxHeight)
        return {std::max(1, maxWidth), std::max(1, MulDiv(maxWidth, height, width))};
    return {std::max(1, MulDiv(maxHeight, width, height)), std::max(1, maxHeight)};
}

uint32_t CTQImgEngine::GetUnsupportedBitmap(CTQImgBitmap& bitmap, int width, int height) {
    // The product is taken in 64 bits, since two large int sides could overflow before the limit
    // is compared.
    if (width < 1 || height < 1 || int64_t(width) * height > LBitmapBase::MaxPixels())
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorInvalidParameter));
    // The picture is built in a local bitmap and moved out at the end, so a failure leaves the
    // caller's bitmap as it was.
    LBitmap made;
    if (int code = made.SetImage(Placeholder(width, height)); code != LBase::Success)
        return MapVOVAErrorCode(code);
    if (made.GetBitsPerPixel() != 24)
        if (int code = made.ColorRes(24, LBitmap::OrderBGR); code != LBase::Success)
            return MapVOVAErrorCode(code);
    bitmap = std::move(made);
    return TQErr::Ok;
}
