#pragma once

#include "TQProfile.h"
#include "thumbs/ThumbLODSettings.h"

// Stores the thumbnail view's option words and folder lines where the view reads them.
inline void WriteThumbLODSettings(const SThumbLODSettings& settings) {
    const QString section = u"Settings"_qs;
    CTQProfile::WriteInt(section, u"TVLOD1"_qs, int(settings.LOD1));
    CTQProfile::WriteInt(section, u"TVLOD2"_qs, int(settings.LOD2));
    CTQProfile::WriteInt(section, u"TVLOD3"_qs, int(settings.LOD3));
    CTQProfile::WriteInt(section, u"TVLODPATHLINES"_qs, settings.PathLines);
}
