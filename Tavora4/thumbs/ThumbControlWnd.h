#pragma once

#include "TQGeometry.h"
#include "TQInputWatcher.h"
#include "TQMSG.h"
#include "TQWinDefs.h"
#include "thumbs/ThumbItem.h"

#include <QAbstractScrollArea>
#include <QScopeGuard>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CTQToolTip;
class QPainter;
class QRubberBand;
class TQDatabaseDocument;

// The owner-drawn grid that every thumbnail view stands on: an ordered list of owned items
// in equal cells, row by row, scrolled vertically by whole rows, with a selection and a
// focus item driven by mouse and keys, a rubber band, an HTML tool tip, and a report of
// every change to the parent window ("QDL_ThumbControl_Message", sent at once: the
// parent's handler runs inside the operation that caused it). It knows nothing of what the
// items show. The viewport is the client area; the top row is the grid's own and may lie
// past the last full page, where the scroll bar shows the nearest position it allows.
// GUI thread only.
class CThumbControlWnd : public QAbstractScrollArea {
public:
    // wParam of the message to the parent; lParam as noted.
    enum ENotify : uint32_t {
        TCN_FOCUSCHANGED = 0, // the item, or 0 when ClearItemStates ended
        TCN_STATECHANGED = 1, // the item
        TCN_TAB = 2,          // 0
        TCN_KEYDOWN = 3,      // key flags << 16 | virtual key
        TCN_DBLCLK = 4,       // 0
        TCN_DBLCLK_CTRL = 5,  // 0
        TCN_DBLCLK_SHIFT = 6, // 0
        TCN_DELETING = 7,     // the item
        TCN_DELETED = 8,      // the former index
    };

    // "QDL_ThumbControl_Message".
    static uint32_t Message();

    CThumbControlWnd();
    ~CThumbControlWnd() override;
    CThumbControlWnd(const CThumbControlWnd&) = delete;
    CThumbControlWnd& operator=(const CThumbControlWnd&) = delete;

