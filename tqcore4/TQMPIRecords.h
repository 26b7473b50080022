#pragma once

#include "TQMPISettings.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The records that cross the boundary to a match plug-in module, in their 64-bit form:
// the field order of the 32-bit interface, pointers widened to 8 bytes at aligned
// offsets. A plug-in built against these layouts exchanges them byte for byte.

// Built by the host and passed first to every entry. The callbacks receive the address
// of Host and find the host object there.
struct tagTQMPIInit {
    using GetBlobSizeProc = int32_t (*)(void** host, uint32_t oid, uint32_t* size);
    using SetBlobProc = int32_t (*)(void** host, uint32_t oid, const void* bytes, uint32_t count);
    using GetBlobProc = int32_t (*)(void** host, uint32_t oid, void* buffer, uint32_t size);
    using AllocProc = void* (*)(uint32_t count);
    using FreeProc = void (*)(void* block);

    uint32_t Size;      // 120
    uint16_t Version;   // 16
    uint16_t Reserved0; // not set by the host
    void* Host;
    unsigned char Reserved[64];
    GetBlobSizeProc GetBlobSize;
    SetBlobProc SetBlob;
    GetBlobProc GetBlob;
    AllocProc Alloc; // the host's C heap; null when allocation fails
    FreeProc Free;   // null is ignored
};
static_assert(std::is_standard_layout_v<tagTQMPIInit>);
static_assert(offsetof(tagTQMPIInit, Version) == 4);
static_assert(offsetof(tagTQMPIInit, Host) == 8);
static_assert(offsetof(tagTQMPIInit, Reserved) == 16);
static_assert(offsetof(tagTQMPIInit, GetBlobSize) == 80);
static_assert(offsetof(tagTQMPIInit, SetBlob) == 88);
static_assert(offsetof(tagTQMPIInit, GetBlob) == 96);
static_assert(offsetof(tagTQMPIInit, Alloc) == 104);
static_assert(offsetof(tagTQMPIInit, Free) == 112);
static_assert(sizeof(tagTQMPIInit) == 120);

// Filled by the plug-in when asked for its information. Its texts are UTF-16 and may
// arrive without a terminating zero: each is read no further than its field.
struct tagTQMPIInfoHeader {
    enum EFlags : uint32_t {
        FlagOwnBitmapSize = 1, // wants BitmapWidth x BitmapHeight; matches without a reference
        FlagBitmapOption = 2,
        FlagNoConfigure = 4,
        FlagNoBitmap = 8,
    };

    unsigned char Reserved0[4];
    uint8_t MinorVersion;
    uint8_t MajorVersion;
    unsigned char Reserved1[2];
    uint32_t Type; // 1 or 2
    uint32_t Flags;
    uint32_t BitmapWidth;
    uint32_t BitmapHeight;
    char16_t UniqueID[101];
    char16_t DisplayName[33];
    char16_t CompanyInfo[257];
    char16_t InfoText1[257];
    char16_t InfoText2[1410];
};
static_assert(std::is_standard_layout_v<tagTQMPIInfoHeader>);
static_assert(offsetof(tagTQMPIInfoHeader, MinorVersion) == 4);
static_assert(offsetof(tagTQMPIInfoHeader, MajorVersion) == 5);
static_assert(offsetof(tagTQMPIInfoHeader, Type) == 8);
static_assert(offsetof(tagTQMPIInfoHeader, Flags) == 12);
static_assert(offsetof(tagTQMPIInfoHeader, BitmapWidth) == 16);
static_assert(offsetof(tagTQMPIInfoHeader, BitmapHeight) == 20);
static_assert(offsetof(tagTQMPIInfoHeader, UniqueID) == 24);
static_assert(offsetof(tagTQMPIInfoHeader, DisplayName) == 226);
static_assert(offsetof(tagTQMPIInfoHeader, CompanyInfo) == 292);
static_assert(offsetof(tagTQMPIInfoHeader, InfoText1) == 806);
static_assert(offsetof(tagTQMPIInfoHeader, InfoText2) == 1320);
static_assert(sizeof(tagTQMPIInfoHeader) == 4140);

// A file handed to the plug-in when it is added or refreshed.
struct tagTQMPIBitmap {
    uint32_t Size;   // 1112
    uint32_t Option; // 1 when the plug-in's FlagBitmapOption is set
    uint32_t Width;  // of the converted bitmap, 0 when none
    uint32_t Height;
    uint32_t ImageWidth;
    uint32_t ImageHeight;
    uint32_t BytesPerRow;
    uint32_t FileSize;
    uint32_t CRC;
    uint32_t Modified;
    uint32_t BitsPerPixel;
    char16_t Path[514]; // zero-terminated
    const unsigned char* Bits; // pixel rows of the converted bitmap, null when none
    unsigned char Reserved1[12]; // zero
    unsigned char Reserved2[20];
};
static_assert(std::is_standard_layout_v<tagTQMPIBitmap>);
static_assert(offsetof(tagTQMPIBitmap, BitsPerPixel) == 40);
static_assert(offsetof(tagTQMPIBitmap, Path) == 44);
static_assert(offsetof(tagTQMPIBitmap, Bits) == 1072);
static_assert(offsetof(tagTQMPIBitmap, Reserved1) == 1080);
static_assert(offsetof(tagTQMPIBitmap, Reserved2) == 1092);
static_assert(sizeof(tagTQMPIBitmap) == 1112);

// The entries a plug-in module exports, looked up by their "TQMPI_" names.
extern "C" {
using TQMPI_GetInfoProc = int32_t (*)(tagTQMPIInit*, tagTQMPIInfoHeader*);
using TQMPI_InitProc = int32_t (*)(tagTQMPIInit*); // Initialize, Shutdown, MatchFinish
using TQMPI_ConfigureProc = int32_t (*)(tagTQMPIInit*, void* parent, tagTQMPISettings*);
using TQMPI_ImageProc = int32_t (*)(tagTQMPIInit*, uint32_t oid, tagTQMPIBitmap*); // Add, Update
using TQMPI_RemoveImageProc = int32_t (*)(tagTQMPIInit*, uint32_t oid);
using TQMPI_MatchPrepareProc = int32_t (*)(tagTQMPIInit*, tagTQMPISettings*, const uint32_t* oids, uint32_t count);
using TQMPI_MatchProc = int32_t (*)(tagTQMPIInit*, uint32_t reference, uint32_t candidate, float* score);
}
