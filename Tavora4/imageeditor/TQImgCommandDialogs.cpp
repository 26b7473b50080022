/*
 * Runs the editor's parameter dialogs modally, as stack objects that live for one call. Where a
 * command has starting values, they are copied into the dialog before exec() blocks, and the
 * dialog's values are copied back after an accept; on a cancel the methods return before that
 * copying. The bool methods report a cancel as false, while those returning int give a kit result,
 * with CTQImgContainer::KitCancelled for the cancel. The brightness, HSL and levels dialogs share
 * the tone operations object m_tone, which must outlive them.
 */
#include "imageeditor/TQImgCommandDialogs.h"

#include "imageeditor/DlgBrightnessContrast.h"
#include "imageeditor/DlgColorCombine.h"
#include "imageeditor/DlgCombine.h"
#include "imageeditor/DlgFramer.h"
#include "imageeditor/DlgHSL.h"
#include "imageeditor/DlgHiMidShadow.h"
#include "imageeditor/DlgTQImgColorRes.h"
#include "imageeditor/DlgTQImgMaskFrame.h"
#include "imageeditor/DlgTQImgMulti.h"
#include "imageeditor/DlgTQImgRedEye.h"
#include "imageeditor/DlgTQImgRotate.h"
#include "imageeditor/DlgTQImgShear.h"
#include "imageeditor/DlgTqImgResize.h"
#include "imageeditor/TQImgContainer.h"
#include "imageeditor/TQImgSettings.h"

bool CTQImgCommandDialogs::RunMultiValue(QWidget* parent, const LBitmap& bitmap, MultiValueRecord& record) {
    CDlgTQImgMulti dialog(bitmap, parent);
    dialog.SetParams(STQImgMultiParams::FromRecord(record));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The record is decoded a second time so that GetValues overwrites a full set of parameters: a
    // field the dialog does not fill in keeps the value it came with.
    STQImgMultiParams params = STQImgMultiParams::FromRecord(record);
    dialog.GetValues(params);
    record = params.ToRecord();
    return true;
}

bool CTQImgCommandDialogs::RunBrightnessContrast(QWidget* parent, const LBitmap& bitmap,
                                                 SBrightnessContrast& values) {
    CDlgBrightnessContrast dialog(bitmap, m_tone, parent);
    dialog.m_brightness = values.brightness;
    dialog.m_contrast = values.contrast;
    dialog.m_gamma = values.gamma;
    dialog.m_histogramContrast = values.histoContrast;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The braces fill the struct by position, so this list must follow the field order of
    // SBrightnessContrast.
    values = {dialog.m_brightness, dialog.m_contrast, dialog.m_gamma, dialog.m_histogramContrast};
    return true;
}

bool CTQImgCommandDialogs::RunHsl(QWidget* parent, const LBitmap& bitmap, SHsl& values) {
    CDlgHSL dialog(bitmap, m_tone, parent);
    dialog.m_hue = values.hue;
    dialog.m_saturation = values.saturation;
    dialog.m_lightness = values.lightness;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = {dialog.m_hue, dialog.m_saturation, dialog.m_lightness};
    return true;
}

bool CTQImgCommandDialogs::RunLevels(QWidget* parent, const LBitmap& bitmap, SLevels& values) {
    CDlgHiMidShadow dialog(bitmap, m_tone, parent);
    dialog.m_white = values.white;
    dialog.m_mid = values.mid;
    dialog.m_black = values.black;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // autoLevels is an output: the caller's value is not passed to the dialog, and the int
    // m_autoLevels becomes true for a nonzero value.
    values = {dialog.m_white, dialog.m_mid, dialog.m_black, dialog.m_autoLevels != 0};
    return true;
}

// The model can change inside the dialog, so the planes belong to chosenModel and must be merged
// with that one, not with the model passed in.
bool CTQImgCommandDialogs::RunColorCombine(QWidget* parent, int model, LBitmap::Planes& planes, int& chosenModel) {
    CDlgColorCombine dialog(model, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    planes = dialog.GetChannels();
    chosenModel = dialog.GetModel();
    return true;
}

bool CTQImgCommandDialogs::RunCombine(QWidget* parent, LBitmap& result) {
    CDlgCombine dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    result = dialog.GetResultBitmap();
    return true;
}

bool CTQImgCommandDialogs::RunFramer(QWidget* parent, LBitmap& bitmap, CTQImgContainer&, CTQImgSettings& settings) {
    CDlgFramer dialog(bitmap, parent);
    dialog.m_type = settings.FramerType;
    dialog.m_top = settings.FramerRect.top;
    dialog.m_right = settings.FramerRect.right;
    dialog.m_bottom = settings.FramerRect.bottom;
    dialog.m_left = settings.FramerRect.left;
    dialog.m_symmetric = settings.FramerSym;
    // The mask drops the top byte, which is not part of an RGB colour: a stored -1 is 0xFFFFFFFF
    // as COLORREF and reaches the dialog as 0xFFFFFF.
    dialog.m_color = COLORREF(settings.FramerColor) & 0xFFFFFF;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.FramerType = dialog.m_type;
    // Order here is left, top, right, bottom, unlike the top, right, bottom, left sequence of the
    // assignments above.
    settings.FramerRect = {dialog.m_left, dialog.m_top, dialog.m_right, dialog.m_bottom};
    settings.FramerSym = dialog.m_symmetric;
    settings.FramerColor = int32_t(dialog.m_color);
    return true;
}

bool CTQImgCommandDialogs::RunMaskFrame(QWidget* parent, const LBitmap& bitmap, CTQImgContainer&,
                                        SFrameOptions& options) {
    CDlgTQImgMaskFrame dialog(parent);
    dialog.SetSource(bitmap);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The options are replaced as a whole; what the caller had in them is not shown in the dialog.
    options = dialog.GetOptions();
    return true;
}

bool CTQImgCommandDialogs::RunResize(QWidget* parent, CTQImgSettings& settings) {
    CDlgTqImgResize dialog(parent);
    dialog.SetSettings(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetSettings(settings);
    return true;
}

bool CTQImgCommandDialogs::RunRedEye(QWidget* parent, const LBitmap& selection, CTQImgContainer&, SRedEye& values) {
    CDlgTQImgRedEye dialog(selection, parent);
    dialog.m_threshold = values.threshold;
    dialog.m_lightness = values.lightness;
    dialog.m_color = values.color;
    dialog.m_mode = values.mode;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Colour comes first in SRedEye, before threshold and lightness, although the dialog is filled
    // in another order.
    values = {dialog.m_color, dialog.m_threshold, dialog.m_lightness, dialog.m_mode};
    return true;
}

// Collects the rotation values and leaves the image alone; Success means that the values were
// accepted, not that a rotation took place.
int CTQImgCommandDialogs::RunRotate(QWidget* parent, const LBitmap&, SRotate& values) {
    CDlgTQImgRotate dialog(parent);
    dialog.m_values = values;
    if (dialog.exec() != QDialog::Accepted)
        return CTQImgContainer::KitCancelled;
    values = dialog.m_values;
    return LBase::Success;
}

// The dialog receives the bitmap itself, so after an accept its Result() is the kit code of the
// command and can be a failure too.
int CTQImgCommandDialogs::RunShear(QWidget* parent, LBitmap& bitmap) {
    CDlgTQImgShear dialog(bitmap, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : CTQImgContainer::KitCancelled;
}

int CTQImgCommandDialogs::RunColorRes(QWidget* parent, LBitmap& bitmap) {
    CDlgTQImgColorRes dialog(bitmap, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : CTQImgContainer::KitCancelled;
}
