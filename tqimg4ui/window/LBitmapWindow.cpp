/*
 * Shows a bitmap in a scrolling viewport, at a fixed zoom or fitted to the window. Setters store
 * their value, mark the cached picture stale where its pixels would change, and request a repaint;
 * Picture() rebuilds the cache later, when painting or a colour lookup asks for it. Painting, hit
 * tests and scroll ranges take their geometry from DisplaySize and DisplayRect, so they agree. A
 * change of the displayed size has to be followed by UpdateScrollBars, because DisplayRect reads
 * the scroll bar values.
 */
#include "LBitmapWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Pixels one arrow key scrolls.
constexpr int kLineStep = 20;
// Milliseconds between two steps of the moving outline.
constexpr int kMarchingMs = 120;

// Changes the image in place and reads each row as QRgb, so the image must have 32 bits a pixel;
// MakePicture converts it first. qRgb makes the result opaque.
void ApplyGamma(QImage& image, unsigned gamma) {
    const std::array<uint8_t, 256> table = LBitmap::GammaTable(gamma);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgb(table[qRed(p)], table[qGreen(p)], table[qBlue(p)]);
        }
    }
}

} // namespace

LBitmapWindow::LBitmapWindow(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before a paint, so paintEvent has to fill it with
    // background and picture.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held too: between the clicks of a polygon the line to the
    // pointer follows the mouse.
    viewport()->setMouseTracking(true);
    m_marching.setInterval(kMarchingMs);
    QObject::connect(&m_marching, &QTimer::timeout, this, [this] {
        m_dashOffset = (m_dashOffset + 1) % 8;
        viewport()->update();
    });
}

LBitmapWindow::~LBitmapWindow() = default;

void LBitmapWindow::SetBitmap(const LBitmap& bitmap) {
    m_bitmap = bitmap;
    // Picture() compares just the size, so a new bitmap of the same size would show the old pixels
    // without this.
    m_pictureValid = false;
    UpdateMarching();
    UpdateScrollBars();
    viewport()->update();
}

void LBitmapWindow::FreeBitmap() {
    m_bitmap.Free();
    m_picture = QImage();
    m_pictureValid = false;
    // The outline is in pixels of the bitmap that goes away, so an unfinished drag ends with it.
    m_dragging = false;
    m_outline.clear();
    UpdateMarching();
    UpdateScrollBars();
    viewport()->update();
}

void LBitmapWindow::SetZoom(int percent) {
    // Zero means fit to the window, and negative values become zero.
    m_zoom = std::max(0, percent);
    UpdateScrollBars();
    viewport()->update();
}

void LBitmapWindow::SetDisplayMode(uint32_t mode) {
    // The exclusive or leaves the bits that differ, so the picture is dropped only when the
    // resample bit flips.
    if ((mode ^ m_displayMode) & DisplayResample)
        m_pictureValid = false;
    m_displayMode = mode;
    viewport()->update();
}

void LBitmapWindow::SetGamma(unsigned gamma) {
    if (gamma == 0 || gamma == m_gamma)
        return;
    m_gamma = gamma;
    m_pictureValid = false;
    viewport()->update();
}

void LBitmapWindow::SetBackColor(const QColor& colour) {
    m_background = colour;
    viewport()->update();
}

