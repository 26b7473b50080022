/*
 * Carries out image edits and keeps the bitmap, the undo list and the document's modified flag in
 * step. OnEditCommand finds the command in a table and passes its pixel work to RunOperation,
 * which runs it on a working bitmap inside an undo step and shows the result only on success.
 * AddUndo builds the undo tasks, and OnUndoEvent brings the window and the flag back in line when
 * a step is removed. CheckResult turns library codes into engine codes and reports failures.
 * Splitting and counting colours only read the image, so they bypass the undo step.
 */
#include "imageeditor/TQImgContainer.h"

#include "LBitmapPalette.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/TQImgBitmapCopyUndoTask.h"
#include "imageeditor/TQImgEditStep.h"
#include "imageeditor/TQImgSimpleUndoTask.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// The help id of the editor's error messages.
constexpr uint32_t kErrorHelpId = 19;
// The flags of a quarter turn: the canvas grows to the turned image, pixels blended.
constexpr int kRotateFlags = LBitmap::RotateResize | LBitmap::RotateResample;
// The text holds a %s, which OnCountColors replaces with the formatted number.
constexpr uint32_t kCountColorsTextId = 2601;

// The labels whose steps change the image's size: their removal fits the window again.
constexpr uint32_t kResizingLabels[] = {12830, 12847, 12848, 12849, 12853};

// What enables an editing command.
enum class EEnable { Always, NotGray, DepthDiffers, MoreThan8Bits, AtLeast8Bits };

// One editing command: its undo kind (-1 for none) and label, what enables it and the
// depth it asks for.
struct SEditCommand {
    uint32_t id;
    // Rows with -1 have handlers that do not go through RunOperation, so their kind and label are
    // not used.
    int kind;
    uint32_t labelId;
    EEnable enable;
    // Serves twice for DepthDiffers rows: IsEditEnabled compares it with the image's depth, and
    // OnEditCommand passes it to DoColorRes as the target. It is 0 in the other rows.
    int bitsPerPixel;
};

// Rows are found by id, so their order is free. Each one also needs a case in OnEditCommand,
// because an id without one ends in the default branch and does nothing.
constexpr SEditCommand kEditCommands[] = {
    {CTQImgContainer::CmdMirror, CTQImgContainer::UndoMirror, 12821, EEnable::Always, 0},
    {CTQImgContainer::CmdFlip, CTQImgContainer::UndoFlip, 12822, EEnable::Always, 0},
    {CTQImgContainer::CmdRotateLeft, CTQImgContainer::UndoBitmapCopy, 12825, EEnable::Always, 0},
    {CTQImgContainer::CmdRotateRight, CTQImgContainer::UndoBitmapCopy, 12825, EEnable::Always, 0},
    {CTQImgContainer::CmdGrayScale, CTQImgContainer::UndoBitmapCopy, 12827, EEnable::NotGray, 0},
    {CTQImgContainer::CmdTrueColor24, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 24},
    {CTQImgContainer::CmdTrueColor32, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 32},
    {CTQImgContainer::CmdInvert, CTQImgContainer::UndoBitmapCopy, 12831, EEnable::Always, 0},
    {CTQImgContainer::CmdCountColors, -1, 0, EEnable::Always, 0},
    {CTQImgContainer::CmdEqualize, CTQImgContainer::UndoBitmapCopy, 12828, EEnable::Always, 0},
    {CTQImgContainer::CmdStretch, CTQImgContainer::UndoBitmapCopy, 12829, EEnable::Always, 0},
    {CTQImgContainer::CmdSplitRgb, -1, 0, EEnable::MoreThan8Bits, 0},
    {CTQImgContainer::CmdSplitHsv, -1, 0, EEnable::MoreThan8Bits, 0},
    {CTQImgContainer::CmdSplitHsl, -1, 0, EEnable::MoreThan8Bits, 0},
    {CTQImgContainer::CmdSplitCmyk, -1, 0, EEnable::MoreThan8Bits, 0},
    {CTQImgContainer::CmdTwoColors, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 1},
    {CTQImgContainer::CmdFourColors, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 2},
    {CTQImgContainer::CmdSixteenColors, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 4},
    {CTQImgContainer::CmdPalette256, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 8},
    {CTQImgContainer::CmdHighColor, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::DepthDiffers, 16},
    {CTQImgContainer::CmdWebPalette, CTQImgContainer::UndoBitmapCopy, 12826, EEnable::AtLeast8Bits, 0},
};

const SEditCommand* EditCommandOf(uint32_t id) {
    const auto* found = std::find_if(std::begin(kEditCommands), std::end(kEditCommands),
                                     [id](const SEditCommand& c) { return c.id == id; });
    return found == std::end(kEditCommands) ? nullptr : found;
}

void LogError(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, u"TQImgContainer");
}

} // namespace

