#pragma once

#include <cstdint>
#include <vector>

// The two reference profiles the image object carries as resources, made with Little
// CMS as version 2.1 profiles. Little CMS stamps a profile with the time it was made;
// these carry one fixed date instead, so every build gives the same bytes.
class CIccProfiles {
public:
    // IEC 61966-2-1 sRGB.
    static std::vector<uint8_t> SRgb();
    // Adobe RGB (1998): D65, its primaries and the gamma 563/256.
    static std::vector<uint8_t> AdobeRgb();
};
