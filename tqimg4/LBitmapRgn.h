#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <optional>

// A region of a bitmap: its outline as a path in bitmap coordinates (odd-even fill) and
// its coverage, one bit a pixel (1 inside), over the whole bitmap. A region that covers
// no pixel is empty. Copies share their bits until one of them changes.
class LBitmapRgn {
public:
    enum EShape : int { ShapeRect = 0, ShapeEllipse = 1, ShapePolygon = 2, ShapeFreehand = 3 };

    LBitmapRgn() = default;

    // The shape within a bitmap of `size`, cut to it. InvalidParameter (and the region as
    // it was) for an empty size, fewer than three points, or a shape over no pixel;
    // NoMemory when the coverage cannot be allocated.
    int SetRect(QSize size, const QRect& rect);
    int SetEllipse(QSize size, const QRect& bounds);
    int SetPolygon(QSize size, const QPolygon& points, EShape shape = ShapePolygon);
    // Exclusive or with a rectangle (cut to the bitmap): its pixels inside go outside and
    // the others inside. NoBitmap without a region.
    int XorRect(const QRect& rect);
    void Free();

    bool IsEmpty() const;
    QSize Size() const { return m_coverage.size(); }
    EShape Shape() const { return m_shape; }
    // The smallest rectangle holding every covered pixel; empty for an empty region.
    QRect GetRgnBounds() const;
    bool IsPtInRgn(int x, int y) const;
    // QImage::Format_Mono of the bitmap's size; bits past a row's width stay 0.
    const QImage& Coverage() const { return m_coverage; }
    const QPainterPath& Path() const { return m_path; }

private:
    int Take(QSize size, QImage coverage, QPainterPath path, EShape shape);
    static QImage Render(QSize size, const QPainterPath& path);

    QImage m_coverage;
    QPainterPath m_path;
    EShape m_shape = ShapeRect;
    mutable std::optional<QRect> m_bounds;
    mutable std::optional<bool> m_empty;
};
