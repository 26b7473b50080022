/*
 * Moves the RAW development settings between the object and one section of the stored profile.
 * Loading checks each number against its range, while storing writes the members as they are. The
 * two methods must agree on the key names, or a stored setting comes back as its start value.
 */
#include "RAWParameters.h"

#include "TQProfile.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("TqImg4\\RAWParameters");

// A stored value inside [low, high]; the start value otherwise.
int32_t Read(const char* key, int32_t start, int32_t low, int32_t high) {
    const int value = CTQProfile::GetInt(kSection, QString::fromLatin1(key), start);
    // A number out of range is replaced, not clamped: a stored -1 for NoiseRemoval gives the start
    // value, not 0.
    return value < low || value > high ? start : value;
}

} // namespace

CRAWParameters::CRAWParameters(const QString& appDataFolder) : m_appDataFolder(appDataFolder) {}

void CRAWParameters::LoadSettings() {
    // A fresh object supplies the start values, so what the members held before has no influence
    // on the result.
    const CRAWParameters start;
    Linear = Read("Linear", start.Linear, 0, 1);
    Reserved = Read("Reserved", start.Reserved, 0, 1);
    AutoLevels = Read("AutoLevels", start.AutoLevels, 0, 1);
    SuppressFalseColor = Read("SuppressFalseColor", start.SuppressFalseColor, 0, 1);
    Contrast = Read("Contrast", start.Contrast, AsShot, High);
    Saturation = Read("Saturation", start.Saturation, AsShot, High);
    Sharpness = Read("Sharpness", start.Sharpness, AsShot, High);
    WhiteBalance = Read("WhiteBalance", start.WhiteBalance, WhiteBalanceAsShot, WhiteBalanceFlash);
    NoiseRemoval = Read("NoiseRemoval", start.NoiseRemoval, 0, MaxNoiseRemoval);
    NoDialog = Read("NoDialog", 0, 0, 1) != 0;
}

void CRAWParameters::StoreSettings() const {
    CTQProfile::WriteInt(kSection, QStringLiteral("Linear"), Linear);
    CTQProfile::WriteInt(kSection, QStringLiteral("Reserved"), Reserved);
    CTQProfile::WriteInt(kSection, QStringLiteral("AutoLevels"), AutoLevels);
    CTQProfile::WriteInt(kSection, QStringLiteral("SuppressFalseColor"), SuppressFalseColor);
    CTQProfile::WriteInt(kSection, QStringLiteral("Contrast"), Contrast);
    CTQProfile::WriteInt(kSection, QStringLiteral("Saturation"), Saturation);
    CTQProfile::WriteInt(kSection, QStringLiteral("Sharpness"), Sharpness);
    CTQProfile::WriteInt(kSection, QStringLiteral("WhiteBalance"), WhiteBalance);
    CTQProfile::WriteInt(kSection, QStringLiteral("NoiseRemoval"), NoiseRemoval);
    // Written as 1 or 0 to stay inside the range that LoadSettings accepts.
    CTQProfile::WriteInt(kSection, QStringLiteral("NoDialog"), NoDialog ? 1 : 0);
}
