#pragma once

#include <cstdint>

// The image editor's last-used command parameters, kept in the profile section
// "TQImgSettings". Each editor window holds a copy; the copy saved last wins.
class CTQImgSettings {
public:
    static constexpr char Section[] = "TQImgSettings";

    CTQImgSettings() { Reset(); }

    // Every field to the value of a new editor.
    void Reset();
    // Reset, then every stored key; a missing key, or one that is not a number, gives the
    // value an editor takes without a profile (which differs from Reset for the unsharp
    // mask, the framer's symmetry and the red-eye lightness). A resize size, percent or
    // resolution below 1, and a print size below 0.01, read as missing too, so that the
    // resize dialog never divides by them.
    void Load();
    // Every field but the image size, print sizes as C-locale "%f" texts.
    void Save() const;
    // "DPIRes" in dots per inch: per centimetre x 2.54, per millimetre x 25.4, truncated.
    int32_t GetResolutionDpi() const;

    // The resize part, read and written as a whole by the resize dialog.
    int32_t Type;
    int32_t ImageWidth;
    int32_t ImageHeight;
    int32_t Width;
    int32_t Height;
    int32_t PercWidth;
    int32_t PercHeight;
    int32_t FixedWidth;
    int32_t FixedHeight;
    int32_t DPIRes;
    double PrintWidth;
    double PrintHeight;
    int32_t Res;
    int32_t PrintUnits;
    // Unit of DPIRes: 0 per inch, 1 per centimetre, 2 per millimetre.
    int32_t ResUnits;
    // 0 bicubic, 1 resample, 2 plain; others as 0.
    int32_t Method;
    bool KeepAspect;

    int32_t Brightness;
    int32_t Contrast;
    int32_t Gamma;
    int32_t HistoContrast;
    int32_t Hue;
    int32_t Saturation;
    int32_t Lightness;
    int32_t Posterize;
    int32_t Solarize;
    int32_t Mosaic;
    int32_t Oilify;
    int32_t Noise;
    int32_t NoiseChannel;
    int32_t Sharpen;
    int32_t Soften;
    int32_t Blur;
    int32_t RemoveNoise;
    int32_t IntensityDetectLow;
    int32_t IntensityDetectHi;
    int32_t EmbossDirection;
    int32_t EmbossDepth;
    int32_t AutoTrim;

    int32_t FramerType;
    struct SFramerRect {
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    } FramerRect;
    int32_t FramerSym;
    // A COLORREF; stored as read (a missing key gives 0xFFFF0000), its users take the low
    // 24 bits.
    int32_t FramerColor;

    int32_t RemapRed;
    int32_t RemapGreen;
    int32_t RemapBlue;
    int32_t HMSHi;
    int32_t HMSMid;
    int32_t HMSShadow;
    int32_t UnsharpAmount;
    int32_t UnsharpRadius;
    int32_t UnsharpThreshold;
    int32_t GaussianBlur;
    int32_t MotionBlurVal;
    int32_t MotionBlurRadius;
    int32_t MotionBlurMode;
    int32_t RedEyeColor;
    int32_t RedEyeThreshold;
    int32_t RedEyeLightness;
    int32_t RedEyeMode;
};