// Dialog commands count as edit commands only when a dialog provider is set and offers that
// particular id, so the answer can differ between containers.
bool CTQImgContainer::IsEditCommand(uint32_t id) const {
    return EditCommandOf(id) != nullptr || IsCompositeCommand(id) ||
           (m_dialogs && IsDialogCommand(id) && m_dialogs->Offers(id));
}

// Ids outside the table, dialog commands included, are decided by IsCompositeEnabled. For table
// rows the current bitmap decides: a 24-bit image disables the 24-bit command, leaves the 32-bit
// one enabled and allows the splits, which an 8-bit image does not.
bool CTQImgContainer::IsEditEnabled(uint32_t id) const {
    const SEditCommand* command = EditCommandOf(id);
    if (!command)
        return IsCompositeEnabled(id);
    const LBitmap& bitmap = m_vova.Bitmap();
    switch (command->enable) {
    case EEnable::MoreThan8Bits:
        return bitmap.GetBitsPerPixel() > 8;
    case EEnable::NotGray:
        return !bitmap.IsGrayScale();
    case EEnable::AtLeast8Bits:
        // An image that is already 8 bits deep passes too, since the web palette can still replace
        // its colours.
        return bitmap.GetBitsPerPixel() >= 8;
    case EEnable::DepthDiffers:
        return bitmap.GetBitsPerPixel() != command->bitsPerPixel;
    default:
        return true;
    }
}

// Ids outside the table go to the composite handler if it claims them and otherwise to the
// dialogs. That order matters, because OnDialogCommand does not check for ids it does not know.
void CTQImgContainer::OnEditCommand(uint32_t id) {
    if (!EditCommandOf(id)) {
        if (IsCompositeCommand(id))
            OnCompositeCommand(id);
        else
            OnDialogCommand(id);
        return;
    }
    const SEditCommand& command = *EditCommandOf(id);
    switch (id) {
    case CmdMirror:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.Reverse(); });
        break;
    case CmdFlip:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.Flip(); });
        break;
    case CmdRotateLeft:
    case CmdRotateRight: {
        // Angles are in hundredths of a degree, so 9000 is a quarter turn, and a negative angle
        // turns left.
        const int angle = id == CmdRotateLeft ? -9000 : 9000;
        RunOperation(command.kind, command.labelId,
                     [angle](LBitmap& b) { return b.Rotate(angle, kRotateFlags, 0); });
        break;
    }
    case CmdGrayScale:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.GrayScale(8); });
        break;
    case CmdTrueColor24:
    case CmdTrueColor32:
    case CmdTwoColors:
    case CmdFourColors:
    case CmdSixteenColors:
    case CmdPalette256:
    case CmdHighColor:
        // One call covers all seven depth commands; DoColorRes supplies the same undo kind and
        // label as their rows.
        DoColorRes(command.bitsPerPixel);
        break;
    case CmdWebPalette:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) {
            return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::WebPalette | LBitmapPalette::FloydSteinberg);
        });
        break;
    case CmdInvert:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.Invert(); });
        break;
    case CmdCountColors:
        OnCountColors();
        break;
    case CmdEqualize:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.HistoEqualize(1); });
        break;
    case CmdStretch:
        RunOperation(command.kind, command.labelId, [](LBitmap& b) { return b.StretchIntensity(); });
        break;
    case CmdSplitRgb:
        OnSplit(LBitmap::SeparateRGB);
        break;
    case CmdSplitHsv:
        OnSplit(LBitmap::SeparateHSV);
        break;
    case CmdSplitHsl:
        OnSplit(LBitmap::SeparateHLS);
        break;
    case CmdSplitCmyk:
        OnSplit(LBitmap::SeparateCMYK);
        break;
    default:
        break;
    }
}

// The common path of the pixel edits. It returns ResultAborted when no step could begin or the
// operation was cancelled, ResultOk on success and otherwise the mapped error code. The succeeded
// callback may be empty. Pass wait as false when the operation opens a dialog itself, so that the
// dialog does not run under the wait cursor.
uint32_t CTQImgContainer::RunOperation(int kind, uint32_t labelId,
                                       const std::function<int(LBitmap&)>& operation,
                                       const std::function<void()>& succeeded, bool wait) {
    CTQImgEditStep step(*this);
    // The undo step must begin before the bitmap is replaced, since its task has to capture the
    // earlier state.
    if (!step.Begin(kind, labelId))
        return ResultAborted;
    int kitResult = LBase::Success;
    {
        // An optional lets the cursor depend on wait. The enclosing block ends before CheckResult,
        // so the normal cursor is back by the time an error message appears.
        std::optional<CWaitCursor> waiting;
        if (wait)
            waiting.emplace();
        // The operation gets its own LBitmap, and the window receives it only after success; an
        // edit that fails halfway leaves the shown image in place.
        LBitmap working = m_vova.Bitmap();
        kitResult = operation(working);
        if (kitResult == LBase::Success)
            m_vova.SetBitmap(working);
    }
    const uint32_t result = CheckResult(kitResult, true);
    m_vova.viewport()->update();
    if (result == ResultOk) {
        if (m_host)
            m_host->SetDocModified(true);
        if (succeeded)
            succeeded();
        // Comes last, after the callback. On a failure or cancel this line is not reached, and the
        // uncommitted step is discarded when it goes out of scope.
        step.Commit();
    }
    return result;
}

