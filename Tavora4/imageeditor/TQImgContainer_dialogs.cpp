/*
 * Runs the image commands that first ask for values in a dialog. OnDialogCommand routes a command
 * id to its handler; the value handlers fill a record from m_settings, pass it to m_dialogs and
 * leave everything as it was when the dialog is cancelled. Accepted values go back into
 * m_settings, so that the next dialog starts from them, and are then applied through RunOperation,
 * which supplies the undo step and the error handling. The combine commands work differently: they
 * hand their result to the application and leave this window's image alone.
 */
#include "imageeditor/TQImgContainer.h"

#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/TQImgMultiFilter.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <algorithm>
#include <iterator>

namespace {

using Values = TQImgMultiFilter::Values;
using Field = int32_t CTQImgSettings::*;

// A command of the multi-value dialog: the dialog's kind, the step's label, the settings
// fields it edits in the dialog's order, and whether they are stored at once.
struct SMultiValueCommand {
    uint32_t id;
    int32_t kind;
    // Also passed to OnUndoEvent, which compares it with kResizingLabels: auto trim's 12847 is
    // listed there, so a new label here must be changed there too.
    uint32_t labelId;
    // Pointers to members, so one handler can serve every row. Slot i belongs to record entry i +
    // 1, and nullptr marks a slot that has no setting behind it.
    std::array<Field, 3> fields;
    // When false, accepted values still reach m_settings in memory, but the command does not call
    // Save itself; add noise is the one row that uses this.
    bool store;
};

using S = CTQImgSettings;
const SMultiValueCommand kMultiValueCommands[] = {
    {CTQImgContainer::CmdAddNoise, 3, 12833, {&S::Noise, &S::NoiseChannel, nullptr}, false},
    {CTQImgContainer::CmdPosterize, 12, 12836, {&S::Posterize, nullptr, nullptr}, true},
    {CTQImgContainer::CmdSolarize, 13, 12837, {&S::Solarize, nullptr, nullptr}, true},
    {CTQImgContainer::CmdMosaic, 10, 12838, {&S::Mosaic, nullptr, nullptr}, true},
    {CTQImgContainer::CmdOilify, 11, 12839, {&S::Oilify, nullptr, nullptr}, true},
    {CTQImgContainer::CmdSharpen, 1, 12840, {&S::Sharpen, nullptr, nullptr}, true},
    {CTQImgContainer::CmdSoften, 2, 12841, {&S::Soften, nullptr, nullptr}, true},
    {CTQImgContainer::CmdUnsharpMask, 18, 12854, {&S::UnsharpAmount, &S::UnsharpRadius, &S::UnsharpThreshold}, true},
    {CTQImgContainer::CmdBlur, 4, 12842, {&S::Blur, nullptr, nullptr}, true},
    {CTQImgContainer::CmdGaussianBlur, 5, 12855, {&S::GaussianBlur, nullptr, nullptr}, true},
    {CTQImgContainer::CmdMotionBlur, 6, 12856, {&S::MotionBlurVal, &S::MotionBlurRadius, &S::MotionBlurMode}, true},
    {CTQImgContainer::CmdRemoveNoise, 9, 12843, {&S::RemoveNoise, nullptr, nullptr}, true},
    {CTQImgContainer::CmdIntensityDetect, 8, 12844, {&S::IntensityDetectLow, &S::IntensityDetectHi, nullptr}, true},
    {CTQImgContainer::CmdEmboss, 7, 12845, {&S::EmbossDepth, &S::EmbossDirection, nullptr}, true},
    {CTQImgContainer::CmdAutoTrim, 16, 12847, {&S::AutoTrim, nullptr, nullptr}, true},
    {CTQImgContainer::CmdColorize, 17, 12850, {&S::RemapRed, &S::RemapGreen, &S::RemapBlue}, true},
};

// Gives nullptr for an id outside the table. IsDialogCommand and OnDialogCommand use that as their
// test, while OnMultiValueCommand dereferences the result and so needs an id that has passed it.
const SMultiValueCommand* MultiValueCommandOf(uint32_t id) {
    const auto* found = std::find_if(std::begin(kMultiValueCommands), std::end(kMultiValueCommands),
                                     [id](const SMultiValueCommand& c) { return c.id == id; });
    return found == std::end(kMultiValueCommands) ? nullptr : found;
}

constexpr uint32_t kCombineCommands[] = {CTQImgContainer::CmdCombineRgb, CTQImgContainer::CmdCombineHsl,
                                         CTQImgContainer::CmdCombineHsv, CTQImgContainer::CmdCombineCmyk};
// The commands of the other dialogs, in the order of their handlers below.
constexpr uint32_t kOwnDialogCommands[] = {CTQImgContainer::CmdBlackWhitePoint, CTQImgContainer::CmdResize,
                                           CTQImgContainer::CmdFramer, CTQImgContainer::CmdBorderMask,
                                           CTQImgContainer::CmdRedEye};
// Parallel to kCombineCommands, so both must keep the same order and length. CmdCombineHsv, for
// example, stands at index 2 and gets SeparateHSV.
constexpr int kCombineModels[] = {LBitmap::SeparateRGB, LBitmap::SeparateHLS, LBitmap::SeparateHSV,
                                  LBitmap::SeparateCMYK};

} // namespace

