#pragma once

#include "imageeditor/DlgImgAdjustBase.h"
#include "imageeditor/ITQImgToneOps.h"
#include "LBitmap.h"

#include <optional>

class QCheckBox;

// "Highlight, Midtone, Shadow - Black and White Point": previews the levels between the
// black and the white point stretched over the full range (the mid point setting the
// slope), optionally after an automatic stretch. The levels are found in the lightness of
// the dialog's own full-size copy of the document's bitmap, which is also the preview's
// source.
class CDlgHiMidShadow : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 5063;
    enum : uint32_t {
        IdWhite = 3337, IdWhiteEdit = 3338, IdMid = 3335, IdMidEdit = 3336, IdBlack = 3333, IdBlackEdit = 3334,
        IdAutoLevels = 8090,
    };

    // The operations are not owned; the bitmap is copied.
    CDlgHiMidShadow(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent = nullptr);
    ~CDlgHiMidShadow() override;

    // The boxes into the values; refused (the dialog stays open, the box selected) while a
    // box holds no whole number within 0..100.
    void accept() override;

    int m_white = 100;
    int m_mid = 50;
    int m_black = 0;
    int m_autoLevels = 0;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void OnProgress(int percent) override;
    void InitControls() override;
    void OnReset() override;
    void OnSliderMoved(size_t index, int value) override;

private:
    void OnAutoLevels();
    void SetLevels(int white, int mid, int black);

    // Made before the frame reads it, at the frame's first show.
    LBitmap m_copy;
    ITQImgToneOps& m_operations;
    QCheckBox* m_autoCheck;
    size_t m_whitePair;
    size_t m_midPair;
    size_t m_blackPair;
    // The copy's lightness counts, taken at the first preview.
    std::optional<LBitmap::Histogram> m_lightness;
};
