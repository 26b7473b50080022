#pragma once

#include "KSBlob.h"
#include "KSPIP.h"
#include "KSPIPWndConfig.h"
#include "KSPIPWndDisplayCopy.h"
#include "KSPIPWndRenderPipelineAccessor.h"
#include "OleDateTime.h"
#include "TQGeometry.h"
#include "TQInputWatcher.h"
#include "TQMSG.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CQDLLogfile;
class CTQGUIHTMLRenderer;
class KSPILoaderDelegate;
class KSPILoaderEvent;
class KSPIPWndCrop;
class KSPIPWndGadget;
class KSPIPWndLinkEvent;
class KSPIPWndRenderDelegate;
class KSPIPWndStatusBar;
class KSRPOpRotate;
class KSRenderPipeline;
class QPainter;

// Shows one image through a render pipeline of non-destructive operations: fitted to the
// window or zoomed with scroll bars, with a grid, a hint and overlay gadgets. The viewport
// is the client area. What the host needs to know goes to the parent as "KSPIPWndMsg";
// linked views follow this one's scrolling, zoom and fit. GUI thread only.
class KSPIPWnd : public QAbstractScrollArea {
public:
    using SConfig = KSPIPWndConfig;
    using RenderPipelineAccessor = KSPIPWndRenderPipelineAccessor;

    enum EGadgetPosition : int32_t {
        GadgetHidden = 0, GadgetTopLeft = 1, GadgetTopRight = 2, GadgetBottomLeft = 3,
        GadgetBottomRight = 4,
    };
    enum EShowHintPosition : int32_t { HintTop = 0, HintCentre = 1, HintBottom = 2 };
    enum EScaleMode : uint32_t {
        ScaleFit = 1, ScaleCentre = 2, ScaleEnlarge = 4, ScaleNoScrollBars = 8,
        ScaleKeepPosition = 16,
    };
    enum ETool : int32_t { ToolHand = 1, ToolZoom = 2, ToolCrop = 3, ToolPicker = 4 };
    enum EMsg : uint32_t {
        MsgLButtonDown = 0, MsgLButtonUp = 1, MsgRButtonDown = 2, MsgRButtonUp = 3,
        MsgMouseMove = 4, MsgZoomChanged = 5, MsgScrolled = 6, MsgCropApplied = 7,
        MsgRenderUpdated = 8, MsgLoadStarted = 9, MsgLoadCancelled = 10, MsgImageLoaded = 11,
        MsgPickerStarted = 12, MsgColorPicked = 13, MsgPickerEnded = 14, MsgEscape = 15,
        MsgStatusText = 16, MsgStatusRating = 17, MsgStatusBookmark = 18, MsgFocusGained = 19,
        MsgFocusLost = 20,
    };
    enum ELinkMsg : uint32_t { LinkScroll = 0, LinkZoom = 1, LinkFit = 2 };

    // The record of a "KSPIPWndMsg" to the parent; it lives only during the send.
    struct SMsgParams {
        KSPIPWnd* Wnd = nullptr;
        int32_t X = 0;
        int32_t Y = 0;
        double Value1 = 0;
        double Value2 = 0;
        int32_t Data = 0;
    };

    // A pixel of the colour picker's matrix.
    struct SColorMatrixItem {
        COLORREF Color = 0;
        bool Valid = false;
    };

    // The timers of the view.
    enum ETimer { TimerZoomRect = 1, TimerRender = 2, TimerHint = 3 };

    // "KSPIPWndMsg", registered when the library loads.
    static const uint32_t m_RegMsg;

    KSPIPWnd();
    ~KSPIPWnd() override;
    KSPIPWnd(const KSPIPWnd&) = delete;
    KSPIPWnd& operator=(const KSPIPWnd&) = delete;

