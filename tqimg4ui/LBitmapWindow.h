#pragma once

#include "LBitmap.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

class QPainter;

// The class library's bitmap window: a bitmap shown at a zoom in percent (0 fits it into
// the window, never enlarging it), centred where it is smaller than the window and
// scrolled where it is larger, on a background colour, through a display gamma.
class LBitmapWindow : public QAbstractScrollArea {
public:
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

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize DisplaySize() const;
    void UpdateScrollBars();
    // The picture drawn into DisplayRect: made again only when the bitmap, the zoom,
    // the gamma, the mode or the window's size changed it.
    const QImage& Picture();
    QImage MakePicture(QSize size) const;

    LBitmap m_bitmap;
    int m_zoom = 0;
    uint32_t m_displayMode = 0;
    unsigned m_gamma = 100;
    QColor m_background = Qt::black;
    bool m_keyboard = false;
    QImage m_picture;
    QSize m_pictureSize;
    bool m_pictureValid = false;
};
