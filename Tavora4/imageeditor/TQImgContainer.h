#pragma once

#include "TQWnd.h"
#include "imageeditor/TQImgSettings.h"
#include "imageeditor/TQImgToneOps.h"
#include "imageeditor/TQImgUndoManager.h"
#include "imageeditor/TQImgVovaWnd.h"

#include <QSize>
#include <cstdint>
#include <functional>

class CCmdUI;
class CMainFrame;
class ITQImgCommandDialogs;
class ITQImgToneOps;
class ITQImgZoomHost;
struct STQImgLWndData;

// The image editor's command window inside an image view: it holds the display window
// (child id 100) and the editor settings, carries out the selection and tool commands,
// and answers the display window's "TQImgLWndMsg" reports by asking the view through its
// zoom host and the main frame's progress.
class CTQImgContainer : public CTQWnd {
public:
    static constexpr uint32_t DisplayWindowId = 100;
    // The style the display window is made with: a visible child with a border.
    static constexpr uint32_t DisplayWindowStyle = 0x50000010;

    // The tool and selection commands.
    enum ECommand : uint32_t {
        CmdPointer = 33034,
        CmdRectangle = 33035,
        CmdCircle = 33061,
        CmdPolygon = 33062,
        CmdFreehand = 33063,
        CmdMagnifier = 34265,
        CmdZoomRect = 34304,
        CmdInvertSelection = 33071,
        CmdCancelSelection = 33072,
        CmdCopySelection = 33074,
    };
    // The editing commands of one image operation each.
    enum EEditCommand : uint32_t {
        CmdMirror = 32995,
        CmdFlip = 32996,
        CmdRotateLeft = 34162,
        CmdRotateRight = 34163,
        CmdGrayScale = 32999,
        CmdTrueColor24 = 33006,
        CmdTrueColor32 = 33007,
        CmdInvert = 33014,
        CmdCountColors = 33008,
        CmdEqualize = 33009,
        CmdStretch = 33010,
        CmdSplitRgb = 33049,
        CmdSplitHsv = 33050,
        CmdSplitHsl = 33051,
        CmdSplitCmyk = 33052,
        CmdTwoColors = 33013,
        CmdFourColors = 33001,
        CmdSixteenColors = 33002,
        CmdPalette256 = 33003,
        CmdHighColor = 33005,
        CmdWebPalette = 33000,
    };
    // The editing commands whose values come from a parameter dialog.
    enum EDialogCommand : uint32_t {
        CmdAddNoise = 33016,
        CmdBrightnessContrast = 33017,
        CmdHueSaturation = 33018,
        CmdSolarize = 33020,
        CmdPosterize = 33021,
        CmdMosaic = 33022,
        CmdOilify = 33023,
        CmdSharpen = 33024,
        CmdSoften = 33025,
        CmdBlur = 33026,
        CmdRemoveNoise = 33027,
        CmdIntensityDetect = 33028,
        CmdEmboss = 33030,
        CmdAutoTrim = 33033,
        CmdUnsharpMask = 34262,
        CmdGaussianBlur = 34263,
        CmdMotionBlur = 34264,
        CmdCombineRgb = 33053,
        CmdCombineHsl = 33054,
        CmdCombineHsv = 33055,
        CmdCombineCmyk = 33056,
        CmdArithmetic = 33060,
        CmdColorize = 33047,
        CmdBlackWhitePoint = 33087,
        CmdResize = 33011,
        CmdFramer = 33042,
        CmdBorderMask = 34112,
        CmdRedEye = 34280,
        CmdRotate = 32997,
        CmdShear = 32998,
        CmdColorResDialog = 14723,
    };
    // The editing commands of several image operations without a dialog.
    enum ECompositeCommand : uint32_t {
        CmdCrop = 33041,
        CmdAging = 33083,
        CmdEdgeEnhance = 33031,
        CmdEdgeEnhanceMore = 33032,
    };
    // The coach message of red eye removal without a selection.
    static constexpr uint32_t RedEyeCoachMessage = 12995;
    // The undo kinds of AddUndo.
    enum EUndoKind : int { UndoMirror = 0, UndoFlip = 1, UndoInvert = 2, UndoBitmapCopy = 3 };
    // The events of OnUndoEvent.
    enum EUndoEvent : int { UndoEventAdded = 0, UndoEventRemoved = 1 };
    // The engine's codes of success and of a cancelled command.
    static constexpr uint32_t ResultOk = 10001;
    static constexpr uint32_t ResultAborted = 10010;
    // The kit's result of a dialog that was cancelled.
    static constexpr int KitCancelled = 101;

    CTQImgContainer();
    // Stores the settings.
    ~CTQImgContainer() override;

