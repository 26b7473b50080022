// Rotation: quarter turns move pixels exactly; other angles paint the image turned
// about its centre onto a canvas filled with the fill colour.
#include "LBitmap.h"

#include "LKitPalette.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// The painter's coordinates hold sides up to this; larger images are not turned freely.
constexpr int kMaxPaintSide = 32767;

// The canvas that holds the whole image turned by `degrees`, rounded so that the
// floating error of exact angles does not add a pixel.
QSize TurnedSize(int width, int height, double degrees) {
    const double radians = degrees * M_PI / 180.0;
    const double c = std::fabs(std::cos(radians));
    const double s = std::fabs(std::sin(radians));
    const auto side = [](double v) { return std::max(1, int(std::ceil(v - 1e-6))); };
    return {side(width * c + height * s), side(width * s + height * c)};
}

} // namespace

int LBitmap::Rotate(int hundredths, int flags, uint32_t fill) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    const int angle = hundredths % 36000;
    if (angle == 0)
        return Success;
    const int width = GetWidth();
    const int height = GetHeight();
    const bool grow = (flags & RotateResize) != 0;
    if (angle % 9000 == 0 && (grow || angle % 18000 == 0)) {
        QImage turned = m_pixels.transformed(QTransform().rotate(angle / 100));
        if (turned.isNull())
            return Report(ErrorNoMemory);
        m_pixels = std::move(turned);
        FreeRgn();
        return Success;
    }
    const double degrees = angle / 100.0;
    const QSize canvas = grow ? TurnedSize(width, height, degrees) : QSize(width, height);
    if (std::max({width, height, canvas.width(), canvas.height()}) > kMaxPaintSide)
        return Report(ErrorImageTooLarge);
    // Blended pixels need true colour: a palette has no entry for them.
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    QImage target;
    if (int code = Allocate(canvas.width(), canvas.height(), QImage::Format_RGB32, target);
        code != Success)
        return code;
    target.fill(QColor(int(fill & 0xFF), int((fill >> 8) & 0xFF), int((fill >> 16) & 0xFF)));
    QImage source;
    if (int code = ConvertTo(m_pixels, QImage::Format_RGB32, source); code != Success)
        return code;
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, (flags & RotateResample) != 0);
        painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
        painter.rotate(degrees);
        painter.translate(-width / 2.0, -height / 2.0);
        painter.drawImage(0, 0, source);
    }
    FreeRgn();
    return ConvertTo(target, m_pixels.format(), m_pixels);
}
