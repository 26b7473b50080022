#pragma once

#include "LBitmap.h"
#include "LRgnOutline.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QPolygon>
#include <QSize>
#include <QTimer>
#include <cstdint>

class QMouseEvent;
class QPainter;

// The class library's bitmap window: a bitmap shown at a zoom in percent (0 fits it into
// the window, never enlarging it), centred where it is smaller than the window and
// scrolled where it is larger, on a background colour or pattern, through a display
// gamma. Its mouse tool pans, zooms into a dragged rectangle, draws the bitmap's region
// or shows a magnifying lens; the region is outlined by a moving dashed line.
class LBitmapWindow : public QAbstractScrollArea {
public:
    enum EToolType : int { ToolNone = 0, ToolPan = 1, ToolZoomRect = 2, ToolRegion = 3, ToolMagGlass = 5 };
    // The shape the region tool draws.
    enum ERgnType : int { RgnPolygon = 0, RgnRect = 1, RgnEllipse = 2, RgnFreehand = 5 };
    // How the region shows: a moving dashed outline, or not at all.
    enum ERgnFrame : int { RgnFrameMoving = 1, RgnFrameNone = 2 };
    // The background pattern of checkerboard squares of 8 pixels.
    static constexpr int PatternChecker = 7;
    // The magnifier's properties: a record of 17 32-bit fields. The window reads the lens
    // size and zoom; the other fields are kept for callers.
    struct SMagGlass {
        int32_t StructSize = 68;
        int32_t Width = 100;
        int32_t Height = 100;
        int32_t Zoom = 200;
        int32_t PenColor = 0;
        int32_t CrosshairColor = 0;
        int32_t BorderSize = 1;
        int32_t Crosshair = 1;
        int32_t Shape = 0;
        int32_t Ellipse = 0;
        int32_t Flags = 0;
        int32_t Reserved[6] = {};
    };

    // Display-mode bits: 512 scales with the core's bilinear resampling instead of taking
    // the nearest pixel; 1024 is kept for callers and changes nothing.
    enum EDisplayMode : uint32_t { DisplayResample = 512, DisplayMode1024 = 1024 };

    explicit LBitmapWindow(QWidget* parent = nullptr);
    ~LBitmapWindow() override;

    void SetBitmap(const LBitmap& bitmap);
    void FreeBitmap();
    const LBitmap& Bitmap() const { return m_bitmap; }

    // 0 fits the bitmap into the window; below 0 is taken as 0.
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }
    uint32_t DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(uint32_t mode);
    // Gamma in hundredths, applied as the document engine applies it to thumbnails.
    void SetGamma(unsigned gamma);
    unsigned Gamma() const { return m_gamma; }
    void SetBackColor(const QColor& colour);
    QColor BackColor() const { return m_background; }
    // Arrow and page keys scroll the bitmap.
    void EnableKeyBoard(bool enable) { m_keyboard = enable; }
    bool IsKeyBoardEnabled() const { return m_keyboard; }
    void EnableDragAcceptFiles(bool enable) { setAcceptDrops(enable); }

    // A tool or region type the window does not know leaves the pointer doing nothing.
    void SetToolType(int type);
    int ToolType() const { return m_toolType; }
    void SetRgnType(int type) { m_rgnType = type; }
    int RgnType() const { return m_rgnType; }
    void SetRgnFrameType(int type);
    int RgnFrameType() const { return m_rgnFrame; }
    // Zooming with the tool puts the middle of the dragged rectangle into the middle of
    // the window.
    void EnableCenterOnZoom(bool enable) { m_centerOnZoom = enable; }
    bool IsCenterOnZoom() const { return m_centerOnZoom; }
    // Where the bitmap does not reach: the pattern instead of the background colour.
    void EnablePatternDrawing(bool enable);
    bool IsPatternDrawing() const { return m_patternDrawing; }
    void SetPatternStyle(int style);
    void SetPatternColors(const QColor& back, const QColor& fore);
    const SMagGlass& GetMagGlass() const { return m_magGlass; }
    void SetMagGlass(const SMagGlass& properties) { m_magGlass = properties; }

    // The region of the shown bitmap.
    bool HasRgn() const { return m_bitmap.HasRgn(); }
    const LBitmapRgn& GetRgn() const { return m_bitmap.GetRgn(); }
    int SetRgn(const LBitmapRgn& rgn);
    // Exclusive or of the region with a rectangle in bitmap coordinates; without a region
    // the rectangle becomes the region.
    int XorRgnRect(const QRect& rect);
    void FreeRgn();
    // The floater (the region's bounds, the outside transparent) to the clipboard.
    // NoBitmap without a region.
    int CopyRgnToClipboard();

    // The bitmap pixel under a viewport point; false outside the bitmap.
    bool ViewportToBitmap(const QPoint& point, QPoint& pixel) const;
    // The same conversion for any point, unclamped.
    QPoint ViewportToBitmapUnclamped(const QPoint& point) const;
    // The percent the bitmap is drawn at (the fitted scale at zoom 0); 100 without one.
    int DrawnPercent() const;
    // The colour the window shows at a viewport point: the bitmap zoomed, resampled when
    // asked and with the display gamma (of an enlarged bitmap the nearest pixel); false
    // outside the bitmap.
    bool GetShownColour(const QPoint& point, QRgb& colour);
    bool IsToolDragging() const { return m_dragging; }

    // The offset of the window's top-left corner in the zoomed bitmap.
    QPoint GetScrollPosition() const;
    void SetScrollPosition(const QPoint& position);
    // Where the zoomed bitmap lies in the window's viewport (it may reach beyond it).
    QRect DisplayRect() const;
    // The part of the viewport the bitmap covers; empty without a bitmap.
    QRect VisibleRect() const;

