// The editing commands that are more than one operation of the kit: resize, crop, black
// and white point, aging, edge enhancement, framer, border mask and red eye removal. Each
// is one undoable step; a failure shows its code and leaves the image and the undo list
// as they were.
#include "imageeditor/TQImgContainer.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "foundation/AddImageFrame.h"
#include "foundation/FrameOptions.h"
#include "imageeditor/ExpandedAppText.h"
#include "res/Tavora4Strings.h"
#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/TQImgEditStep.h"
#include "imageeditor/TQImgLevels.h"
#include "imageeditor/TQImgRedEye.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QScopeGuard>
#include <algorithm>
#include <iterator>
#include <new>

namespace {

constexpr uint32_t kErrorHelpId = 19;

// An id added here also needs a case in OnCompositeCommand, or it is accepted and does nothing.
constexpr uint32_t kCompositeCommands[] = {CTQImgContainer::CmdCrop, CTQImgContainer::CmdAging,
                                           CTQImgContainer::CmdEdgeEnhance, CTQImgContainer::CmdEdgeEnhanceMore};

// Painting of the display window stops for the guard's life.
auto PaintingOff(QWidget& window) {
    // The earlier state is restored rather than plain true, so guards can nest: when OnAging calls
    // ApplyFrameZoom, the inner guard finds painting off and leaves it off for the outer one. The
    // result must be kept in a named variable, since a temporary would end the guard at once.
    const bool painting = window.updatesEnabled();
    window.setUpdatesEnabled(false);
    return qScopeGuard([&window, painting] { window.setUpdatesEnabled(painting); });
}

void Log(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, u"TQImgContainer");
}

// An exception out of the kit's operations: logged, and its text shown.
void ShowCaught(int line) {
    // Call this from inside a catch block: the bare throw rethrows the current exception to sort
    // it by type, and without one it would terminate the program. A CTQException brings its own
    // code and text, bad_alloc gives 10003, and other exceptions keep 10002. An empty text falls
    // back to the engine's message for the code.
    uint32_t code = 10002;
    QString text;
    try {
        throw;
    } catch (const CTQException& e) {
        code = e.GetCode();
        text = e.GetErrorMessage();
    } catch (const std::bad_alloc&) {
        code = 10003;
    } catch (...) {
    }
    Log(code, line);
    TQMessageBox::Show(text.isEmpty() ? CTQWinEngine::GetErrorMessage(code) : text, MB_OK | MB_ICONERROR,
                       kErrorHelpId);
}

} // namespace

bool CTQImgContainer::IsCompositeCommand(uint32_t id) {
    return std::find(std::begin(kCompositeCommands), std::end(kCompositeCommands), id) !=
           std::end(kCompositeCommands);
}

bool CTQImgContainer::IsCompositeEnabled(uint32_t id) const {
    // OnCrop cuts to the bounds of the region, so there must be one.
    if (id == CmdCrop)
        return m_vova.HasRgn();
    if (id == CmdBorderMask)
        return m_vova.Bitmap().GetBitsPerPixel() >= 24;
    return true;
}

void CTQImgContainer::OnCompositeCommand(uint32_t id) {
    switch (id) {
    case CmdCrop: OnCrop(); break;
    case CmdAging: OnAging(); break;
    case CmdEdgeEnhance: OnEdgeEnhance(false); break;
    case CmdEdgeEnhanceMore: OnEdgeEnhance(true); break;
    default: break;
    }
}

ITQImgToneOps& CTQImgContainer::ToneOps() { return m_toneOps ? *m_toneOps : m_ownToneOps; }

void CTQImgContainer::ApplyFrameZoom(bool reset, bool fit) {
    // Painting stays off until the fit is done, so the passing zoom of 0 is not drawn.
    const auto painting = PaintingOff(m_vova);
    if (reset)
        m_vova.SetZoom(0);
    if (const CMainFrame* frame = CMainFrame::Get())
        m_vova.SetZoom(int(frame->GetZoomFactor()));
    if (fit && m_host)
        m_host->FitFrameToImage(true);
}

void CTQImgContainer::ShowEngineError(uint32_t code) {
    // The logged line is the one in here, whichever command failed; the code tells the failures
    // apart.
    Log(code, __LINE__);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, kErrorHelpId);
}