void CTQImgContainer::OnSplit(int model) {
    if (CTavoraApp* app = TavoraApp())
        app->SeparateColors(m_vova.Bitmap(), model);
}

uint32_t CTQImgContainer::DoColorRes(int bitsPerPixel) {
    // Keeps RGB order for an RGB image; any other order, not just BGR, is converted to BGR.
    const int order = m_vova.Bitmap().GetColorOrder() == LBitmapBase::OrderRGB ? LBitmapBase::OrderRGB
                                                                                : LBitmapBase::OrderBGR;
    // Two colours dither to black and white; up to 256 colours dither to a palette made
    // for the image; deeper pixels need no palette.
    const int flags = bitsPerPixel == 1  ? LBitmapPalette::FixedPalette | LBitmapPalette::FloydSteinberg
                      : bitsPerPixel <= 8 ? LBitmapPalette::OptimizedPalette | LBitmapPalette::FloydSteinberg
                                          : 0;
    return RunOperation(UndoBitmapCopy, 12826,
                        [=](LBitmap& b) { return LBitmapPalette::ColorRes(b, bitsPerPixel, order, flags); });
}

void CTQImgContainer::OnCountColors() {
    int64_t count = 0;
    int kitResult = LBase::Success;
    {
        // The block limits the wait cursor to the counting, so neither the error nor the result
        // box is shown under it.
        const CWaitCursor wait;
        kitResult = m_vova.Bitmap().CountColors(count);
    }
    if (CheckResult(kitResult, true) != ResultOk)
        return;
    const QString number = CLocale().FormatNumber(count);
    TQMessageBox::Show(LoadTavora4String(kCountColorsTextId).replace(u"%s"_qs, number));
}

// Returns false, with nothing added, for a kind that has no task.
bool CTQImgContainer::AddUndo(int kind, uint32_t labelId) {
    const CWaitCursor wait;
    std::unique_ptr<CUndoTask> task;
    // Relies on the enumerators from UndoMirror to UndoInvert being contiguous: a kind inserted
    // between them would be treated as a simple task, which is given the kind alone and no bitmap
    // copy.
    if (kind >= UndoMirror && kind <= UndoInvert)
        task = std::make_unique<CTQImgSimpleUndoTask>(labelId, &m_vova, kind);
    else if (kind == UndoBitmapCopy)
        task = std::make_unique<CTQImgBitmapCopyUndoTask>(labelId, &m_vova);
    else
        return false;
    // Notes the flag as it is now, so this has to happen before RunOperation marks the document
    // modified. It also has to precede the move into the undo list.
    task->SetModifiedBefore(m_host && m_host->IsDocModified());
    return m_undo.AddTask(std::move(task));
}

// Reacts to removed steps alone. If the removal restored the image, the flag returns to its value
// before the edit, so undoing the first change to an unmodified document leaves it unmodified;
// otherwise the document counts as changed.
void CTQImgContainer::OnUndoEvent(int event, uint32_t labelId, bool wasModified, bool restored) {
    if (event != UndoEventRemoved)
        return;
    m_vova.CancelSelection();
    if (m_host)
        m_host->SetDocModified(restored ? wasModified : true);
    const bool resized = std::find(std::begin(kResizingLabels), std::end(kResizingLabels), labelId) !=
                         std::end(kResizingLabels);
    if (resized) {
        // Read before the zoom is set and put back afterwards, so the view keeps its place.
        const QPoint scroll = m_vova.GetScrollPosition();
        if (const CMainFrame* frame = CMainFrame::Get())
            m_vova.SetZoom(int(frame->GetZoomFactor()));
        m_vova.SetScrollPosition(scroll);
    }
    m_vova.viewport()->update();
    if (resized && m_host)
        m_host->FitFrameToImage(false);
}

uint32_t CTQImgContainer::CheckResult(int kitResult, bool report) {
    // A cancel is no error, so it leaves before the mapping and is neither logged nor shown.
    if (kitResult == KitCancelled)
        return ResultAborted;
    const uint32_t code = CTQImgEngine::MapVOVAErrorCode(kitResult);
    if (code == ResultOk)
        return code;
    LogError(code, __LINE__);
    // With report false the failure is still logged, but the user sees no message.
    if (report)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, kErrorHelpId);
    return code;
}

void CTQImgContainer::UpdateStatusInfo() {
    if (m_host)
        m_host->UpdateStatusInfo(false);
}
