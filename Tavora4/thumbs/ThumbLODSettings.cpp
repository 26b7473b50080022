/*
 * Reads the thumbnail display options from the profile into one structure, with a default for each
 * value and a limit on the path lines.
 */
#include "thumbs/ThumbLODSettings.h"

#include "TQProfile.h"

#include <QString>
#include <algorithm>

SThumbLODSettings LoadThumbLODSettings() {
    const QString section = u"Settings"_qs;
    const auto word = [&section](const QString& key, uint32_t fallback) {
        // The profile call works with int, so the unsigned option word is cast on the way in and
        // back.
        return uint32_t(CTQProfile::GetInt(section, key, int(fallback)));
    };
    SThumbLODSettings settings;
    settings.LOD1 = word(u"TVLOD1"_qs, SThumbLODSettings::DefaultLOD1);
    settings.LOD2 = word(u"TVLOD2"_qs, SThumbLODSettings::DefaultLOD2);
    settings.LOD3 = word(u"TVLOD3"_qs, SThumbLODSettings::DefaultLOD3);
    // 0, and anything below that no dialog writes, shows one line.
    settings.PathLines = std::clamp(
        CTQProfile::GetInt(section, u"TVLODPATHLINES"_qs, SThumbLODSettings::DefaultPathLines), 1,
        SThumbLODSettings::MaxPathLines);
    return settings;
}