    // Makes the view a child of parent at rect with the control id; false when OnCreate
    // refuses.
    bool Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id);

    void SetLogFile(CQDLLogfile* log) { m_log = log; }
    const SConfig& Config() const { return m_config; }
    void SetConfig(const SConfig& config);

    KSPIP* PIP() { return m_pip.get(); }
    const KSPIP* PIP() const { return m_pip.get(); }
    KSPIP* Source() { return m_source.get(); }
    const KSPIP* Source() const { return m_source.get(); }

    void Clear();
    void Reset();
    virtual bool CopyToClipboard(bool source);
    virtual bool SaveImage(bool source, const QString& path, KSPIP::EFormat format, bool flag,
                           int quality, double value, bool b);
    virtual bool LoadImage(KSPIP* image, bool fromCache);
    // Starts loading the file in the background and returns true; the picture follows
    // with code 11, first as a preview when PreviewFirst is set.
    virtual bool LoadImage(const QString& path, int16_t page, bool fromCache);
    // Loads the loader's file again; false when none was loaded.
    virtual bool Reload(bool full);

    void ShowHint(const QString& text, EShowHintPosition position, uint32_t milliseconds);
    void HideHint();
    void ShowGrid(bool show);
    COLORREF GetBkColor() const { return m_config.BkColor; }
    void SetBkColor(COLORREF colour) { m_config.BkColor = colour; }
    void ShowLoupe(bool show) { m_config.ShowLoupe = show; }
    bool GetShowLoupe() const { return m_config.ShowLoupe; }
    void SetLoupeSize(int size) { m_config.LoupeSize = SConfig::ClampLoupeSize(size); }
    int GetLoupeSize() const { return m_config.LoupeSize; }
    void SetLoupeScale(double scale) { m_config.LoupeScale = SConfig::ClampLoupeScale(scale); }
    double GetLoupeScale() const { return m_config.LoupeScale; }
    void SetShowNavigator(EGadgetPosition position);
    void SetShowHistogram(EGadgetPosition position);
    bool ShowTextOverlay() const { return m_config.ShowTextOverlay; }
    void SetShowTextOverlay(bool show);
    void SetTextOverlayText(const QString& text);
    int32_t GetTool() const { return m_config.Tool; }
    void SetTool(ETool tool);
    // Back to the tool before the current one (the hand when there was none); true when
    // there was one.
    bool SetLastTool();
    // The shown image's colour under a view point; false outside the render rectangle.
    bool GetPixelColor(const CPoint& point, COLORREF& colour) const;
    // The 5 x 5 pixels from one left of and above the point to three right of and below it.
    bool GetPixelColorMatrix(const CPoint& point, SColorMatrixItem (&items)[25]) const;
    KSPIPWndCrop* CropWnd() { return m_crop.get(); }
    // Applies the crop frame to the pipeline and returns to the hand.
    void EndCrop(bool apply);
    void ResetCrop();
    // The image pixels the loupe showed at its last paint; empty when it showed none.
    const CRect& LoupeSource() const { return m_loupeSource; }
    bool GetUseLowResImage() const { return m_config.UseLowResImage; }
    void SetUseLowResImage(bool use) { m_config.UseLowResImage = use; }

    // Geometry: fit, zoom, scrolling and the mapping between view and image.
    void GetImageRect(CRect& rect) const;
    void UpdateLayout();
    void SetScaleMode(uint32_t flags);
    uint32_t GetScaleMode() const { return m_scaleMode; }
    bool GetFitToWindow() const { return m_scaleMode & ScaleFit; }
    void SetFitToWindow(bool fit) { InnerSetFitToWindow(fit, true); }
    double GetScale() const { return m_zoom; }
    void SetScale(double zoom, bool linkScroll, bool notifyLinked);
    void ZoomIn();
    void ZoomOut();
    void ScrollPos(int x, int y, bool notify, bool linked);
    bool MouseCoordsToImageCoord(CPoint& point) const;
    const CRect& RenderRect() const { return m_renderRect; }
    const CPoint& RenderOrigin() const { return m_origin; }
    const CRect& SourceRect() const { return m_sourceRect; }
    // The scroll bar actions by scroll code; position is that of thumb messages.
    void OnHScroll(uint32_t code, int position);
    void OnVScroll(uint32_t code, int position);

    // Linked views (not owned): they follow this one when linking is enabled.
    void AddLinkedWindow(KSPIPWnd* view);
    void RemoveLinkedWindow(KSPIPWnd* view);
    void ClearLinkedWindows() { m_linked.clear(); }
    bool IsLinkedWindow(KSPIPWnd* view) const;
    void EnableLinkedWindows(bool enable) { m_config.LinkedWindows = enable; }
    bool LinkedWindowsEnabled() const { return m_config.LinkedWindows; }

    // Rendering.
    void UpdateRenderPipeline(bool resetCache);
    void PrepareProxy();
    bool GetHistogram(const KSBlob*& red, const KSBlob*& green, const KSBlob*& blue,
                      const KSBlob*& luminance);
    KSRPOpRotate* GetRotateOp();
    const KSRPOpRotate* GetRotateOp() const;
    bool GetCropRect(CRect& rect) const;
    void UpdateRenderPipelineMT();
    KSRenderPipeline* Pipeline() { return m_pipeline.get(); }
    KSPIPWndRenderDelegate* RenderDelegate() { return m_renderDelegate.get(); }
    KSPILoaderDelegate* Loader() { return m_loader.get(); }
    // How many cross-fade frames the view has shown.
    uint64_t FadeFrames() const { return m_fadeFrames; }
    std::recursive_mutex& ViewLock() const { return m_lock; }
    // How often the cached result of the geometry operations was made.
    uint64_t CacheBuilds() const { return m_cacheBuilds; }
    const KSPIPWndDisplayCopy& DisplayCopy() const { return m_display; }
    // Changes whenever the shown image's pixels change.
    uint64_t ShownSerial() const { return m_shownSerial; }

    // The status bar (null before the window is created); the calls below do nothing
    // without it.
    KSPIPWndStatusBar* StatusBar() const { return m_statusBar.get(); }
    bool ShowStatusBar() const { return m_showStatusBar; }
    void SetShowStatusBar(bool show);
    // flags: the DrawText flags of the text.
    void SetStatusBarText(const QString& text, uint32_t flags);
    QString GetStatusBarText() const;
    void ShowLabelPanel(bool show);
    void SetLabel(int32_t index, COLORREF colour);
    void SetRank(int32_t rank);
    void ShowBookmarkPanel(bool show);
    void SetBookmark(bool bookmarked);

    // Painting onto any painter whose origin is the viewport's top left.
    void DoPaint(QPainter* painter);

    // Gadgets: owned, drawn in list order, offered every message first.
    void AddGadget(std::unique_ptr<KSPIPWndGadget> gadget);
    KSPIPWndGadget* Gadget(uint32_t id) const;
    void LayoutGadgets(bool refresh);

    // The image view's answer to messages sent or posted to it.
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    virtual int OnCreate();
    virtual void OnDestroy();
    virtual bool PreTranslateMessage(MSG* msg);
    void DoSend(EMsg code, const SMsgParams& params);
    void CalcRects();
    void CalcScrollBars(bool resetOrigin);
    void CalcStatusBar();
    void InnerSetFitToWindow(bool fit, bool notifyLinked);
    void UpdateLinkedWindows(ELinkMsg code);
    void OnPIPWndMessage(ELinkMsg code, const KSPIPWnd* sender);
    void ApplyPipeline();
    void OnThreadMessage(KSPILoaderEvent& message);
    // Draws picture as the view shows it, in the render rectangle.
    void CreateBlendingImage(QPainter* painter, KSPIP& picture);
    void CreateAlphaBk();
    void ApplyUSMConfig();
    // Composes the view in m_frame and draws that onto target.
    void PaintFramed(QPainter& target, const CRect& imageRect);
    // Everything the view shows over a viewport of size, whose top left is the painter's
    // origin; false when something failed on the way.
    bool TryCompose(QPainter& painter, const QSize& size);
    void Compose(QPainter& painter, const QSize& size);
    void FillBackground(QPainter& painter, const QSize& size);
    // The cursor for the tool under the mouse; false outside the image rectangle.
    bool SetCursorForTool();
    // What WM_SETCURSOR does: a gadget's cursor first, then the tool's while it matters.
    bool OnSetCursor();
    void DrawLoupe(QPainter& painter);
    void DrawZoomRect(QPainter& painter);
    void OnLButtonDown(const CPoint& point);
    void OnLButtonUp(const CPoint& point);
    void OnMouseMove(const CPoint& point);
    void OnRButtonDown(const CPoint& point);
    void OnRButtonUp(const CPoint& point);
    void OnZoomTimer();
    void DrawGrid(QPainter& painter);
    void DrawHint(QPainter& painter);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class KSPIPWndStatusBar;
    // Puts the status bar below the viewport, shown or hidden with its switch.
    void PlaceStatusBar();
    void ApplyTextOverlayConfig();
    void Repaint();
    void StartTimer(ETimer timer, int milliseconds);
    void OnHintTimer();
    void OnFadeStep();
    void OnWheel(int delta);
    void OnScroll(Qt::Orientation axis, uint32_t code, int position);
    void OnScrollAction(Qt::Orientation axis, int action);
    void ShowImage(bool unload);
    void OnMouseEvent(QMouseEvent* event);
    void SendPoint(EMsg code, const CPoint& point);
    bool GadgetCursor();
    void ZoomToRect();
    void Capture();
    void ReleaseCapture();
    // Loading: the size of the next request, the end of a load and the ways its picture
    // is shown. The Show/Fade ones return whether a preview was enlarged.
    void SetLoadSize(bool preview);
    void StatusLoadEnded();
    void OnLoadFinished(int32_t result);
    bool TakeLoadedImage(bool preview);
    bool ShowLoadedImage(bool preview);
    bool FadeToLoadedImage(bool preview);
    void ShowLoadFailure();
    void Log(const QString& text) const;

    CQDLLogfile* m_log = nullptr;
    std::unique_ptr<KSPIPWndStatusBar> m_statusBar;
    bool m_showStatusBar = true;
    int32_t m_statusBarHeight = 0;
    mutable std::recursive_mutex m_lock;
    int32_t m_fullPass = 0;
    bool m_previewShown = false;
    std::unique_ptr<KSPIPWndRenderDelegate> m_renderDelegate;
    std::unique_ptr<KSPIP> m_pip;
    std::unique_ptr<KSPIP> m_alphaBk;
    std::unique_ptr<KSPIP> m_source;
    std::unique_ptr<KSPIP> m_cache;
    COleDateTime m_cacheStamp;
    std::array<KSBlob, 4> m_histogram;
    bool m_histogramValid = false;
    std::unique_ptr<KSRenderPipeline> m_pipeline;
    bool m_fromCache = false;
    SConfig m_config;
    int32_t m_dragState = 0;
    CPoint m_dragStart;
    CPoint m_dragStartOrigin;
    CPoint m_lastScrollDelta;
    int32_t m_tempTool = 0;
    CRect m_zoomRect;
    CRect m_renderRect;
    uint32_t m_scaleMode = ScaleFit | ScaleCentre | ScaleNoScrollBars | ScaleKeepPosition;
    double m_zoom = 1.0;
    CPoint m_origin;
    CRect m_sourceRect;
    std::vector<std::unique_ptr<KSPIPWndGadget>> m_gadgets;
    QString m_hintText;
    uint32_t m_hintTime = 0;
    uint8_t m_hintCountdown = 0;
    EShowHintPosition m_hintPosition = HintTop;
    std::unique_ptr<CTQGUIHTMLRenderer> m_hintRenderer;
    std::unique_ptr<KSPILoaderDelegate> m_loader;
    bool m_cursorClipped = false;
    bool m_mouseCaptured = false;
    int32_t m_previousTool = 0;
    std::vector<QPointer<KSPIPWnd>> m_linked;
    int32_t m_loadSequence = 0;
    bool m_created = false;
    bool m_inBarLayout = false;
    QTimer m_renderTimer;
    QTimer m_zoomTimer;
    // Where the mouse message being handled, or the last one, happened.
    CPoint m_mousePoint;
    CRect m_loupeSource;
    std::unique_ptr<KSPIPWndCrop> m_crop;
    QTimer m_hintTimer;
    QTimer m_fadeTimer;
    // Stands for the stretched bitmap: the image as the screen shows it around the view.
    KSPIPWndDisplayCopy m_display;
    // Counts the changes of the shown image, so the display copy knows when it is stale.
    uint64_t m_shownSerial = 0;
    uint64_t m_cacheBuilds = 0;
    // The source serial the shown image was last rendered from.
    uint64_t m_sourceSerial = 0;
    uint64_t m_renderedFrom = 0;
    bool m_composited = false;
    // The frame the zoom tool's rectangle is drawn in, while it is dragged.
    QImage m_frame;
    // The cross-fade frame being shown, and how many were.
    QImage m_fadeFrame;
    uint64_t m_fadeFrames = 0;
    // Last, so that it stops passing input to the gadgets before anything else goes.
    CTQInputWatcher m_input{[this](MSG* msg) { return PreTranslateMessage(msg); }};
};