bool CTQImgContainer::EnsureTrueColor() {
    // Exactly 24 bits passes without a step, so a 32-bit image is converted as well. The
    // conversion is a step of its own and comes before the caller's dialog, so cancelling that
    // dialog does not take it back.
    return m_vova.Bitmap().GetBitsPerPixel() == 24 || DoColorRes(24) == ResultOk;
}

void CTQImgContainer::OnResize() {
    const LBitmap& bitmap = m_vova.Bitmap();
    CTQImgSettings& s = m_settings;
    s.ImageWidth = bitmap.GetWidth();
    s.ImageHeight = bitmap.GetHeight();
    // One zero side makes the stored size unusable and both are replaced: a stored 800 x 0 with an
    // image of 1024 x 768 becomes 1024 x 768.
    if (s.Width == 0 || s.Height == 0) {
        s.Width = s.ImageWidth;
        s.Height = s.ImageHeight;
    }
    s.FixedWidth = s.ImageWidth;
    s.FixedHeight = s.ImageHeight;
    // The dialog runs before the step begins, so a cancel has no undo step to drop.
    if (!m_dialogs->RunResize(this, s))
        return;
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12830))
        return;
    // The work is done on a copy; until SetBitmap the window keeps the unchanged image, which is
    // what a failed Size leaves behind.
    LBitmap working = bitmap;
    // "Type" 4 sets the resolution alone.
    if (s.Type == 4) {
        const int dpi = s.GetResolutionDpi();
        working.SetResolution(dpi, dpi);
    } else {
        // Method 1 resamples, 2 takes the nearest pixel, and other values, 0 among them, mean
        // bicubic.
        const int mode = s.Method == 1 ? LBitmap::SizeResample : s.Method == 2 ? LBitmap::SizeNearest
                                                                              : LBitmap::SizeBicubic;
        int code = LBase::Success;
        {
            // The inner block ends the wait cursor before CheckResult can open a message box.
            const CWaitCursor wait;
            code = working.Size(s.Width, s.Height, mode);
        }
        if (CheckResult(code, true) != ResultOk) {
            m_vova.viewport()->update();
            return;
        }
    }
    m_vova.SetBitmap(working);
    s.Save();
    ApplyFrameZoom(false, true);
    m_vova.viewport()->update();
    if (m_host)
        m_host->SetDocModified(true);
    step.Commit();
}

void CTQImgContainer::OnCrop() {
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12848))
        return;
    int code = LBase::Success;
    {
        const CWaitCursor wait;
        // The bounds are read first because CancelSelection drops the region. The copy is taken
        // after that, so the old selection does not go into the cropped image.
        const QRect rect = m_vova.GetRgn().GetRgnBounds();
        m_vova.CancelSelection();
        const auto painting = PaintingOff(m_vova);
        LBitmap working = m_vova.Bitmap();
        code = working.Trim(rect);
        if (code == LBase::Success)
            m_vova.SetBitmap(working);
    }
    if (CheckResult(code, true) == ResultOk) {
        if (m_host)
            m_host->SetDocModified(true);
        // The image has a new size, so the zoom is set afresh and the frame fitted to it.
        ApplyFrameZoom(true, true);
        step.Commit();
    }
    m_vova.viewport()->update();
}

