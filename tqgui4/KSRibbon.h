#pragma once

#include "KSPIP.h"
#include "TQGeometry.h"
#include "TQMSG.h"
#include "TQWinDefs.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CQDLLogfile;
class CTQPaintManager;
class CTQToolTip;
class QPainter;
class QWidget;

// A windowless row of image buttons drawn into a rectangle of its parent window: equal
// cells, each a picture of one strip, with a hover look, a pressed look, check buttons,
// disabled items, a label under the row shown once the cursor has rested on an item, and a
// tool tip. A click posts the item's command ("TQCommand") to the target window; the
// target's command-update handlers enable, check and name the items. The ribbon tells the
// target through "KSRibbonMsg" (wParam the ribbon id) when the mouse enters or leaves and
// when the label shows or hides. GUI thread only: the hover poll is a 500 ms timer.
class KSRibbon {
public:
    // lParam of "KSRibbonMsg".
    enum EMsg : int { MouseEntered = 0, MouseLeft = 1, TextShown = 2, TextHidden = 3 };
    static constexpr int kHoverPeriod = 500;
    static constexpr int kLabelDelay = 1000;
    // After this long without a change of the hot item the label waits again.
    static constexpr int kLabelFollow = 3000;

    struct SItem {
        // 0 enabled, 1 disabled; other values are not drawn.
        int State = 0;
        // 1 check button, anything else a push button.
        int Style = 0;
        // Set by AddItem; hit tests and the operations by index look items up by it.
        int Index = 0;
        // Column of the picture in the strip.
        int Image = 0;
        uint32_t CommandID = 0;
        // When empty while the label is prepared: the parts after and before the first
        // line break of the string resource CommandID.
        QString Hint;
        QString Text;
        bool Checked = false;
    };

    struct SFillStyle {
        SFillStyle();
        COLORREF BottomColor = 0;
        COLORREF TopColor = 0;
        uint8_t Alpha = 255;
        // When it holds a picture it replaces the gradient.
        std::unique_ptr<KSPIP> Background;
        int BackgroundX = 0;
        int BackgroundY = 0;
        int MarginLeft = 2;
        int MarginTop = 2;
        int MarginRight = 2;
        int MarginBottom = 2;
        int Spacing = 2;
        int Border = 0;
        bool ShowLabel = false;
        COLORREF TextColor = RGB(255, 255, 255);
    };

    // What the ribbon reads of the world: a millisecond tick count and the cursor in
    // screen pixels. Tests give their own; an empty function goes back to the real one.
    struct Environment {
        std::function<uint32_t()> tickCount;
        std::function<QPoint()> cursor;
    };
    static void SetEnvironment(Environment environment);
    static uint32_t TickCount();

    // The parent is drawn into and gives the cursor's coordinates; the target receives
    // commands and messages. A null paint manager draws with the process-wide one.
    KSRibbon(uint32_t id, CTQPaintManager* paintManager, QWidget* parent, QObject* target);
    virtual ~KSRibbon();
    KSRibbon(const KSRibbon&) = delete;
    KSRibbon& operator=(const KSRibbon&) = delete;

    virtual void SetPaintManager(CTQPaintManager* paintManager, QWidget* parent, QObject* target);
    // The strip must hold the four bands: 0 normal, 1 hot, 2 disabled, 3 pressed or
    // checked, each one cell high.
    virtual void SetItemImage(const KSPIP* strip, CSize cell);
    virtual void SetItemImage(const QString& file, CSize cell, int width, int height,
                              int sharpen, CQDLLogfile* log);
    // Builds the four bands from one row of pictures with alpha.
    virtual void CreateAndSetItemImage(KSPIP* pictures, CSize cell);
    virtual void SetRect(const CRect& rect);
    virtual const CRect& GetRect() const { return m_rect; }
    virtual int GetMinHeight(bool withText) const;
    virtual int GetMinWidth() const;
    // Lets the target update every item; true when any item changed.
    virtual bool IdleUpdateCmdUI(uint32_t wParam, int32_t lParam);

    void Show(bool on);
    void Enable(bool on);
    void EnableToolTips(bool on) { m_toolTips = on; }
    bool Visible() const { return m_visible; }
    bool Enabled() const { return m_enabled; }
    SFillStyle& FillStyle() { return m_fill; }
    const SFillStyle& FillStyle() const { return m_fill; }
    KSPIP& GetItemImage() { return m_strip; }

    void AddItem(SItem& item);
    bool GetItem(int index, SItem& out) const;
    bool GetItemByCommandID(uint32_t id, SItem& out) const;
    void SetItem(int index, const SItem& item);
    void SetItemByCommandID(uint32_t id, const SItem& item, bool repaint);
    void DeleteItem(int index);
    void RemoveAllItems();
    bool IsChecked(uint32_t id) const;

    // Draws into the parent's painter; null repaints the ribbon's rectangle of the parent
    // at once, whose paint handler calls Paint.
    void Paint(QPainter* painter);
    // Every message of the parent window, as its PreTranslateMessage sees it.
    void RelayEvent(const MSG* msg);
    // The tool tip's owner message: record is a CTQGUIHTMLWnd::SMsg.
    intptr_t OnTQToolTipMsg(uint32_t code, intptr_t record);

    // The hover poll; tests call it in place of waiting for the timer.
    void OnHoverTimer();
    int HotIndex() const { return m_hot; }
    int LabelDelay() const { return m_labelDelay; }
    bool LabelShown() const { return m_labelShown; }
    CTQToolTip* ToolTip() const { return m_tip.get(); }

protected:
    virtual void OnLButtonDown(uint32_t flags, CPoint point);
    virtual void OnLButtonUp(uint32_t flags, CPoint point);
    virtual void OnMouseMove(uint32_t flags, CPoint point);
    void DoSend(uint32_t wParam, intptr_t lParam);
    void ShowText(bool on);
    void DoPaint(QPainter* painter);

private:
    int CellWidth() const { return m_cell.cx; }
    int CellHeight() const { return m_cell.cy; }
    // The Index of the cell a point (relative to the ribbon) lies in, or -1; with
    // vertical false the point's height is not looked at.
    int HitCell(CPoint point, bool vertical) const;
    SItem* Find(int index);
    const SItem* Find(int index) const;
    SItem* FindByCommand(uint32_t id);
    const SItem* FindByCommand(uint32_t id) const;
    // Draws the item in the cell of that number.
    void DrawItem(QPainter& painter, const SItem& item, int cell) const;
    void DrawLabel(QPainter& painter) const;
    // Hot index -1, not pressed, label hidden, painted.
    void ClearHot();
    CTQPaintManager& PaintManager() const;
    CPoint CursorInRibbon() const;

    uint32_t m_id;
    CTQPaintManager* m_paintManager = nullptr;
    QPointer<QWidget> m_parent;
    QPointer<QObject> m_target;
    MSG m_lastMessage;
    KSPIP m_strip;
    // The strip as the painter draws it.
    QImage m_stripImage;
    CSize m_cell{0, 0};
    SFillStyle m_fill;
    std::vector<SItem> m_items;
    int m_hot = -1;
    bool m_pressed = false;
    uint32_t m_lastChange = 0;
    int m_labelDelay = kLabelDelay;
    bool m_labelShown = false;
    bool m_mouseInside = false;
    CRect m_rect{0, 0, 10, 10};
    bool m_visible = false;
    bool m_enabled = true;
    bool m_toolTips = true;
    QTimer m_hover;
    std::unique_ptr<CTQToolTip> m_tip;
};
