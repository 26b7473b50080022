#pragma once

#include "LBitmap.h"

#include <array>
#include <cstdint>

class CTQImgContainer;
class CTQImgSettings;
class QWidget;
struct SFrameOptions;

// The parameter dialogs the editing commands run: the multi-value filter dialog, the
// brightness-contrast and hue-saturation-lightness dialogs and the two combine dialogs.
// Each returns false when it ended with Cancel. The bitmap is the display window's, for
// the dialogs' previews.
class ITQImgCommandDialogs {
public:
    // The multi-value record: the kind, up to three values, three defaults of 0, then the
    // pairs 0 and 100 three times. The dialog writes the values back.
    using MultiValueRecord = std::array<int32_t, 13>;
    struct SBrightnessContrast {
        int32_t brightness;
        int32_t contrast;
        int32_t gamma;
        int32_t histoContrast;
    };
    struct SHsl {
        int32_t hue;
        int32_t saturation;
        int32_t lightness;
    };
    // Black, mid and white point in percent, and whether the levels are first stretched.
    struct SLevels {
        int32_t white;
        int32_t mid;
        int32_t black;
        bool autoLevels;
    };
    struct SRedEye {
        uint32_t color;
        int32_t threshold;
        int32_t lightness;
        int32_t mode;
    };

    virtual ~ITQImgCommandDialogs() = default;

    // Whether the dialog of the command exists; a command without one stays disabled.
    virtual bool Offers(uint32_t) const { return true; }

    virtual bool RunMultiValue(QWidget* parent, const LBitmap& bitmap, MultiValueRecord& record) = 0;
    virtual bool RunBrightnessContrast(QWidget* parent, const LBitmap& bitmap, SBrightnessContrast& values) = 0;
    virtual bool RunHsl(QWidget* parent, const LBitmap& bitmap, SHsl& values) = 0;
    // The colour-combine dialog of a model: the planes it gathered and their model.
    virtual bool RunColorCombine(QWidget* parent, int model, LBitmap::Planes& planes, int& chosenModel) = 0;
    // The arithmetic combine dialog: the bitmap it made.
    virtual bool RunCombine(QWidget* parent, LBitmap& result) = 0;
    virtual bool RunLevels(QWidget*, const LBitmap&, SLevels&) { return false; }
    // The resize dialog edits the resize fields of the settings.
    virtual bool RunResize(QWidget*, CTQImgSettings&) { return false; }
    // The framer dialog frames the bitmap itself on OK with the framer fields of the
    // settings, which it writes back.
    virtual bool RunFramer(QWidget*, LBitmap&, CTQImgContainer&, CTQImgSettings&) { return false; }
    // The border mask dialog gives the frame options chosen, the file names as typed.
    virtual bool RunMaskFrame(QWidget*, const LBitmap&, CTQImgContainer&, SFrameOptions&) { return false; }
    // The red eye dialog over a copy of the selection's pixels.
    virtual bool RunRedEye(QWidget*, const LBitmap&, CTQImgContainer&, SRedEye&) { return false; }
    // A free rotation: hundredths of a degree, whether the canvas grows to hold the
    // turned image, and the fill colour of the corners (a COLORREF).
    struct SRotate {
        int32_t hundredths;
        bool resize;
        uint32_t fill;
    };
    // The rotate dialog edits the values: a kit result, 101 when it ended with Cancel.
    virtual int RunRotate(QWidget*, const LBitmap&, SRotate&) { return 101; }
    // The shear and colour-resolution dialogs change the bitmap themselves on OK: the
    // kit result of that change, 101 when they ended with Cancel.
    virtual int RunShear(QWidget*, LBitmap&) { return 101; }
    virtual int RunColorRes(QWidget*, LBitmap&) { return 101; }
};
