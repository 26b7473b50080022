#pragma once

#include "TQWinDefs.h"
#include "document/TQOleDropTarget.h"

#include <cstdint>

class CGroupBuilderGrid;

// The drop target of the expression builder's grid. It is never registered on a window:
// the grid takes the drag events itself and hands a drop to OnDragEnter and OnDrop. Files
// and categories of the grid's database are taken; a category goes into the cell under the
// mouse, files change nothing.
class CGroupBuilderDropTarget : public CTQOleDropTarget {
public:
    // The coach message every drop shows.
    static constexpr uint32_t DropCoach = 13026;
    // Brighter colours than this keep black text.
    static constexpr int DarkColorLimit = 125;
    // The category flag of colour coding.
    static constexpr uint32_t ColorCoded = 0x1;

    explicit CGroupBuilderDropTarget(CGroupBuilderGrid& grid);
    ~CGroupBuilderDropTarget() override;

    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                               const QPoint& point) override;
    // Copy when a category went into the grid, else none.
    Qt::DropAction OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                          const QPoint& point) override;

    // The colour a category's cell shows: the grid reads 0 as its default, so no channel
    // may be 0.
    static COLORREF CellColor(COLORREF color);

protected:
    bool HandlesKind(int32_t kind) const override;

private:
    bool DropCategory(uint32_t category);
    void Log(const QString& text, int line) const;

    CGroupBuilderGrid& m_grid;
};