    // Places the grid in parent at rect with the control id; false when OnCreate refuses.
    bool Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id);

    // The document is kept for the derived grids; the base never uses it.
    virtual void SetDocument(TQDatabaseDocument* document);
    TQDatabaseDocument* GetDocument() const { return m_document; }
    virtual void SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_bkColor; }
    // Gives the cells and every item the size; invalidates.
    virtual void SetItemSize(const CSize& size);
    CSize GetItemSize() const { return {m_cellWidth, m_cellHeight}; }
    virtual void SetItemSpacing(const CSize& spacing);
    CSize GetItemSpacing() const { return {m_hSpacing, m_vSpacing}; }
    // The tip of an item; false for none (the base has none).
    virtual bool GetToolTipText(int index, QString& text);
    virtual int GetDisplaySettingsIndex();

    // Deletes every item without notifications; the focus index becomes -1.
    virtual void DeleteAllItems();
    // The new index, or -1 when the item is null or could not be inserted.
    virtual int AddItem(std::unique_ptr<CThumbItem> item);
    // Inserts before index (appends at the item count); false for a null item or an index
    // beyond the count.
    virtual bool InsertItem(int index, std::unique_ptr<CThumbItem> item);
    // DeleteItems of the one index.
    virtual bool DeleteItem(int index);
    // Deletes the items of every valid index in one pass: each is taken out of the list,
    // then TCN_DELETING (the item) and TCN_DELETED (its former index) follow per item from
    // the highest index down, as if they were deleted one by one from the end; the list
    // already lacks them all while the messages are sent. Then the item now at the lowest
    // deleted index (or the last item) gets the focus mark and is scrolled into view.
    // False when no index names an item.
    bool DeleteItems(std::vector<int> indexes);
    // Measures the cells (unless keepSizes), keeps the first item of the top row at the top
    // and sets the scroll bar; does not repaint.
    virtual void RecalcLayout(bool keepSizes);

    virtual void ClearItemStates();
    virtual void ClearFocusMarks();
    virtual void SetItemSelected(int index, bool select);
    virtual void SetFocusItem(int index, bool focus);
    virtual void EnsureVisible(int index);
    // As EnsureVisible, with the item painted by the window's next paint: for a focus the
    // program sets while it changes more of the window, which a paint at once would show
    // half done and then paint again.
    void EnsureVisibleLater(int index);
    virtual void SetTopRow(int row);
    virtual bool IsItemVisible(int index);
    // Starts a drag of the selection; the base has none and returns false.
    virtual bool BeginDrag();
    // The focus index after a key, given the one the key computed (the base keeps it).
    virtual int AdjustFocusForKey(uint32_t key);
    // Every selected item becomes normal and every other one selected; focus marks go.
    void InvertSelection();

    // The redraw switch: off, scrolling repaints neither the items nor the scroll bar and
    // deletions skip their layout; on again, the grid is laid out and repainted once.
    void SetRedraw(bool redraw);
    bool GetRedraw() const { return m_redraw; }

    int GetItemCount() const { return int(m_items.size()); }
    CThumbItem* GetItem(int index) const;
    // The focus index when it names an item, else -1.
    int GetFocusIndex() const;
    int GetTopRow() const { return m_topRow; }
    int GetColumnCount() const;
    int GetVisibleRowCount() const;
    int GetRowCount() const;
    int GetRowOfIndex(int index) const;
    // The cell of the item; empty when the index or the item is not in the list.
    CRect GetItemRect(int index) const;
    CRect GetItemRect(const CThumbItem* item) const;
    int FindItem(const CThumbItem* item) const;
    int GetFirstSelected() const;
    int GetLastSelected() const;
    void GetSelectedIndices(std::vector<int>& indices) const;
    void GetSelectedItems(std::vector<CThumbItem*>& items) const;
    // Every item whose cell lies wholly inside the client rectangle, in display order.
    void GetItemsInRect(const CRect& rect, std::vector<CThumbItem*>& items) const;
    // The item under a client point (-1 for none) and the point relative to its top-left
    // corner; the second form also gives the item.
    int HitTest(const CPoint& point, CPoint* itemPoint = nullptr) const;
    int HitTest(const CPoint& point, CPoint* itemPoint, CThumbItem** item) const;

    CTQToolTip& ToolTip() { return *m_tip; }
    // The scroll range, page and position the grid gave its bar (the bar shows them while
    // the redraw switch is on).
    int ScrollMaximum() const { return m_scrollMax; }
    int ScrollPosition() const { return m_scrollPos; }

