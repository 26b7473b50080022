/*
 * Gives the flex grid a two-step creation: the constructor leaves a bare object, and CreateAndHook
 * places it, names it and makes it the sink of its own events. Derived grids receive those events
 * in the handlers below and do their setting up in AfterCreate.
 */
#include "TQFGWnd.h"

#include "TQGUIWinDefs.h"
#include "TQWnd.h"

CTQFGWnd::CTQFGWnd() = default;

// The base class is destroyed after this, and no event it raises then may reach handlers that are
// already gone.
CTQFGWnd::~CTQFGWnd() {
    SetEventSink(nullptr);
}

bool CTQFGWnd::CreateAndHook(const QString& windowName, uint32_t style, const CRect& rect,
                             QWidget* parent, uint32_t id) {
    // Refuses a second creation and a child window without a parent.
    if (m_created || ((style & WS_CHILD) && !parent))
        return false;
    if (parent)
        setParent(parent, style & WS_CHILD ? Qt::Widget : Qt::Window);
    setGeometry(rect.ToQRect());
    setWindowTitle(windowName);
    CTQWnd::SetDlgCtrlID(this, id);
    // At 96 DPI this is 1440 / 96 = 15 twips per pixel.
    m_twipUnits = CSize{TwipsPerPixelX(), TwipsPerPixelY()};
    SetEventSink(this);
    m_created = true;
    SetFontName(QStringLiteral("MS Shell Dlg 2"));
    // Runs with the sink in place and before show(), so a derived grid hears the events of its own
    // setup.
    AfterCreate();
    if (style & WS_VISIBLE)
        show();
    return true;
}

void CTQFGWnd::AfterCreate() {}

// The events of features the grid does not have; declared for derived grids.
void CTQFGWnd::AfterCollapseFG(int32_t, int16_t) {}
// An empty body leaves the values behind the pointers as the caller set them.
void CTQFGWnd::BeforeCollapseFG(int32_t, int16_t, int32_t*) {}
void CTQFGWnd::AfterDataRefreshFG() {}
void CTQFGWnd::BeforeDataRefreshFG(int32_t*) {}
void CTQFGWnd::AfterMoveColumnFG(int32_t, int32_t*) {}
void CTQFGWnd::BeforeMoveColumnFG(int32_t, int32_t*) {}
void CTQFGWnd::AfterMoveRowFG(int32_t, int32_t*) {}
void CTQFGWnd::BeforeMoveRowFG(int32_t, int32_t*) {}
void CTQFGWnd::AfterUserFreezeFG() {}
void CTQFGWnd::BeforePageBreakFG(int32_t, int32_t*) {}
void CTQFGWnd::StartPageFG(QPainter*, int32_t, int32_t*) {}
void CTQFGWnd::BeforeScrollTipFG(int32_t) {}
void CTQFGWnd::CellButtonClickFG(int32_t, int32_t) {}
void CTQFGWnd::ComboDropDownFG(int32_t, int32_t) {}
void CTQFGWnd::ComboCloseUpFG(int32_t, int32_t, int32_t*) {}
void CTQFGWnd::CompareFG(int32_t, int32_t, int16_t*) {}
void CTQFGWnd::DrawCellFG(QPainter*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*) {}
void CTQFGWnd::StartAutoSearchFG() {}
void CTQFGWnd::EndAutoSearchFG() {}
void CTQFGWnd::ErrorFG(int32_t, int32_t*) {}
void CTQFGWnd::FilterDataFG(int32_t, int32_t, TQVariant*, int32_t, int32_t*) {}
void CTQFGWnd::GetHeaderRowFG(int32_t, int32_t*) {}
void CTQFGWnd::SetupEditStyleFG(int32_t, int32_t, int32_t, int32_t*, int32_t*) {}
void CTQFGWnd::SetupEditWindowFG(int32_t, int32_t, QWidget*, int32_t) {}
