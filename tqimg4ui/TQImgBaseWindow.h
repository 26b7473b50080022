#pragma once

#include "LBitmapWindow.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class CTQImgEngine;
class QPainter;

// The image engine's window of the image panes: a bitmap window made as a child of its
// owner, loading through the engine, that tells its owner about painting and scrolling
// with the registered message m_RegMsg ("TQImg4_BaseWindow_Message").
class CTQImgBaseWindow : public LBitmapWindow {
public:
    // wParam of m_RegMsg: the draw notification, which also says "the image was scrolled".
    static constexpr uintptr_t NotifyDraw = 3;
    // lParam of NotifyDraw. With the draw callback on it comes after every paint, with
    // that paint's painter (valid during the call only); `scrolled` tells whether the
    // visible origin moved since the last one. With the callback off it comes after every
    // move of the origin, without a painter and with `scrolled` set, so that a handler
    // that scrolls another pane on it is never started again by a repaint.
    struct SDrawNotify {
        QPainter* painter = nullptr;
        bool scrolled = false;
    };
    // The window style bit that shows the window once it is made.
    static constexpr uint32_t StyleVisible = 0x10000000;

    static const uint32_t m_RegMsg;

    CTQImgBaseWindow();
    ~CTQImgBaseWindow() override;

    // Makes the window a child of `parent` at `rect` with the control id, keeps the
    // engine (not owned) and calls InitVova. False without a parent.
    virtual bool CreateAndSubclass(QWidget* parent, CTQImgEngine* engine, uint32_t id,
                                   const QRect& rect, uint32_t style);
    // Called once the window exists: the display set-up of derived windows.
    virtual void InitVova();
    virtual void Clear();
    virtual bool HasImage() const;
    // Decodes the file through the engine for the load resolution (0 = full size) and
    // shows it at `bitsPerPixel` (32 for the panes); `option` is kept for callers. A
    // failed load keeps the image shown before; LastLoadResult tells why it failed.
    virtual bool Load(const QString& path, int resolution, int bitsPerPixel, int option);
    // Shows a copy of the bitmap (the engine's decoded image is the same class).
    virtual bool Load(const LBitmap& bitmap);
    // Shows a copy of the pixels; false for a null image.
    virtual bool SetHandle(const QImage& image);
    // The shown bitmap to the clipboard; false without one. The flags are kept for callers.
    virtual bool CopyToClipboard(uint32_t flags = 0);

    void SetDisplayGamma(unsigned gamma) { SetGamma(gamma); }
    // A COLORREF (red in the lowest byte).
    void SetBKColor(uint32_t color);
    void EnableOnDrawCallback(bool enable) { m_drawCallback = enable; }
    bool IsOnDrawCallbackEnabled() const { return m_drawCallback; }
    // The part of the window the image covers, in client coordinates.
    QRect GetBitmapVisibleRect() const { return VisibleRect(); }
    // Zoom 0: the image fitted into the window; `repaint` paints it at once, else with
    // the next paint.
    void FitToWindow(bool repaint);
    bool IsFitToWindow() const { return Zoom() == 0; }
    void SetZoom(int percent) { LBitmapWindow::SetZoom(percent); }
    int GetZoom() const { return Zoom(); }
    // The result code of the last path Load: 10001, or the engine's code of the failure.
    uint32_t LastLoadResult() const { return m_lastLoad; }
    CTQImgEngine* Engine() const { return m_engine; }

protected:
    // m_RegMsg as the window sends it: to the owner (the parent), whose reply it returns.
    // Windows that handle their own notifications override it.
    virtual intptr_t OnImgMessage(uintptr_t code, SDrawNotify& notify);

    void OnPainted(QPainter& painter) override;
    void OnOriginMoved() override;

private:
    CTQImgEngine* m_engine = nullptr;
    bool m_drawCallback = false;
    uint32_t m_lastLoad = 10001;
    // The origin at the last draw notification, to tell whether it moved since.
    QPoint m_notifiedOrigin;
};
