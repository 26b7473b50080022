#pragma once

#include <QString>
#include <cstdint>

// How the image engine develops a camera raw file, as the raw options dialog edits it in
// place. The values are the list positions of the dialog's choices; the engine maps them
// onto the raw decoder and one small finishing step. Kept in the profile section
// "TqImg4\RAWParameters".
class CRAWParameters {
public:
    // The choices of contrast, saturation and sharpness: as shot, low, normal, high.
    enum ELevel : int32_t { AsShot = 0, Low = 1, Normal = 2, High = 3 };
    // White balance: the camera's, estimated from the image, or a fixed light.
    enum EWhiteBalance : int32_t {
        WhiteBalanceAsShot = 0, WhiteBalanceAutomatic = 1, WhiteBalanceDaylight = 2,
        WhiteBalanceCloudy = 3, WhiteBalanceTungsten = 4, WhiteBalanceFluorescent = 5,
        WhiteBalanceFlash = 6,
    };
    enum : int32_t { MaxNoiseRemoval = 4 };

    // The folder of the application's own data (kept for the caller; the values live in
    // the profile). The values start as the camera shot them.
    explicit CRAWParameters(const QString& appDataFolder = QString());

    // Reads every value from the profile; a value missing, not a number or out of its
    // range takes its start value.
    void LoadSettings();
    void StoreSettings() const;
    const QString& AppDataFolder() const { return m_appDataFolder; }

    // Non-zero: gamma 1.0 and no brightening; the other choices are not applied.
    int32_t Linear = 0;
    // Set to 0 by the raw options dialog; read by nothing.
    int32_t Reserved = 0;
    // Non-zero: the raw decoder's automatic brightening.
    int32_t AutoLevels = 0;
    // Non-zero: median passes against false colour at edges.
    int32_t SuppressFalseColor = 0;
    int32_t Contrast = AsShot;
    int32_t Saturation = AsShot;
    int32_t Sharpness = AsShot;
    int32_t WhiteBalance = WhiteBalanceAsShot;
    // 0 off to 4 extra high.
    int32_t NoiseRemoval = 0;
    // The document opens raw files without asking for these values.
    bool NoDialog = false;

private:
    QString m_appDataFolder;
};
