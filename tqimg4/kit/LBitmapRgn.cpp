#include "LBitmapRgn.h"

#include "LBase.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Format_Mono keeps the leftmost pixel in a byte's highest bit.
constexpr uchar BitOf(int x) { return uchar(0x80u >> (x & 7)); }

// Flips the bits of columns [left, right] of a row; true when one of them is set after.
bool FlipBits(uchar* row, int left, int right) {
    uchar set = 0;
    int x = left;
    for (; x <= right && (x & 7) != 0; ++x)
        set |= (row[x >> 3] ^= BitOf(x)) & BitOf(x);
    // Whole bytes in one plain loop, which the compiler runs many bytes at a time.
    const int first = x >> 3;
    const int end = (right + 1) >> 3;
    for (int i = first; i < end; ++i)
        set |= row[i] = uchar(~row[i]);
    for (x = std::max(x, end * 8); x <= right; ++x)
        set |= (row[x >> 3] ^= BitOf(x)) & BitOf(x);
    return set != 0;
}

// The index of the first byte of a row's `bytes` that has a bit set; bytes when none has.
// Empty stretches are passed eight bytes at a time.
int FirstSetByte(const uchar* row, int bytes) {
    int lo = 0;
    for (uint64_t word = 0; lo + 8 <= bytes; lo += 8) {
        std::memcpy(&word, row + lo, sizeof word);
        if (word != 0)
            break;
    }
    while (lo < bytes && row[lo] == 0)
        ++lo;
    return lo;
}

// The first and last set column of a row of `width` pixels; false when none is set.
bool SetColumns(const uchar* row, int width, int& first, int& last) {
    const int bytes = (width + 7) / 8;
    const int lo = FirstSetByte(row, bytes);
    if (lo == bytes)
        return false;
    int hi = bytes - 1;
    while (row[hi] == 0)
        --hi;
    first = lo * 8 + std::countl_zero(row[lo]);
    last = hi * 8 + 7 - std::countr_zero(row[hi]);
    return true;
}

QImage Blank(QSize size) {
    QImage coverage(size, QImage::Format_Mono);
    if (!coverage.isNull())
        coverage.fill(0);
    return coverage;
}

} // namespace

int LBitmapRgn::SetRect(QSize size, const QRect& rect) {
    const QRect cut = rect.normalized() & QRect(QPoint(0, 0), size);
    if (size.isEmpty() || cut.isEmpty())
        return LBase::Report(LBase::ErrorInvalidParameter);
    QImage coverage = Blank(size);
    if (coverage.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        FlipBits(coverage.scanLine(y), cut.left(), cut.right());
    QPainterPath path;
    path.addRect(QRectF(cut));
    return Take(size, std::move(coverage), std::move(path), ShapeRect);
}

int LBitmapRgn::SetEllipse(QSize size, const QRect& bounds) {
    if (size.isEmpty() || bounds.normalized().isEmpty())
        return LBase::Report(LBase::ErrorInvalidParameter);
    QPainterPath path;
    path.addEllipse(QRectF(bounds.normalized()));
    QImage coverage = Render(size, path);
    return Take(size, std::move(coverage), std::move(path), ShapeEllipse);
}

int LBitmapRgn::SetPolygon(QSize size, const QPolygon& points, EShape shape) {
    if (size.isEmpty() || points.size() < 3)
        return LBase::Report(LBase::ErrorInvalidParameter);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    QImage coverage = Render(size, path);
    return Take(size, std::move(coverage), std::move(path), shape);
}

QImage LBitmapRgn::Render(QSize size, const QPainterPath& path) {
    // Only the part of the bitmap the shape reaches is painted, one byte a pixel, then
    // packed into the coverage bits.
    const QRect area = path.boundingRect().toAlignedRect() & QRect(QPoint(0, 0), size);
    if (area.isEmpty())
        return {};
    QImage painted(area.size(), QImage::Format_Alpha8);
    QImage coverage = Blank(size);
    if (painted.isNull() || coverage.isNull())
        return {};
    painted.fill(0);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-area.topLeft());
        painter.fillPath(path, Qt::black);
    }
    for (int y = 0; y < area.height(); ++y) {
        const uchar* from = painted.constScanLine(y);
        uchar* to = coverage.scanLine(area.top() + y);
        for (int x = 0; x < area.width(); ++x)
            if (from[x])
                to[(area.left() + x) >> 3] |= BitOf(area.left() + x);
    }
    return coverage;
}

int LBitmapRgn::Take(QSize size, QImage coverage, QPainterPath path, EShape shape) {
    if (coverage.isNull())
        return LBase::Report(size.isEmpty() ? LBase::ErrorInvalidParameter : LBase::ErrorNoMemory);
    int first = 0;
    int last = 0;
    bool any = false;
    for (int y = 0; y < size.height() && !any; ++y)
        any = SetColumns(coverage.constScanLine(y), size.width(), first, last);
    if (!any)
        return LBase::Report(LBase::ErrorInvalidParameter);
    m_coverage = std::move(coverage);
    m_path = std::move(path);
    m_path.setFillRule(Qt::OddEvenFill);
    m_shape = shape;
    m_bounds.reset();
    m_empty = false;
    return LBase::Success;
}

int LBitmapRgn::XorRect(const QRect& rect) {
    if (m_coverage.isNull())
        return LBase::Report(LBase::ErrorNoBitmap);
    const QRect cut = rect.normalized() & QRect(QPoint(0, 0), Size());
    if (cut.isEmpty())
        return LBase::Success;
    bool set = false;
    uchar* bits = m_coverage.bits();
    const qsizetype stride = m_coverage.bytesPerLine();
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        set |= FlipBits(bits + y * stride, cut.left(), cut.right());
    // Odd-even filling makes the rectangle added to the outline the exclusive or.
    m_path.addRect(QRectF(cut));
    // The bounds are found again when asked, and so is whether any pixel is left unless
    // one inside the rectangle is.
    m_bounds.reset();
    if (set)
        m_empty = false;
    else
        m_empty.reset();
    return LBase::Success;
}

void LBitmapRgn::Free() {
    m_coverage = QImage();
    m_path = QPainterPath();
    m_shape = ShapeRect;
    m_bounds.reset();
    m_empty.reset();
}

bool LBitmapRgn::IsEmpty() const {
    if (m_coverage.isNull())
        return true;
    if (m_bounds)
        return m_bounds->isEmpty();
    if (!m_empty) {
        // Up to the first row with a pixel, each row's own bytes only: the padding at the
        // end of a row is never written and may hold anything.
        const int bytes = (m_coverage.width() + 7) / 8;
        bool any = false;
        for (int y = 0; y < m_coverage.height() && !any; ++y)
            any = FirstSetByte(m_coverage.constScanLine(y), bytes) < bytes;
        m_empty = !any;
    }
    return *m_empty;
}

QRect LBitmapRgn::GetRgnBounds() const {
    if (m_coverage.isNull())
        return {};
    if (m_bounds)
        return *m_bounds;
    QRect bounds;
    const int width = m_coverage.width();
    for (int y = 0; y < m_coverage.height(); ++y) {
        int first = 0;
        int last = 0;
        if (SetColumns(m_coverage.constScanLine(y), width, first, last))
            bounds |= QRect(first, y, last - first + 1, 1);
    }
    m_bounds = bounds;
    return bounds;
}

bool LBitmapRgn::IsPtInRgn(int x, int y) const {
    if (m_coverage.isNull() || x < 0 || y < 0 || x >= m_coverage.width() || y >= m_coverage.height())
        return false;
    return (m_coverage.constScanLine(y)[x >> 3] & BitOf(x)) != 0;
}
