#pragma once

#include "KSPIP.h"
#include "KSPIPWndGadget.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <cstdint>

// The gadget (id 100) that shows the whole image small with the visible part framed in
// red; a click or a drag on it scrolls the view there. Half transparent until the mouse
// is over it, when it also casts a shadow.
class KSPIPWndGadgetNavigator : public KSPIPWndGadget {
public:
    static constexpr uint32_t kID = 100;
    static constexpr int kShadowX = 6;
    static constexpr int kShadowY = 8;

    explicit KSPIPWndGadgetNavigator(KSPIPWnd* view, uint32_t id = kID);

    // The rectangle with room for the shadow: 14 more to the right, 16 more below.
    CRect GetRect() const override;
    void SetPosition(int x, int y) override;
    // Each side is at least 1: the click arithmetic divides by them.
    void SetSize(int cx, int cy) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(uintptr_t flags, int x, int y) override;
    void OnLButtonUp(uintptr_t flags, int x, int y) override;
    // Hover tracking, and the end of a drag whose button went up outside the view.
    void OnTick() override;
    void Draw(QPainter* painter) override;

    const CRect& Rect() const { return m_rect; }
    bool Dragging() const { return m_dragging; }
    // How often the small picture was made.
    uint64_t ThumbnailBuilds() const { return m_thumbnailBuilds; }

    COLORREF m_frameLight = RGB(220, 220, 220);
    COLORREF m_frameDark = RGB(128, 128, 128);
    COLORREF m_viewRectColor = RGB(255, 0, 0);
    bool m_shadow = true;

private:
    // Scrolls the view so that the image point under (x, y) comes to the view's centre.
    void ScrollToPoint(int x, int y);
    void Invalidate(bool now);
    // The image small at tw x th, made again only when the view's image or the size changed.
    const QImage& Thumbnail(KSPIP& image, int tw, int th);
    CRect VisiblePart() const;

    CRect m_rect;
    bool m_dragging = false;
    QImage m_thumbnail;
    uint64_t m_thumbnailSerial = 0;
    uint64_t m_thumbnailBuilds = 0;
};
