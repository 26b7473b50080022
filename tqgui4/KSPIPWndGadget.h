#pragma once

#include "TQBase.h"
#include "TQGeometry.h"
#include "TQMSG.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

class KSPIP;
class KSPIPWnd;
class QColor;
class QCursor;
class QPainter;
class QRect;

// A small overlay that the image view draws over its image (navigator, histogram, text):
// not a window, but offered every message of the view first, laid out and drawn by it,
// and speaking back through "KSGadgetMsg". Hover is tracked every 50 ms.
class KSPIPWndGadget : public CTQBase {
public:
    // The record of "KSGadgetMsg". Code 1 asks the view to scroll its origin to (X, Y).
    struct SGadgetMsg {
        KSPIPWndGadget* Gadget = nullptr;
        uint32_t ID = 0;
        uint32_t Code = 0;
        int32_t X = 0;
        int32_t Y = 0;
        QString Text;
        int32_t Value = 0;
    };
    static constexpr uint32_t kCodeScroll = 1;
    static constexpr int kTickMilliseconds = 50;
    // Where the gadgets read the cursor (screen pixels): Qt's unless a test gives its own;
    // an empty function goes back to Qt's.
    using CursorSource = std::function<QPoint()>;
    static void SetCursorSource(CursorSource source);

    KSPIPWndGadget(KSPIPWnd* view, uint32_t id);
    ~KSPIPWndGadget() override;
    KSPIPWndGadget(const KSPIPWndGadget&) = delete;
    KSPIPWndGadget& operator=(const KSPIPWndGadget&) = delete;

    // The area covered, shadow included, in the view's client coordinates.
    virtual CRect GetRect() const { return {}; }
    virtual void SetPosition(int, int) {}
    virtual void SetSize(int, int) {}
    virtual void Show(bool show) { m_visible = show; }
    virtual bool IsVisible() const { return m_visible; }
    // The view's image changed.
    virtual void Update() {}
    // The cursor over the gadget; null leaves the view's.
    virtual const QCursor* GetCursor() const { return nullptr; }
    virtual bool OnIdleUpdate(uintptr_t, intptr_t) { return false; }
    virtual void OnMouseEnter(int, int) {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseMove(int, int) {}
    virtual void OnMouseWheel(uintptr_t, intptr_t) {}
    virtual void OnLButtonDown(uintptr_t, int, int) {}
    virtual void OnLButtonUp(uintptr_t, int, int) {}
    virtual void OnLButtonDblClk(uintptr_t, int, int) {}
    virtual void OnRButtonDown(uintptr_t, int, int) {}
    virtual void OnRButtonUp(uintptr_t, int, int) {}
    virtual void OnRButtonDblClk(uintptr_t, int, int) {}
    virtual void OnMButtonDown(uintptr_t, int, int) {}
    virtual void OnMButtonUp(uintptr_t, int, int) {}
    virtual void OnMButtonDblClk(uintptr_t, int, int) {}
    virtual void OnXButtonDown(uintptr_t, int, int) {}
    virtual void OnXButtonUp(uintptr_t, int, int) {}
    virtual void OnXButtonDblClk(uintptr_t, int, int) {}
    virtual void OnCancelMode() {}
    // Every 50 ms while the view exists: hover tracking.
    virtual void OnTick();
    // A black drop shadow for a (right - left) x (bottom - top) area moved by (dx, dy), on
    // an image 32 pixels larger each way, its opacity that of the blurred area.
    virtual void CreateShadow(int left, int top, int right, int bottom, int dx, int dy,
                              KSPIP& image);
    virtual void Draw(QPainter* painter) = 0;

    // Offers a message of the view; true when the gadget took it.
    bool HandleMessage(const MSG& msg);
    // Sends the record to the view as "KSGadgetMsg" with the gadget's id.
    void SendToView(SGadgetMsg& msg);

    // A one-pixel frame just inside r: top and left in one colour, bottom and right in the
    // other, as the overlays and the view's status bar frame their parts.
    static void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                           const QColor& bottomRight);

    uint32_t ID() const { return m_id; }
    KSPIPWnd* View() const { return m_view; }
    const MSG& LastMessage() const { return m_lastMessage; }
    bool Hover() const { return m_hover; }
    // How often the shadow was made.
    uint64_t ShadowBuilds() const { return m_shadowBuilds; }

protected:
    // The cursor position in the view's client coordinates.
    CPoint CursorInView() const;
    // The shadow of CreateShadow for a w x h area moved by (dx, dy), with its alpha. It is
    // made at the first draw that needs it and kept until one of these changes: a blur per
    // layout would cost every scroll and zoom change more than the rest of the repaint.
    const QImage& Shadow(int w, int h, int dx, int dy);

    KSPIPWnd* m_view;
    uint32_t m_id;
    MSG m_lastMessage;
    bool m_visible = false;
    bool m_hover = false;
    // Mouse messages outside the gadget's rectangle reach it too.
    bool m_wholeViewMouse = false;

private:
    bool DispatchMouse(const MSG& msg, int x, int y, bool inside);

    // What the kept shadow was made for: width, height and offset.
    struct SShadowKey {
        int w = -1;
        int h = -1;
        int dx = 0;
        int dy = 0;
        bool operator==(const SShadowKey&) const = default;
    };

    QTimer m_tick;
    QImage m_shadow;
    SShadowKey m_shadowKey;
    uint64_t m_shadowBuilds = 0;
};
