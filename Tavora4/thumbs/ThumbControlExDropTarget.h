#pragma once

#include "document/TQOleDropTarget.h"

#include <QRect>
#include <cstdint>

class CThumbControlEx;

// The database thumbnail control's drop target: files dragged from the same database are
// put before or after the item under the cursor while the control's window shows its
// content in the light-table order, which then stores the new order. An insertion marker
// left or right of the item shows where they go; near the top and bottom edge the drag
// scrolls a row at a time.
class CThumbControlExDropTarget : public CTQOleDropTarget {
public:
    // The marker's size beyond the cell, and the band along the edges that scrolls.
    static constexpr int MarkerWidth = 4;
    static constexpr int MarkerOverhang = 2;
    static constexpr int ScrollZone = 10;

    CThumbControlExDropTarget();
    ~CThumbControlExDropTarget() override;

    void SetControl(CThumbControlEx* control) { m_pControl = control; }
    // The client rectangle of the marker last drawn; empty when none.
    const QRect& GetMarker() const { return m_marker; }
    int GetTargetIndex() const { return m_targetIndex; }
    int GetSide() const { return m_side; }
    // Scrolls a row near the top or bottom edge; the action the drag keeps.
    Qt::DropAction OnDragScroll(QWidget* window, Qt::KeyboardModifiers keys, const QPoint& point);

protected:
    bool HandlesKind(int32_t kind) const override;
    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                               const QPoint& point) override;
    Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                              const QPoint& point) override;
    void OnDragLeave(QWidget* window) override;
    Qt::DropAction OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                          const QPoint& point) override;

private:
    bool WindowTakesDrops() const;
    bool HoldsFiles() const;
    Qt::DropAction Hover(const QPoint& point);
    void SetMarker(const QRect& marker);
    void EraseMarker();
    // Inside a catch block.
    void LogCaught(int line) const;

    CThumbControlEx* m_pControl = nullptr;
    QRect m_marker;
    int m_targetIndex = -1;
    int m_side = 0;
};