protected:
    virtual int OnCreate();
    virtual void OnDestroy();
    // Sees every input message of the grid first; the base relays it to the tool tip.
    virtual bool PreTranslateMessage(MSG* msg);
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual void OnSize();
    virtual void OnSetFocus();
    virtual void OnKillFocus(QWidget* gaining);
    virtual void OnCancelMode();
    virtual void OnVScroll(uint32_t code, int position);
    virtual bool OnMouseWheel(uint32_t flags, int delta, const CPoint& point);
    virtual void OnMouseMove(uint32_t flags, const CPoint& point);
    virtual void OnLButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnLButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnLButtonDblClk(uint32_t flags, const CPoint& point);
    virtual void OnRButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnRButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnRButtonDblClk(uint32_t flags, const CPoint& point);
    virtual void OnMButtonDown(uint32_t flags, const CPoint& point);
    virtual void OnMButtonUp(uint32_t flags, const CPoint& point);
    virtual void OnMButtonDblClk(uint32_t flags, const CPoint& point);
    // flags: the high word of the key message's lParam; shift: whether Shift is held.
    virtual void OnKeyDown(uint32_t key, uint32_t flags, bool shift);
    virtual void OnPaint(QPainter& painter);

    // The list itself, for grids that fill it in one go and then call RecalcLayout(false).
    std::vector<std::unique_ptr<CThumbItem>>& Items() { return m_items; }
    // Sends the message to the parent.
    void Notify(uint32_t code, intptr_t lParam);
    // Repaints later, or at once; nothing while the redraw switch is off.
    void Invalidate();
    void UpdateNow();
    // While the guard lives, the repaints at once become later ones, so that a pass of
    // changes paints once; it gives back the state it found, so passes may nest.
    [[nodiscard]] auto DeferredPaints() {
        return qScopeGuard([this, was = std::exchange(m_deferPaints, true)] { m_deferPaints = was; });
    }
    // The cells take the size every item has already; no item is touched.
    void SetCellSize(const CSize& size) {
        m_cellWidth = size.cx;
        m_cellHeight = size.cy;
    }
    // The client point of the cursor when the tool tip last asked for a text.
    const CPoint& GetToolTipPoint() const { return m_tipPoint; }
    // No item is the anchor of a drag or a Shift click.
    void ResetFocusIndex() { m_focusIndex = -1; }
    // The item at the index became selected or normal, before anyone is told; grids that
    // keep their own index of the selection follow it here (the base keeps none).
    virtual void SelectionChanged(int index, bool selected);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Calls an item's code; an exception it throws is logged and the grid goes on.
    void Guarded(int line, const std::function<void()>& call);
    using Hook = void (CThumbItem::*)(uint32_t, const CPoint&);
    int CallHook(Hook hook, uint32_t flags, const CPoint& point);
    void OnMouseEvent(QMouseEvent* event);
    void OnScrollAction(int action);
    // A bar moved by other means than its actions (the wheel over it) scrolls the grid.
    void OnBarValue(int value);
    // The scroll bar's range, page and position; the bar follows while redraw is on.
    void SetScrollInfo(int maximum, int page, int position);
    void SetScrollPos(int position);
    void ApplyScrollBar();
    int ScrollLimit() const;
    int FirstVisibleIndex() const;
    bool IsSelected(int index) const;
    // Every write of an item's selection passes here, so that SelectionChanged sees it.
    void WriteState(int index, int32_t state);
    void SelectRange(int from, int to);
    int KeyTarget(uint32_t key, int focus) const;
    void MoveFocusByKey(int from, int to, bool shift);
    void ExtendByShiftClick(int index);
    void ReduceSelectionOnRelease(int index);
    void CountSelected(int& count) const;
    void ItemIndicesInRect(const CRect& rect, std::vector<int>& indices) const;
    void StartBand(const CPoint& point);
    void MoveBand(const CPoint& point);
    void EndBand(bool take);
    void CaptureBand(const CRect& rect);
    void SendContextMenu(const CPoint& point);
    intptr_t OnToolTipMessage(uintptr_t code, intptr_t record);
    void TakeFocus();

    COLORREF m_bkColor;
    std::vector<std::unique_ptr<CThumbItem>> m_items;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_hSpacing = 4;
    int32_t m_vSpacing = 4;
    int32_t m_topRow = 0;
    // The column count of the last layout, which a resize reads the top row under.
    int32_t m_layoutColumns = 1;
    int32_t m_focusIndex = -1;
    CPoint m_lastPress;
    bool m_redraw = true;
    bool m_deferPaints = false;
    std::unique_ptr<CTQToolTip> m_tip;
    TQDatabaseDocument* m_document = nullptr;
    // The scroll bar as the grid set it: range 0..m_scrollMax with the page, and the
    // position.
    int32_t m_scrollMax = 0;
    int32_t m_scrollPage = 0;
    int32_t m_scrollPos = 0;
    bool m_created = false;
    bool m_settingBar = false;
    // The rubber band while the left button drags it from empty space.
    std::unique_ptr<QRubberBand> m_band;
    CPoint m_bandOrigin;
    CRect m_bandRect;
    bool m_bandMoved = false;
    // Whether the last right press was on an item, which gave the context menu itself.
    bool m_rightPressOnItem = false;
    CPoint m_tipPoint;
    // Last, so that it stops watching before anything else goes.
    CTQInputWatcher m_input{[this](MSG* msg) { return PreTranslateMessage(msg); }};
};
