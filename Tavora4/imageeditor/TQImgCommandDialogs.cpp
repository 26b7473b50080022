#include "imageeditor/TQImgCommandDialogs.h"

#include "imageeditor/DlgBrightnessContrast.h"
#include "imageeditor/DlgHSL.h"
#include "imageeditor/DlgTQImgMulti.h"
#include "imageeditor/TQImgContainer.h"

bool CTQImgCommandDialogs::Offers(uint32_t command) const {
    // The combine commands have no dialog yet.
    return !(command >= CTQImgContainer::CmdCombineRgb && command <= CTQImgContainer::CmdCombineCmyk) &&
           command != CTQImgContainer::CmdArithmetic;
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

bool CTQImgCommandDialogs::RunColorCombine(QWidget*, int, LBitmap::Planes&, int&) { return false; }

bool CTQImgCommandDialogs::RunCombine(QWidget*, LBitmap&) { return false; }