    // The view that answers the display window's zoom and status reports; not owned.
    void SetZoomHost(ITQImgZoomHost* host) { m_host = host; }
    // The parameter dialogs of the editing commands (not owned); without them those
    // commands have no handler.
    void SetCommandDialogs(ITQImgCommandDialogs* dialogs) { m_dialogs = dialogs; }
    // The tone operations of the aging effect (not owned); null for the bitmap's own.
    void SetToneOps(ITQImgToneOps* operations) { m_toneOps = operations; }
    CTQImgVovaWnd& GetVovaWnd() { return m_vova; }
    const CTQImgVovaWnd& GetVovaWnd() const { return m_vova; }
    CTQImgSettings& GetSettings() { return m_settings; }
    CTQImgUndoManager& GetUndoManager() { return m_undo; }
    // Editing steps begun and not yet committed.
    int& PendingSteps() { return m_pendingSteps; }

    // The image's size at the zoom, unless the window fits it or shows none.
    bool GetZoomedImageSize(QSize& size) const;
    // The idle text in the status bar when the display window has the focus and the
    // pointer has left it.
    void UpdateStatusOnLeave();

    // The display window's tool for a tool command; -1 for other commands.
    static int ToolOf(uint32_t command);

    // Records the undo step of a command that is about to change the bitmap, with the
    // document's modified flag; false when the command must not run.
    bool AddUndo(int kind, uint32_t labelId);
    // A step was removed: the selection goes, the modified flag is the step's unless the
    // undo failed (then the image is still the changed one and stays modified), and the
    // window shows the bitmap, fitted anew after the steps that changed its size.
    void OnUndoEvent(int event, uint32_t labelId, bool wasModified, bool restored);
    // The engine code of a kit result: a cancel (101) becomes 10010 silently; failures are
    // logged and, with report, shown.
    uint32_t CheckResult(int kitResult, bool report);
    // One undoable step to a colour depth; 10010 when the step cannot begin.
    uint32_t DoColorRes(int bitsPerPixel);
    // Refreshes the main frame's image status through the view.
    void UpdateStatusInfo();

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool OnCommand(uint32_t id);
    bool OnUpdate(uint32_t id, CCmdUI& ui) const;
    bool IsEditCommand(uint32_t id) const;
    bool IsEditEnabled(uint32_t id) const;
    void OnEditCommand(uint32_t id);
    // One undoable step running an operation on a working copy of the bitmap, which the
    // window shows only when the operation succeeded; `succeeded` runs before the commit.
    // The wait cursor shows while the operation runs unless `wait` is off (for the
    // operations that run a dialog first).
    uint32_t RunOperation(int kind, uint32_t labelId, const std::function<int(LBitmap&)>& operation,
                          const std::function<void()>& succeeded = {}, bool wait = true);
    void OnCountColors();
    void OnSplit(int model);
    // The commands of the parameter dialogs.
    static bool IsDialogCommand(uint32_t id);
    void OnDialogCommand(uint32_t id);
    void OnMultiValueCommand(uint32_t id);
    void OnBrightnessContrast();
    void OnHueSaturation();
    void OnCombine(uint32_t id);
    // The rotate, shear and colour-resolution dialogs.
    static bool IsTransformDialogCommand(uint32_t id);
    void OnTransformDialog(uint32_t id);
    void AfterAutoTrim();
    // The display window's zoom set to the main frame's, with the frame fitted centred
    // when fit; after reset the zoom is set to 0 first.
    void ApplyFrameZoom(bool reset, bool fit);
    // The composite commands.
    static bool IsCompositeCommand(uint32_t id);
    bool IsCompositeEnabled(uint32_t id) const;
    void OnCompositeCommand(uint32_t id);
    void OnResize();
    void OnCrop();
    void OnBlackWhitePoint();
    void OnAging();
    void OnEdgeEnhance(bool more);
    void OnFramer();
    void OnBorderMask();
    void OnRedEye();
    // Brings a bitmap below 24 bits to 24 first, as its own step; false when it failed.
    bool EnsureTrueColor();
    // Shows a kit failure outside an editing step's CheckResult: an engine code's text.
    static void ShowEngineError(uint32_t code);
    ITQImgToneOps& ToneOps();
    void OnCopySelection();
    void OnDisplayReport(uintptr_t code, const STQImgLWndData& data);
    void OnZoomReport(const STQImgLWndData& data);
    static void OnProgressReport(int percent);

    CTQImgVovaWnd m_vova;
    CTQImgSettings m_settings;
    // After the display window: its steps point at it.
    CTQImgUndoManager m_undo;
    int m_pendingSteps = 0;
    ITQImgZoomHost* m_host = nullptr;
    ITQImgCommandDialogs* m_dialogs = nullptr;
    ITQImgToneOps* m_toneOps = nullptr;
    CTQImgToneOps m_ownToneOps;
    // A zoom report is being answered; another one arriving meanwhile is dropped.
    bool m_inZoomReport = false;
};
