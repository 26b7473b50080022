#pragma once

#include <QString>

// The colour-management settings of the windows, read from the profile each time they
// are asked for, so a change in the settings dialog counts at once. All off by default.
class CTQICC {
public:
    // Thumbnails are shown through the display profile.
    bool UseThumbsProfile() const;
    bool UseDisplayProfile() const;
    // Loads convert the colours of a file with an embedded profile to sRGB.
    bool UseEmbeddedProfile() const;
    // The display profile's file.
    QString GetDisplayProfile() const;
    // Files are checked for the colour space their DCF 2.0 EXIF declares.
    static bool DoDCF2Check();
};
