#pragma once

#include <cstdint>

// The option words of the thumbnail view's three display modes (the display flags a cell
// shows) and the number of folder lines a cell gives its path, as the profile holds them.
struct SThumbLODSettings {
    static constexpr uint32_t DefaultLOD1 = 4099;
    static constexpr uint32_t DefaultLOD2 = 4107;
    static constexpr uint32_t DefaultLOD3 = 4123;
    static constexpr int32_t DefaultPathLines = 2;
    static constexpr int32_t MaxPathLines = 5;

    uint32_t LOD1 = DefaultLOD1;
    uint32_t LOD2 = DefaultLOD2;
    uint32_t LOD3 = DefaultLOD3;
    int32_t PathLines = DefaultPathLines;
};

// Reads "TVLOD1", "TVLOD2", "TVLOD3" and "TVLODPATHLINES" of section "Settings"; a
// missing or unreadable value gives its default, the folder lines are kept to 1..5.
SThumbLODSettings LoadThumbLODSettings();
