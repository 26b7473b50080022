#pragma once

#include "TQGeometry.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QString>
#include <cstdint>

class QPainter;
class TQVariant;

// The base of the system's grid windows: a grid that takes all of its own events, knows
// the size of a twip in pixels and shows the dialog font. Derived grids set columns, rows
// and formats in AfterCreate and override the handlers of the events they answer; every
// handler is empty here. The grid raises the handlers of CVSFlexGridEvents; the ones
// declared below belong to features the grid does not have and are never raised.
class CTQFGWnd : public CVSFlexGrid, public CVSFlexGridEvents {
public:
    CTQFGWnd();
    ~CTQFGWnd() override;

    // Places the grid in parent at rect with the control id (a child with WS_CHILD, shown
    // with WS_VISIBLE), hooks its events and runs AfterCreate once. False when the grid
    // cannot be placed (a child without parent) or was created before.
    virtual bool CreateAndHook(const QString& windowName, uint32_t style, const CRect& rect,
                               QWidget* parent, uint32_t id);
    virtual void AfterCreate();

    // The grid, null until CreateAndHook succeeded.
    CVSFlexGrid* Grid() { return m_created ? this : nullptr; }
    const CVSFlexGrid* Grid() const { return m_created ? this : nullptr; }
    // Twips per pixel horizontally and vertically, (0, 0) until created.
    CSize TwipUnits() const { return m_twipUnits; }

    virtual void AfterCollapseFG(int32_t row, int16_t state);
    virtual void BeforeCollapseFG(int32_t row, int16_t state, int32_t* cancel);
    virtual void AfterDataRefreshFG();
    virtual void BeforeDataRefreshFG(int32_t* cancel);
    virtual void AfterMoveColumnFG(int32_t col, int32_t* position);
    virtual void BeforeMoveColumnFG(int32_t col, int32_t* position);
    virtual void AfterMoveRowFG(int32_t row, int32_t* position);
    virtual void BeforeMoveRowFG(int32_t row, int32_t* position);
    virtual void AfterUserFreezeFG();
    virtual void BeforePageBreakFG(int32_t row, int32_t* breakOK);
    virtual void StartPageFG(QPainter* painter, int32_t page, int32_t* cancel);
    virtual void BeforeScrollTipFG(int32_t row);
    virtual void CellButtonClickFG(int32_t row, int32_t col);
    virtual void ComboDropDownFG(int32_t row, int32_t col);
    virtual void ComboCloseUpFG(int32_t row, int32_t col, int32_t* finishEdit);
    virtual void CompareFG(int32_t row1, int32_t row2, int16_t* cmp);
    virtual void DrawCellFG(QPainter* painter, int32_t row, int32_t col, int32_t left,
                            int32_t top, int32_t right, int32_t bottom, int32_t* done);
    virtual void StartAutoSearchFG();
    virtual void EndAutoSearchFG();
    virtual void ErrorFG(int32_t number, int32_t* showMessageBox);
    virtual void FilterDataFG(int32_t row, int32_t col, TQVariant* value, int32_t toGrid,
                              int32_t* cancel);
    virtual void GetHeaderRowFG(int32_t row, int32_t* isHeader);
    virtual void SetupEditStyleFG(int32_t row, int32_t col, int32_t isCombo, int32_t* style,
                                  int32_t* styleEx);
    virtual void SetupEditWindowFG(int32_t row, int32_t col, QWidget* editWindow,
                                   int32_t isCombo);

private:
    CSize m_twipUnits{0, 0};
    bool m_created = false;
};