// IsEditCommand recognises a dialog command through this test, so a new handler needs its id here
// as well as a branch in OnDialogCommand.
bool CTQImgContainer::IsDialogCommand(uint32_t id) {
    return MultiValueCommandOf(id) || id == CmdBrightnessContrast || id == CmdHueSaturation ||
           id == CmdArithmetic ||
           std::find(std::begin(kCombineCommands), std::end(kCombineCommands), id) != std::end(kCombineCommands) ||
           std::find(std::begin(kOwnDialogCommands), std::end(kOwnDialogCommands), id) != std::end(kOwnDialogCommands) ||
           IsTransformDialogCommand(id);
}

// The final branch takes whatever is left, which for ids accepted by IsDialogCommand means
// arithmetic and the four colour combines. OnCombine relies on that when it turns the id into an
// array index.
void CTQImgContainer::OnDialogCommand(uint32_t id) {
    if (!m_dialogs)
        return;
    if (MultiValueCommandOf(id))
        OnMultiValueCommand(id);
    else if (id == CmdBrightnessContrast)
        OnBrightnessContrast();
    else if (id == CmdHueSaturation)
        OnHueSaturation();
    else if (id == CmdBlackWhitePoint)
        OnBlackWhitePoint();
    else if (id == CmdResize)
        OnResize();
    else if (id == CmdFramer)
        OnFramer();
    else if (id == CmdBorderMask)
        OnBorderMask();
    else if (id == CmdRedEye)
        OnRedEye();
    else if (IsTransformDialogCommand(id))
        OnTransformDialog(id);
    else
        OnCombine(id);
}

void CTQImgContainer::OnMultiValueCommand(uint32_t id) {
    const SMultiValueCommand& command = *MultiValueCommandOf(id);
    // Entry 0 carries the dialog's kind and entries 1 to 3 the edited values. For unsharp mask the
    // dialog receives 18 followed by the stored amount, radius and threshold.
    ITQImgCommandDialogs::MultiValueRecord record{command.kind, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100};
    for (size_t i = 0; i < 3; ++i)
        if (command.fields[i])
            record[i + 1] = m_settings.*command.fields[i];
    if (!m_dialogs->RunMultiValue(this, m_vova.Bitmap(), record))
        return;
    Values values{};
    for (size_t i = 0; i < 3; ++i) {
        // All three values are taken, even where no setting belongs to the slot, because Apply
        // expects the full set; those without a field are just not remembered.
        values[i] = record[i + 1];
        if (command.fields[i])
            m_settings.*command.fields[i] = values[i];
    }
    if (command.store)
        m_settings.Save();
    // The lambda may capture locals by reference because RunOperation calls it before returning.
    // The settings are already updated here, so they keep the accepted values even if the filter
    // fails.
    RunOperation(UndoBitmapCopy, command.labelId, [&](LBitmap& b) { return TQImgMultiFilter::Apply(b, command.kind, values); },
                 id == CmdAutoTrim ? std::function<void()>([this] { AfterAutoTrim(); }) : std::function<void()>());
}

