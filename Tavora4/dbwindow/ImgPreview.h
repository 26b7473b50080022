#pragma once

#include "TQImgEngine.h"
#include "dbwindow/DBPaneWindow.h"
#include "dbwindow/DBReBar.h"
#include "dbwindow/TQPVovaWnd.h"
#include "imageeditor/HistoWnd.h"

#include <QComboBox>
#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <memory>

class CTQCatFileTransform;
class CTQToolBar;
class CTQURI;
class QWheelEvent;

// The preview pane of the view tab: the focused file of the thumbnails, fitted or at the
// zoom of its list, following the focus a moment after it stops. Files on media that are
// away show their off-line cache image or thumbnail; when nothing can be shown the image
// area says why. Requests for the frame and the thumbnails go to the tab control through
// "TQImgPreview".
class CImgPreview : public CDBPaneWindow {
public:
    enum EId : uint32_t { IdImageWindow = 1301, IdReBar = 107, IdZoomList = 105, IdZoomBand = 105,
                          IdToolBarBand = 1304, ToolBarId = 136, IdHistogram = 2004 };
    enum ECommand : uint32_t {
        TogglePreviewCommand = 32773, FitCommand = 32772, OriginalSizeCommand = 32777,
        ToggleHistogramCommand = 34321, MaximizeCommand = 32779, PreviousCommand = 32963,
        NextCommand = 32962, DeleteCommand = 32826, CopyCommand = 57634, CopyNameCommand = 32955,
        ImportExportCommand = 32976
    };
    // The delayed show and the delayed clear.
    enum ETimer : int { ShowTimer = 19, ClearTimer = 20 };
    static constexpr int TimerDelay = 200;
    static constexpr int HistogramHeight = 200;
    // A reduced load smaller than this either way is loaded again at full size.
    static constexpr int LeastReducedSide = 200;
    static constexpr int UnsupportedSide = 200;
    static constexpr uint32_t FitText = 300;
    static constexpr uint32_t NotAccessibleText = 1402;
    static constexpr uint32_t NoCacheImageText = 1403;
    static constexpr int32_t ImportExportKind = 40501;
    static constexpr uint32_t HelpContext = 166006;
    static constexpr uintptr_t SwitchPanesRequest = 3;
    // The shell's request for the context help of the focused window.
    static constexpr uint32_t CommandHelpMessage = 0x0365;

    CImgPreview();
    ~CImgPreview() override;

    // Asks the pane to show the file (0 none). Deferred, it shows the file of the last
    // call once the calls paused for TimerDelay.
    virtual bool SetImage(uint32_t file, bool deferred);
    // The file the pane shows or is about to show, 0 when none.
    virtual uint32_t GetFile() const { return m_current; }

    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override;
    void SaveState(CTQWorkspace& workspace) override;
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // What the timer does when it expires; the timers call it.
    void OnTimer(int timer);
    bool IsTimerRunning(int timer) const;
    // One step of the mouse wheel over the image: up for a delta of 0 or more.
    void StepZoom(int delta);
    // Marks in the histogram, while it is shown, the colour the image window shows under a
    // point of its viewport (zoomed and with the monitor's gamma).
    void MarkColour(const QPoint& at);

    bool IsPreviewEnabled() const { return m_enabled; }
    bool IsHistogramShown() const { return m_showHistogram; }
    bool IsLoaded() const { return m_loaded; }
    // How the last show ended: 10001, 12001 when no off-line cache image was there, 10003
    // or 10002 when an exception ended it.
    uint32_t GetShowResult() const { return m_result; }
    CTQPVovaWnd& ImageWindow() { return m_imageWindow; }
    QComboBox& ZoomList() { return m_zoomList; }
    CDBReBar& ReBar() { return m_rebar; }
    CHistoWnd& Histogram() { return m_histogram; }
    CTQToolBar& ToolBar() { return *m_toolBar; }
    CTavoraDoc* GetDocument() const { return m_document; }

protected:
    int OnCreate() override;
    bool event(QEvent* event) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;

    // Decodes the file for the pane; the seam through which tests watch the loads.
    // resolution is the engine's load resolution (0 full size, UseRequestedSize for the
    // width and height).
    virtual uint32_t LoadFile(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                              const CTQImgEngine::SLoadFileInfo& load, int resolution, int width, int height);
    // Sends the "TQImgPreview" request to the tab control; its reply, 0 without one.
    virtual intptr_t SendRequest(uintptr_t request, intptr_t argument = 0);

private:
    bool CreateToolBar();
    void FillZoomList();
    void LayOut();
    // Channel lines on a grey ground, or the grey area alone, as the settings ask.
    void ConfigureHistogram();
    // The histogram counts the image window's bitmap, or shows that there is none.
    void AttachHistogram();
    void DetachHistogram();
    bool ShowImage(uint32_t file);
    void ShowDisabled();
    void SetMessage(const QString& text);
    void AddCacheMark(CTQImgBitmap& bitmap) const;
    uint32_t ShowCacheImage(uint32_t file, bool online);
    uint32_t ShowLoadedFile(uint32_t file, const CTQURI& address);
    bool LoadReduced(const QString& path, const CTQCatFileTransform* transform, CTQImgBitmap& bitmap);
    QSize WantedSize(const CTQCatFileTransform* transform) const;
    void ShowBitmap(CTQImgBitmap& bitmap, bool sharpen);
    void Sharpen(CTQImgBitmap& bitmap) const;
    void ClearImage();
    void SelectZoom(int index);
    void OnZoomChanged();
    int ZoomOfEntry(int index) const;
    void ReloadCurrent();
    bool OwnCommand(uint32_t id, bool update, CCmdUI* ui);
    void CopyName();
    void StartTimer(QTimer& timer);

    CTavoraDoc* m_document = nullptr;
    CTQPVovaWnd m_imageWindow{*this};
    uint32_t m_pending = 0;
    uint32_t m_current = 0;
    CDBReBar m_rebar;
    QComboBox m_zoomList;
    std::unique_ptr<CTQToolBar> m_toolBar;
    CHistoWnd m_histogram;
    bool m_enabled = true;
    bool m_forceReload = false;
    bool m_loaded = false;
    uint32_t m_result = 10001;
    bool m_showHistogram = true;
    bool m_keepScrollPos = true;
    QPoint m_scrollPos;
    // The pane's own loads, at the load resolution each asks for.
    CTQImgEngine m_loader;
    QTimer m_showTimer;
    QTimer m_clearTimer;
};