void CTQImgContainer::OnBlackWhitePoint() {
    ITQImgCommandDialogs::SLevels v{m_settings.HMSHi, m_settings.HMSMid, m_settings.HMSShadow, false};
    if (!m_dialogs->RunLevels(this, m_vova.Bitmap(), v))
        return;
    m_settings.HMSHi = v.white;
    m_settings.HMSMid = v.mid;
    m_settings.HMSShadow = v.black;
    // The levels are stored as soon as the dialog is accepted, whatever becomes of the operation
    // below.
    m_settings.Save();
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12852))
        return;
    try {
        const auto painting = PaintingOff(m_vova);
        LBitmap working = m_vova.Bitmap();
        // Tells whether there is anything to apply or report. With 100, 50, 0 and no automatic
        // levels it stays false, and the method returns without committing the step.
        bool changed = false;
        int code = LBase::Success;
        // The automatic stretch comes first, so the histogram below measures the stretched
        // picture.
        if (v.autoLevels) {
            code = working.StretchIntensity();
            changed = true;
        }
        LBitmap::Histogram lightness{};
        // White 100, middle 50 and black 0 are the neutral settings and need no table; white 90
        // alone is enough to build one.
        if (code == LBase::Success && (v.white != 100 || v.mid != 50 || v.black != 0)) {
            code = CTQImgLevels::LightnessHistogram(working, lightness);
            // A spread the table cannot divide leaves the levels as they are.
            if (const auto table = code == LBase::Success ? CTQImgLevels::MakeTable(lightness, v.black, v.mid, v.white)
                                                          : std::nullopt) {
                code = CTQImgLevels::Remap(working, *table);
                changed = true;
            }
            // A failed histogram must count as a change too, otherwise the return below would
            // swallow its error code.
            changed = changed || code != LBase::Success;
        }
        if (!changed)
            return;
        const uint32_t result = CheckResult(code, true);
        if (result == ResultOk)
            m_vova.SetBitmap(working);
        m_vova.viewport()->update();
        if (result != ResultOk)
            return;
        if (m_host)
            m_host->SetDocModified(true);
        step.Commit();
    } catch (...) {
        ShowCaught(__LINE__);
    }
}

void CTQImgContainer::OnAging() {
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12851))
        return;
    try {
        const auto painting = PaintingOff(m_vova);
        const CWaitCursor wait;
        ITQImgToneOps& tone = ToneOps();
        LBitmap working = m_vova.Bitmap();
        // From here on code is a chain: an operation runs while it is still Success, and the first
        // failure skips the rest and is reported by the CheckResult before the commit.
        int code = working.AddNoise(60, 0);
        if (code == LBase::Success)
            code = tone.StretchIntensity(working);
        if (code == LBase::Success) {
            // A picture that stays in colour still ages; the failure is shown.
            CheckResult(working.GrayScale(8), true);
            code = tone.ChangeContrast(working, -200);
        }
        LBitmap::Planes planes;
        if (code == LBase::Success)
            code = working.ColorSeparate(planes, LBitmap::SeparateRGB);
        if (code == LBase::Success) {
            // A grey picture has three equal planes; shifting them by different amounts, -100, 100
            // and 200, is what gives it a tint once they are merged again.
            tone.ChangeIntensity(planes[0], -100);
            tone.ChangeIntensity(planes[1], 100);
            tone.ChangeIntensity(planes[2], 200);
            code = working.ColorMerge(planes, LBitmap::SeparateRGB);
        }
        if (CheckResult(code, true) == ResultOk) {
            m_vova.SetBitmap(working);
            // Aging keeps the image's size, so the frame is not fitted again.
            ApplyFrameZoom(false, false);
            if (m_host)
                m_host->SetDocModified(true);
            step.Commit();
        }
    } catch (...) {
        ShowCaught(__LINE__);
    }
    m_vova.viewport()->update();
}

void CTQImgContainer::OnEdgeEnhance(bool more) {
    // The filter gives the edges alone; the image added back onto them enhances them. With
    // a selection both the filter and the addition change only the selected pixels.
    RunOperation(UndoBitmapCopy, 12846, [more](LBitmap& b) {
        // The filter overwrites the bitmap, so the original has to be kept for the addition.
        const LBitmap copy = b;
        const int code = b.SpatialFilter(more ? LBitmap::FilterEdgeEnhanceMore : LBitmap::FilterEdgeEnhance);
        if (code != LBase::Success)
            return code;
        // The source point equals the corner of the target area, so pixels are added to
        // themselves: for a selection whose bounds start at (40, 30), the copy is also read from
        // (40, 30).
        const QRect area = b.HasRgn() ? b.GetRgn().GetRgnBounds() : QRect(0, 0, b.GetWidth(), b.GetHeight());
        return b.Combine(copy, area, area.topLeft(), LBitmap::CombineAdd);
    });
}

void CTQImgContainer::OnFramer() {
    if (!EnsureTrueColor())
        return;
    // Unlike in OnResize, the step is open while the dialog runs; a cancel leaves without Commit.
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12849))
        return;
    // The dialog works on this copy by reference, and after an accept it is the picture that goes
    // into the window.
    LBitmap working = m_vova.Bitmap();
    if (!m_dialogs->RunFramer(this, working, *this, m_settings))
        return;
    m_settings.Save();
    {
        const auto painting = PaintingOff(m_vova);
        m_vova.SetBitmap(working);
        if (m_host)
            m_host->SetDocModified(true);
        ApplyFrameZoom(true, true);
    }
    m_vova.viewport()->update();
    step.Commit();
}