QPoint LBitmapWindow::GetScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void LBitmapWindow::SetScrollPosition(const QPoint& position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

QSize LBitmapWindow::DisplaySize() const {
    if (!m_bitmap.IsAllocated())
        return {};
    const double width = m_bitmap.GetWidth();
    const double height = m_bitmap.GetHeight();
    double scale = m_zoom / 100.0;
    if (m_zoom == 0) {
        // Fitting never needs scroll bars, so the whole area is the viewport.
        const QSize area = maximumViewportSize();
        // The 1.0 keeps fitting from enlarging. A 2000 x 1000 bitmap in a 500 x 500 area takes
        // min(1, 0.25, 0.5) = 0.25 and shows as 500 x 250.
        scale = std::min({1.0, area.width() / width, area.height() / height});
    }
    // A side never rounds away to nothing: 1000 x 3 at 10 percent gives 100 x 1.
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

// Each axis is placed on its own, centred when it is smaller than the viewport and otherwise
// shifted by its scroll bar. In a viewport 500 wide, a width of 300 starts at 100, and a width of
// 800 scrolled by 120 starts at -120.
QRect LBitmapWindow::DisplayRect() const {
    const QSize size = DisplaySize();
    if (size.isEmpty())
        return {};
    const QSize area = viewport()->size();
    const int x = size.width() < area.width() ? (area.width() - size.width()) / 2
                                              : -horizontalScrollBar()->value();
    const int y = size.height() < area.height() ? (area.height() - size.height()) / 2
                                                : -verticalScrollBar()->value();
    return {QPoint(x, y), size};
}

QRect LBitmapWindow::VisibleRect() const {
    return DisplayRect() & viewport()->rect();
}

void LBitmapWindow::UpdateScrollBars() {
    const QSize size = DisplaySize();
    const QSize area = viewport()->size();
    // The range ends where the last column meets the viewport's edge: 800 shown in 500 gives 0 to
    // 300. A new range can show or hide a bar, which resizes the viewport and leads back here
    // through resizeEvent.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
}

QImage LBitmapWindow::MakePicture(QSize size) const {
    QImage picture;
    if (size == m_bitmap.Image().size()) {
        picture = m_bitmap.Image();
    } else if (m_displayMode & DisplayResample) {
        // Size works on the object itself, so a copy is resized and the window's bitmap keeps its
        // pixels.
        LBitmap scaled = m_bitmap;
        if (scaled.Size(size.width(), size.height(), LBitmap::SizeResample) != LBase::Success)
            return {};
        picture = scaled.Image();
    } else {
        // The nearest pixel reads only the pixels it keeps.
        picture = m_bitmap.Image().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // The picture may still share its pixels with the bitmap here; scanLine in ApplyGamma detaches
    // it, so the bitmap is not altered.
    if (m_gamma != 100)
        ApplyGamma(picture, m_gamma);
    return picture;
}

const QImage& LBitmapWindow::Picture() {
    // An enlarged bitmap is scaled while it is drawn, only where it shows, so a high
    // zoom never allocates the whole enlarged picture.
    const QSize shown = DisplaySize();
    const QSize size = shown.width() > m_bitmap.GetWidth() ? m_bitmap.Image().size() : shown;
    if (!m_pictureValid || size != m_pictureSize) {
        m_picture = MakePicture(size);
        m_pictureSize = size;
        // A null picture counts as valid too, so a failed resample is not repeated until the size
        // changes or a setter drops the cache.
        m_pictureValid = true;
    }
    return m_picture;
}

// Gives the colour as shown, after scaling and gamma, and leaves the output alone when it returns
// false.
bool LBitmapWindow::GetShownColour(const QPoint& point, QRgb& colour) {
    const QRect target = DisplayRect();
    if (!m_bitmap.IsAllocated() || !target.contains(point) || !viewport()->rect().contains(point))
        return false;
    const QImage& picture = Picture();
    if (picture.isNull())
        return false;
    const QPoint offset = point - target.topLeft();
    // Scales the offset down to the picture: in a target 800 wide over a picture 400 wide, 150
    // reads column 75 and the last offset, 799, reads 399. The 64-bit product keeps large sizes
    // from overflowing.
    colour = picture.pixel(int(int64_t(offset.x()) * picture.width() / target.width()),
                           int(int64_t(offset.y()) * picture.height() / target.height()));
    return true;
}

void LBitmapWindow::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect target = DisplayRect();
    PaintBackground(painter, target);
    if (m_bitmap.IsAllocated()) {
        const QImage& picture = Picture();
        if (picture.size() == target.size()) {
            painter.drawImage(target.topLeft(), picture);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, m_displayMode & DisplayResample);
            painter.drawImage(target, picture);
        }
        PaintTool(painter);
    }
    // Runs last, and without a bitmap too, so an override draws on top of everything else.
    OnPainted(painter);
}

void LBitmapWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void LBitmapWindow::scrollContentsBy(int, int) {
    // The whole viewport is redrawn, not shifted, since the background pattern and the drag shapes
    // stay fixed to the viewport.
    viewport()->update();
    OnOriginMoved();
}

void LBitmapWindow::keyPressEvent(QKeyEvent* event) {
    if (m_keyboard)
        QAbstractScrollArea::keyPressEvent(event);
    else
        event->ignore();
}

void LBitmapWindow::OnPainted(QPainter&) {}

void LBitmapWindow::OnOriginMoved() {}
