#pragma once

#include "LBitmapWindow.h"
#include "TQImgEngine.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <atomic>
#include <cstdint>

class QPainter;

// The image engine's window of the image panes: a bitmap window made as a child of its
// owner, loading through the engine, that tells its owner about painting and scrolling
// with the registered message m_RegMsg ("TQImg4_BaseWindow_Message").
class CTQImgBaseWindow : public LBitmapWindow {
public:
    // wParam of m_RegMsg. Progress: the percent of a running load; a reply of 0 asks it to
    // stop, and the load ends with 10010.
    static constexpr uintptr_t NotifyProgress = 0;
    // Painted: passed on for windows that report their own paints.
    static constexpr uintptr_t NotifyPainted = 1;
    // The bitmap was replaced, or changed its size or depth.
    static constexpr uintptr_t NotifyBitmapChanged = 2;
    // The draw notification, which also says "the image was scrolled".
    static constexpr uintptr_t NotifyDraw = 3;
    // The zoom changed; the record's percent is the new zoom (0 = fit).
    static constexpr uintptr_t NotifyZoom = 4;
    // lParam of every notification. NotifyDraw: with the draw callback on it comes after
    // every paint, with that paint's painter (valid during the call only); `scrolled`
    // tells whether the visible origin moved since the last one. With the callback off it
    // comes after every move of the origin, without a painter and with `scrolled` set, so
    // that a handler that scrolls another pane on it is never started again by a repaint.
    struct SDrawNotify {
        QPainter* painter = nullptr;
        bool scrolled = false;
        // NotifyProgress: percent done; NotifyZoom: the new zoom.
        int percent = 0;
    };
    // The zooms ZoomIn and ZoomOut step through, in percent.
    static constexpr int ZoomSteps[] = {10, 25, 50, 75, 100, 150, 200, 400, 800, 1600, 4000};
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
    // Decodes the page of `info.Path` through the engine's editor load (at the engine's
    // load resolution and the record's requested size), reporting progress to the owner
    // as NotifyProgress; a failed or stopped load keeps the image shown before.
    virtual bool Load(const CTQImgEngine::SLoadFileInfo& info, int bitsPerPixel, int page);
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
    void SetZoom(int percent);
    int GetZoom() const { return Zoom(); }
    // The next larger (smaller) entry of ZoomSteps than the zoom shown, counting the
    // fitted zoom as the percent it shows; the last (first) entry stays.
    void ZoomIn();
    void ZoomOut();
    // The percent the bitmap is shown at: the zoom, or for fit the fitted scale; 100
    // without a bitmap.
    int ShownPercent() const;
    // The result code of the last path Load: 10001, or the engine's code of the failure.
    uint32_t LastLoadResult() const { return m_lastLoad; }
    CTQImgEngine* Engine() const { return m_engine; }

    // The default handling of a notification, which derived windows call after their own:
    // m_RegMsg to the owner; a progress reply of 0 asks the running load to stop. The
    // owner's reply.
    virtual intptr_t OnVovaCallback(uintptr_t type, SDrawNotify& record);

protected:
    // m_RegMsg as the window sends it: to the owner (the parent), whose reply it returns.
    // Windows that handle their own notifications override it.
    virtual intptr_t OnImgMessage(uintptr_t code, SDrawNotify& notify);
    // Shows the bitmap and tells the owner the bitmap changed.
    void ShowBitmap(const LBitmap& bitmap);

    void OnPainted(QPainter& painter) override;
    void OnOriginMoved() override;

private:
    CTQImgEngine* m_engine = nullptr;
    bool m_drawCallback = false;
    uint32_t m_lastLoad = 10001;
    // Set by a progress reply of 0; read by the running load.
    std::atomic<bool> m_abort{false};
    // The origin at the last draw notification, to tell whether it moved since.
    QPoint m_notifiedOrigin;
};
