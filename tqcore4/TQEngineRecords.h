#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

#pragma pack(push, 1)
// The thumbnail settings of the first database generation, kept inside the engine header.
struct STQThumbInfo {
    uint32_t Kind = 0;
    uint32_t MaxWidth = 0;
    uint32_t MaxHeight = 0;
    uint32_t BitsPerPixel = 24;
    uint8_t Quality = 85;
};

// Key 1 of "b4ttqd1".
struct STQEngineHeader {
    char Magic[4] = {};
    uint16_t Version = 0;
    uint32_t Reserved1 = 0;
    int32_t LastUpdate = 0; // seconds since 1970 (UTC)
    STQThumbInfo ThumbInfo = Zeroed();
    unsigned char Reserved2[3] = {};
    unsigned char Reserved3[1024] = {};
    unsigned char AppData[4096] = {}; // the caller's

    static STQThumbInfo Zeroed() { return {0, 0, 0, 0, 0}; }
};
#pragma pack(pop)

// Key 1 of "b4ttqd5": how the document engine makes thumbnails.
struct STQThumbInfoNew {
    enum : uint32_t { FlagUseEmbeddedPreview = 0x1 };
    uint32_t Kind = 0;
    uint32_t MaxWidth = 0;
    uint32_t MaxHeight = 0;
    uint32_t BitsPerPixel = 24;
    uint32_t Quality = 85; // 25 to 100
    uint32_t Flags = 0;
    unsigned char Reserved[256] = {};
};

static_assert(sizeof(STQThumbInfo) == 17);
static_assert(sizeof(STQEngineHeader) == 5154);
static_assert(offsetof(STQEngineHeader, AppData) == 1058);
static_assert(sizeof(STQThumbInfoNew) == 280);