protected:
    // After the bitmap was drawn, with the painter of that paint.
    virtual void OnPainted(QPainter& painter);
    // After the visible origin moved.
    virtual void OnOriginMoved();
    // The zoom tool chose a zoom around a bitmap point (zoomOut: dragged with Ctrl); the
    // default zooms there.
    virtual void OnToolZoom(int percent, const QPoint& centre, bool zoomOut);
    // With centre-on-zoom, scrolls the bitmap point into the middle of the window.
    void CentreOn(const QPoint& point);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize DisplaySize() const;
    void UpdateScrollBars();
    // The picture drawn into DisplayRect: made again only when the bitmap, the zoom,
    // the gamma, the mode or the window's size changed it.
    const QImage& Picture();
    QImage MakePicture(QSize size) const;
    void PaintBackground(QPainter& painter, const QRect& image);
    void PaintTool(QPainter& painter);
    void PaintMagGlass(QPainter& painter);
    // Bitmap to viewport coordinates, for outlines.
    QTransform BitmapToViewport() const;
    void EndZoomRect(const QPoint& end, bool zoomOut);
    void EndRgn();
    void UpdateMarching();

    LBitmap m_bitmap;
    int m_zoom = 0;
    uint32_t m_displayMode = 0;
    unsigned m_gamma = 100;
    QColor m_background = Qt::black;
    bool m_keyboard = false;
    QImage m_picture;
    QSize m_pictureSize;
    bool m_pictureValid = false;

    int m_toolType = ToolNone;
    int m_rgnType = RgnRect;
    int m_rgnFrame = RgnFrameMoving;
    bool m_centerOnZoom = false;
    bool m_patternDrawing = false;
    int m_patternStyle = PatternChecker;
    QColor m_patternBack = Qt::white;
    QColor m_patternFore = QColor(192, 192, 192);
    QImage m_patternTile;
    SMagGlass m_magGlass;
    // The drag of the tool: where it began (viewport), the scroll position then, the
    // points of a polygon or freehand outline (bitmap) and where the pointer is.
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragScroll;
    QPoint m_pointer;
    QPolygon m_outline;
    // The dash offset of the moving outline, stepped by the timer.
    int m_dashOffset = 0;
    // The region's outline at the shown size: made again only when the region or that
    // size changes, since a freehand region has thousands of points.
    LRgnOutline m_shownOutline;
    QTimer m_marching;
};
