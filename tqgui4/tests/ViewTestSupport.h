#pragma once

#include "KSGUIKeyboard.h"
#include "KSPIP.h"
#include "KSPIPWnd.h"
#include "KSPIPWndGadget.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

// A host window: keeps a copy of every "KSPIPWndMsg" record it is sent.
class ViewHost : public QWidget {
public:
    struct SReceived {
        uint32_t code;
        KSPIPWnd::SMsgParams params;
    };

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == KSPIPWnd::m_RegMsg)
            received.push_back({uint32_t(message->WParam()),
                                *reinterpret_cast<const KSPIPWnd::SMsgParams*>(message->LParam())});
        return true;
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const auto& r : received)
            codes.push_back(r.code);
        return codes;
    }

    std::vector<SReceived> received;
};

// A gadget that keeps what the view told it and how often it was drawn.
class RecordingGadget : public KSPIPWndGadget {
public:
    using KSPIPWndGadget::KSPIPWndGadget;
    CRect GetRect() const override { return rect; }
    void SetPosition(int x, int y) override {
        rect = {x, y, x + RectWidth(rect), y + RectHeight(rect)};
    }
    void SetSize(int cx, int cy) override { rect.right = rect.left + cx, rect.bottom = rect.top + cy; }
    void Update() override { ++updates; }
    void Draw(QPainter*) override { ++draws; }
    bool OnIdleUpdate(uintptr_t wParam, intptr_t lParam) override {
        idle.push_back({wParam, lParam});
        return true;
    }

    CRect rect;
    int updates = 0;
    int draws = 0;
    std::vector<std::pair<uintptr_t, intptr_t>> idle;
};

// Modifier keys and mouse buttons as a test holds them, for as long as the object lives.
class HeldKeys {
public:
    explicit HeldKeys(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton) {
        KSGUIKeyboard::SetStateSource([modifiers, buttons] {
            return KSGUIKeyboard::SState{modifiers, buttons};
        });
    }
    ~HeldKeys() { KSGUIKeyboard::SetStateSource({}); }
};

// An image view of 800 x 600 in a host, created and shown. A plain view shows neither its
// status bar nor its navigator and histogram, so that the image has the whole client area
// to itself.
struct ViewFixture {
    explicit ViewFixture(int width = 800, int height = 600, bool plain = true) {
        host.resize(width, height);
        view.Create(WS_CHILD | WS_VISIBLE, {0, 0, width, height}, &host, 7);
        if (plain) {
            view.SetShowStatusBar(false);
            view.SetShowNavigator(KSPIPWnd::GadgetHidden);
            view.SetShowHistogram(KSPIPWnd::GadgetHidden);
        }
        host.show();
        QCoreApplication::processEvents();
        view.resize(width, height);
        QCoreApplication::processEvents();
    }

    // Shows an image of one colour.
    void Show(int width, int height, COLORREF colour = RGB(10, 200, 30)) {
        KSPIP image;
        image.Create(width, height, 24, colour);
        view.LoadImage(&image, false);
    }
    void Show(const QImage& pixels) {
        KSPIP image;
        image.Load(pixels);
        view.LoadImage(&image, false);
    }
    QImage Grab() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    ViewHost host;
    KSPIPWnd view;
};

inline QRgb RgbOf(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A mouse event at a point of the view's viewport, as the window system would send it.
inline void SendMouse(KSPIPWnd& view, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = view.viewport();
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons,
                      modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

// A left-button drag from one point to another, the button released there.
inline void LeftDrag(KSPIPWnd& view, QPoint from, QPoint to) {
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, Qt::NoButton, to, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, to, Qt::NoButton);
}
