/*
 * Implements the grid item's copying and sizing, and gives drawing and the mouse hooks empty
 * bodies, so a derived item overrides just what it needs.
 */
#include "thumbs/ThumbItem.h"

CThumbItem& CThumbItem::operator=(const CThumbItem& other) {
    // Both sides go through the virtual GetItemInfo, so an override that keeps the record
    // elsewhere is respected.
    if (this != &other)
        GetItemInfo() = other.GetItemInfo();
    return *this;
}

void CThumbItem::SetSize(const CSize& size) {
    SThumbItemInfo& info = GetItemInfo();
    info.width = size.cx;
    info.height = size.cy;
}

void CThumbItem::Draw(int32_t, int32_t, QPainter*) {}

void CThumbItem::OnLButtonDown(uint32_t, const CPoint&) {}

void CThumbItem::OnLButtonUp(uint32_t, const CPoint&) {}

void CThumbItem::OnLButtonDblClk(uint32_t, const CPoint&) {}

void CThumbItem::OnRButtonDown(uint32_t, const CPoint&) {}

void CThumbItem::OnRButtonUp(uint32_t, const CPoint&) {}

void CThumbItem::OnRButtonDblClk(uint32_t, const CPoint&) {}

void CThumbItem::OnMButtonDown(uint32_t, const CPoint&) {}

void CThumbItem::OnMButtonUp(uint32_t, const CPoint&) {}

void CThumbItem::OnMButtonDblClk(uint32_t, const CPoint&) {}