// Passed to RunOperation as its success callback, so it runs once the trimmed bitmap is in the
// window and before the undo step is committed. A failed trim does not reach it.
void CTQImgContainer::AfterAutoTrim() {
    // The trimmed image is fitted first so that the zoom is applied to its new size.
    ApplyFrameZoom(true, true);
}

void CTQImgContainer::OnBrightnessContrast() {
    ITQImgCommandDialogs::SBrightnessContrast v{m_settings.Brightness, m_settings.Contrast, m_settings.Gamma,
                                                m_settings.HistoContrast};
    if (!m_dialogs->RunBrightnessContrast(this, m_vova.Bitmap(), v))
        return;
    m_settings.Brightness = v.brightness;
    m_settings.Contrast = v.contrast;
    m_settings.Gamma = v.gamma;
    m_settings.HistoContrast = v.histoContrast;
    // The three adjustments run in a fixed order on one working bitmap, and the first failure
    // skips the rest. RunOperation then discards that bitmap, so a half-adjusted image is not
    // shown.
    const uint32_t result = RunOperation(UndoBitmapCopy, 12834, [&v](LBitmap& b) {
        // Dialog values are scaled by ten for the imaging library: a brightness of 25 becomes 250.
        int code = b.ChangeIntensity(v.brightness * 10);
        if (code == LBase::Success)
            code = v.histoContrast ? b.HistoContrast(v.contrast * 10) : b.ChangeContrast(v.contrast * 10);
        // Negative gamma is clamped to 0 first, since converting it straight to unsigned would
        // give a huge number.
        if (code == LBase::Success)
            code = b.GammaCorrect(unsigned(std::max(0, v.gamma)));
        return code;
    });
    if (result == ResultOk) {
        // The window shows the new pixels through the display gamma of the settings.
        const bool painting = m_vova.updatesEnabled();
        // Holds back painting while the gamma changes, then restores the earlier state, so updates
        // that were already off stay off.
        m_vova.setUpdatesEnabled(false);
        m_vova.SetDisplayGamma(CTQImgVovaWnd::DisplayGamma());
        m_vova.setUpdatesEnabled(painting);
    }
    m_settings.Save();
}

void CTQImgContainer::OnHueSaturation() {
    ITQImgCommandDialogs::SHsl v{m_settings.Hue, m_settings.Saturation, m_settings.Lightness};
    if (!m_dialogs->RunHsl(this, m_vova.Bitmap(), v))
        return;
    m_settings.Hue = v.hue;
    m_settings.Saturation = v.saturation;
    m_settings.Lightness = v.lightness;
    RunOperation(UndoBitmapCopy, 12835, [&v](LBitmap& b) {
        // Scales by 3.6 and cuts the fraction toward zero: 50 becomes 180, and 33 gives 118.8 and
        // so 118.
        int code = b.ChangeHue(int(v.hue * 3.6));
        if (code == LBase::Success)
            code = b.ChangeSaturation(v.saturation * 10);
        if (code == LBase::Success)
            code = b.ChangeIntensity(v.lightness * 10);
        return code;
    });
    m_settings.Save();
}

void CTQImgContainer::OnCombine(uint32_t id) {
    CTavoraApp* app = TavoraApp();
    if (id == CmdArithmetic) {
        // The dialog fills this bitmap, which opens as a document of its own; no undo step is
        // needed because the current image is not edited.
        LBitmap result;
        if (!m_dialogs->RunCombine(this, result))
            return;
        if (CTQImgMultiDocTemplate* images = app ? app->GetImgMultiDocTemplate() : nullptr)
            images->OpenBitmapDocument(result, QString(), true);
        return;
    }
    const auto* at = std::find(std::begin(kCombineCommands), std::end(kCombineCommands), id);
    const int model = kCombineModels[at - std::begin(kCombineCommands)];
    LBitmap::Planes planes;
    // Starts as the command's own model, but the dialog can change it, so the merge must use this
    // value and not model.
    int chosen = model;
    if (m_dialogs->RunColorCombine(this, model, planes, chosen) && app)
        app->MergeColors(&planes, chosen);
}
