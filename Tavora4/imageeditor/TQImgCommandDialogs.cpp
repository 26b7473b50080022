#include "imageeditor/TQImgCommandDialogs.h"

#include "imageeditor/DlgBrightnessContrast.h"
#include "imageeditor/DlgColorCombine.h"
#include "imageeditor/DlgCombine.h"
#include "imageeditor/DlgHSL.h"
#include "imageeditor/DlgHiMidShadow.h"
#include "imageeditor/DlgTQImgColorRes.h"
#include "imageeditor/DlgTQImgMulti.h"
#include "imageeditor/DlgTQImgRotate.h"
#include "imageeditor/DlgTQImgShear.h"
#include "imageeditor/TQImgContainer.h"

#include <algorithm>
#include <iterator>

bool CTQImgCommandDialogs::Offers(uint32_t command) const {
    // These commands have no dialog yet.
    constexpr uint32_t kWithout[] = {CTQImgContainer::CmdResize, CTQImgContainer::CmdFramer,
                                     CTQImgContainer::CmdBorderMask, CTQImgContainer::CmdRedEye};
    return std::find(std::begin(kWithout), std::end(kWithout), command) == std::end(kWithout);
}

bool CTQImgCommandDialogs::RunMultiValue(QWidget* parent, const LBitmap& bitmap, MultiValueRecord& record) {
    CDlgTQImgMulti dialog(bitmap, parent);
    dialog.SetParams(STQImgMultiParams::FromRecord(record));
    if (dialog.exec() != QDialog::Accepted)
        return false;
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
    values = {dialog.m_white, dialog.m_mid, dialog.m_black, dialog.m_autoLevels != 0};
    return true;
}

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

int CTQImgCommandDialogs::RunRotate(QWidget* parent, const LBitmap&, SRotate& values) {
    CDlgTQImgRotate dialog(parent);
    dialog.m_values = values;
    if (dialog.exec() != QDialog::Accepted)
        return CTQImgContainer::KitCancelled;
    values = dialog.m_values;
    return LBase::Success;
}

int CTQImgCommandDialogs::RunShear(QWidget* parent, LBitmap& bitmap) {
    CDlgTQImgShear dialog(bitmap, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : CTQImgContainer::KitCancelled;
}

int CTQImgCommandDialogs::RunColorRes(QWidget* parent, LBitmap& bitmap) {
    CDlgTQImgColorRes dialog(bitmap, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : CTQImgContainer::KitCancelled;
}
