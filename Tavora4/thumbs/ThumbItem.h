#pragma once

#include "TQBase.h"
#include "TQGeometry.h"

#include <cstdint>

class QPainter;

// The state word of a grid item: normal, selected, carrying the focus mark. A selected item
// with the focus mark is 6.
constexpr int32_t TIS_NORMAL = 1;
constexpr int32_t TIS_SELECTED = 2;
constexpr int32_t TIS_FOCUSED = 4;

// What the grid keeps of every item: its state word and its size in pixels.
struct SThumbItemInfo {
    int32_t state = TIS_NORMAL;
    int32_t width = 8;
    int32_t height = 8;
};

// One item of the thumbnail grid. The grid reads and writes its state word and size and
// asks it to draw itself into its cell; the pointer hooks see each mouse message on the
// item (with the message's key flags and the point relative to the item's top-left
// corner) before the grid handles it. The base draws nothing and ignores the mouse.
class CThumbItem : public CTQBase {
public:
    CThumbItem() = default;
    CThumbItem(const CThumbItem& other) = default;
    // Copies the state word and the size.
    CThumbItem& operator=(const CThumbItem& other);
    ~CThumbItem() override = default;

    virtual SThumbItemInfo& GetItemInfo() { return m_info; }
    virtual const SThumbItemInfo& GetItemInfo() const { return m_info; }
    virtual int32_t GetWidth() const { return GetItemInfo().width; }
    virtual int32_t GetHeight() const { return GetItemInfo().height; }
    virtual void SetSize(const CSize& size);
    // x and y: the top-left corner of the item's cell in the painter's coordinates.
    virtual void Draw(int32_t x, int32_t y, QPainter* painter);

    virtual void OnLButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnLButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnLButtonDblClk(uint32_t flags, const CPoint& point);
    virtual void OnRButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnRButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnRButtonDblClk(uint32_t flags, const CPoint& point);
    virtual void OnMButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnMButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnMButtonDblClk(uint32_t flags, const CPoint& point);

private:
    SThumbItemInfo m_info;
};