void CTQImgContainer::OnBorderMask() {
    if (!EnsureTrueColor())
        return;
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12853))
        return;
    SFrameOptions options;
    if (!m_dialogs->RunMaskFrame(this, m_vova.Bitmap(), *this, options))
        return;
    uint32_t code = ResultOk;
    {
        const CWaitCursor wait;
        // Both paths are expanded after the dialog and before AddImageFrame, which gets them in
        // their final form.
        options.MaskImagePath = ExpandedAppText(options.MaskImagePath);
        options.FillImagePath = ExpandedAppText(options.FillImagePath);
        LBitmap working = m_vova.Bitmap();
        code = AddImageFrame(working, options);
        if (code == ResultOk)
            m_vova.SetBitmap(working);
    }
    // AddImageFrame answers with an engine code rather than a kit result, so the code is compared
    // with ResultOk and shown by ShowEngineError instead of going through CheckResult.
    if (code != ResultOk) {
        ShowEngineError(code);
        return;
    }
    if (m_host)
        m_host->SetDocModified(true);
    ApplyFrameZoom(false, true);
    m_vova.viewport()->update();
    step.Commit();
}

void CTQImgContainer::OnRedEye() {
    if (!m_vova.HasRgn()) {
        ShowCoachMessageText(RedEyeCoachMessage, LoadTavora4String(RedEyeCoachMessage), this);
        return;
    }
    // The dialog gets the selected part as a bitmap of its own; either call can fail, and one code
    // carries the result of both. No step is open yet at this point.
    QImage floater;
    LBitmap copy;
    int floaterCode = m_vova.Bitmap().GetFloater(floater);
    if (floaterCode == LBase::Success)
        floaterCode = copy.SetImage(floater);
    if (floaterCode != LBase::Success) {
        CheckResult(floaterCode, true);
        return;
    }
    CTQImgSettings& s = m_settings;
    ITQImgCommandDialogs::SRedEye v{uint32_t(s.RedEyeColor), s.RedEyeThreshold, s.RedEyeLightness, s.RedEyeMode};
    if (!m_dialogs->RunRedEye(this, copy, *this, v))
        return;
    CTQImgEditStep step(*this);
    if (!step.Begin(UndoBitmapCopy, 12857))
        return;
    s.RedEyeColor = int32_t(v.color);
    s.RedEyeThreshold = v.threshold;
    s.RedEyeLightness = v.lightness;
    s.RedEyeMode = v.mode;
    s.Save();
    const CWaitCursor wait;
    LBitmap working = m_vova.Bitmap();
    int code = LBase::Success;
    // The two plane modes edit the cut-out copy, whose origin is the corner of the selection's
    // bounds. That is why it is read from (0, 0): with bounds starting at (120, 80), its first
    // pixel lands on (120, 80).
    if (v.mode == TQImgRedEye::ModeGreen || v.mode == TQImgRedEye::ModeBlue) {
        // The copy goes back over the selected pixels only, so that what lies around the
        // eye within its bounding rectangle keeps its colour.
        code = TQImgRedEye::ReplaceRedPlane(copy, v.mode);
        if (code == LBase::Success)
            code = working.Combine(copy, working.GetRgn().GetRgnBounds(), QPoint(0, 0), LBitmap::CombineSourceCopy);
    } else if (v.mode == TQImgRedEye::ModeManual) {
        // The image's region is the selection, so only its pixels change.
        code = TQImgRedEye::Apply(working, v);
    } else {
        // Other modes change no pixels: the step is left uncommitted, although the values were
        // stored above.
        m_vova.viewport()->update();
        return;
    }
    if (CheckResult(code, true) != ResultOk) {
        m_vova.viewport()->update();
        return;
    }
    m_vova.SetBitmap(working);
    // The selection is dropped last, because the working copy needed its region for the operations
    // above.
    m_vova.CancelSelection();
    if (m_host)
        m_host->SetDocModified(true);
    step.Commit();
}
