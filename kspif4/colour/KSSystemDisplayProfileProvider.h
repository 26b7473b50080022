#pragma once

#include "KSDisplayProfileProvider.h"

// The system's answer: the X root window's profile, else the system's sRGB profile.
class KSSystemDisplayProfileProvider : public KSDisplayProfileProvider {
public:
    QString ScreenProfilePath() override;
};
