#pragma once

#include <cstdint>

class QMimeData;

// The events a grid raises, each to an empty handler here; the window that hooks the grid
// overrides those it answers. Rows and columns are the grid's (fixed ones included), a
// flag is a 32-bit boolean through a pointer (non-zero cancels), buttons are 1 left,
// 2 right, 4 middle, shift is 1 Shift, 2 Ctrl, 4 Alt, coordinates are twips from the
// grid's top-left corner, effects are DROPEFFECT values and data objects are what is
// dragged.
class CVSFlexGridEvents {
public:
    virtual ~CVSFlexGridEvents() = default;

    virtual void ClickFG();
    virtual void DblClickFG();
    virtual void KeyDownFG(int16_t* keyCode, int16_t shift);
    virtual void KeyPressFG(int16_t* keyAscii);
    virtual void KeyUpFG(int16_t* keyCode, int16_t shift);
    virtual void BeforeMouseDownFG(int16_t button, int16_t shift, float x, float y,
                                   int32_t* cancel);
    virtual void MouseDownFG(int16_t button, int16_t shift, float x, float y);
    virtual void MouseMoveFG(int16_t button, int16_t shift, float x, float y);
    virtual void MouseUpFG(int16_t button, int16_t shift, float x, float y);

    virtual void BeforeRowColChangeFG(int32_t oldRow, int32_t oldCol, int32_t newRow,
                                      int32_t newCol, int32_t* cancel);
    virtual void LeaveCellFG();
    virtual void AfterRowColChangeFG(int32_t oldRow, int32_t oldCol, int32_t newRow,
                                     int32_t newCol);
    virtual void RowColChangeFG();
    virtual void EnterCellFG();
    virtual void BeforeSelChangeFG(int32_t oldRowSel, int32_t oldColSel, int32_t newRowSel,
                                   int32_t newColSel, int32_t* cancel);
    virtual void AfterSelChangeFG(int32_t oldRowSel, int32_t oldColSel, int32_t newRowSel,
                                  int32_t newColSel);
    virtual void SelChangeFG();
    virtual void BeforeScrollFG(int32_t oldTopRow, int32_t oldLeftCol, int32_t newTopRow,
                                int32_t newLeftCol, int32_t* cancel);
    virtual void AfterScrollFG(int32_t oldTopRow, int32_t oldLeftCol, int32_t newTopRow,
                               int32_t newLeftCol);
    // order: 1 ascending, 2 descending.
    virtual void BeforeSortFG(int32_t col, int16_t* order);
    virtual void AfterSortFG(int32_t col, int16_t* order);
    // A row of -1 when a column was resized, a column of -1 when a row was.
    virtual void BeforeUserResizeFG(int32_t row, int32_t col, int32_t* cancel);
    virtual void AfterUserResizeFG(int32_t row, int32_t col);

    // A node the user collapses or expands, with the state it is to get or got.
    virtual void BeforeCollapseFG(int32_t row, int16_t state, int32_t* cancel);
    virtual void AfterCollapseFG(int32_t row, int16_t state);

    virtual void BeforeEditFG(int32_t row, int32_t col, int32_t* cancel);
    virtual void StartEditFG(int32_t row, int32_t col, int32_t* cancel);
    virtual void ValidateEditFG(int32_t row, int32_t col, int32_t* cancel);
    virtual void AfterEditFG(int32_t row, int32_t col);
    virtual void CellChangedFG(int32_t row, int32_t col);
    virtual void ChangeEditFG();
    virtual void KeyDownEditFG(int32_t row, int32_t col, int16_t* keyCode, int16_t shift);
    virtual void KeyPressEditFG(int32_t row, int32_t col, int16_t* keyAscii);
    virtual void KeyUpEditFG(int32_t row, int32_t col, int16_t* keyCode, int16_t shift);

    // Before a drag leaves the grid: allowedEffects limits what the drop may do
    // (DROPEFFECT_NONE starts no drag).
    virtual void OLEStartDragFG(const QMimeData* data, int32_t* allowedEffects);
    virtual void OLESetDataFG(const QMimeData* data, int16_t* dataFormat);
    virtual void OLESetCustomDataObjectFG(const QMimeData* data);
    virtual void OLEGiveFeedbackFG(int32_t* effect, int32_t* defaultCursors);
    virtual void OLECompleteDragFG(int32_t* effect);
    // state: 0 the drag entered, 1 it left (no data object), 2 it moved over the grid.
    virtual void OLEDragOverFG(const QMimeData* data, int32_t* effect, int16_t button,
                               int16_t shift, float x, float y, int16_t state);
    virtual void OLEDragDropFG(const QMimeData* data, int32_t* effect, int16_t button,
                               int16_t shift, float x, float y);
};
