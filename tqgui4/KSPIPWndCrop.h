#pragma once

#include "TQGeometry.h"
#include "TQMSG.h"

#include <QImage>
#include <array>
#include <cstdint>

class KSPIPWnd;
class KSRPOpCrop;
class QPainter;

// The crop tool's frame over an image view: four corners in image pixels with nine
// handles, resized by its handles, moved by dragging inside, turned by its orientation
// handle and applied by a double click inside, which writes the corners into the
// pipeline's crop operation. What lies outside the frame is dimmed. Not a window: the
// view lets it filter its mouse messages and paint into its frame. GUI thread only.
class KSPIPWndCrop {
public:
    // Handle indexes: corners on even numbers from the top left clockwise, edge middles
    // between them, 8 the orientation handle; 9 inside the frame, -1 nothing.
    enum EHit : int32_t { HitNothing = -1, HitOrientation = 8, HitInside = 9 };
    using Corners = std::array<CPoint, 4>;

    KSPIPWndCrop(KSPIPWnd* view, KSRPOpCrop* operation);
    virtual ~KSPIPWndCrop() = default;
    KSPIPWndCrop(const KSPIPWndCrop&) = delete;
    KSPIPWndCrop& operator=(const KSPIPWndCrop&) = delete;

    // The whole image, or the largest frame of the operation's ratio from the top left
    // under its aspect lock.
    void ResetFrame();
    // The overlay is drawn again at the next paint.
    void DropOverlay();
    void Paint(QPainter& painter);
    // The view's mouse message first; true when the frame took it.
    bool FilterMessage(const MSG& msg);
    // Sets the cursor of the handle at the view point; false over nothing or while
    // dragging.
    bool SetCursorForMouse(const CPoint& point);
    int32_t HitTest(const CPoint& point) const;

    const Corners& GetCorners() const { return m_frame; }
    bool Dragging() const { return m_dragging; }
    // How often the overlay was drawn.
    uint64_t OverlayBuilds() const { return m_overlayBuilds; }

private:
    void RecomputeHandles();
    CRect HandleRect(int index) const;
    CPoint ToView(const CPoint& image) const;
    bool Inside(const CPoint& point) const;
    void BeginDrag(int32_t hit, const CPoint& point);
    void EndDrag();
    void UpdateDrag(const CPoint& point);
    void MoveFrame(double dx, double dy);
    void Turn();
    void PaintOverlay(QPainter& painter, const Corners& frame);
    void PaintLines(QPainter& painter, const Corners& frame);
    void PaintLabel(QPainter& painter, const Corners& frame);
    void PaintHandles(QPainter& painter);

    KSPIPWnd* m_view;
    KSRPOpCrop* m_operation;
    double m_overlayZoom = 0;
    CPoint m_overlayOrigin{-1, -1};
    QImage m_overlay;
    uint64_t m_overlayBuilds = 0;
    Corners m_frame{};
    Corners m_dragFrame{};
    int32_t m_handleSize = 10;
    std::array<CPoint, 9> m_handles{};
    bool m_showThirds = true;
    bool m_dragging = false;
    CPoint m_dragStart;
    int32_t m_hit = HitNothing;
};
