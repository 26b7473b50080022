#pragma once

#include <array>
#include <cstdint>

class CArchive;
class CTQFile;

// A format to save as the imaging kit's save dialog describes it. Both stored forms
// carry the record as its 52 bytes in memory order.
struct SVovaSaveSettings {
    static constexpr uint16_t kVersion = 1;

    // The defaults below with the fields they derive (file format, bits per pixel,
    // several-variants flag) set up from the kind and the sub-format.
    SVovaSaveSettings();

    int32_t FileFormat = -1;    // the kit's file format, -1 until set up for a kind without one
    int32_t FormatKind = 21;    // the format's entry in the dialog's list
    int32_t SubFormat = 4;      // one bit of the dialog's sub-format choice
    int32_t QualityFactor = 2;  // 0 for the lossless sub-formats
    // Kept for the image editor's save dialog, which alone gives them a meaning.
    std::array<int32_t, 3> EditorValues = {0, 1, -1};
    int32_t Progressive = 0;
    int32_t BitsPerPixel = 0;
    std::array<int32_t, 4> EditorOptions = {0, 100, 100, 8};

    bool operator==(const SVovaSaveSettings& other) const = default;
};
static_assert(sizeof(SVovaSaveSettings) == 52, "stored as its raw bytes");

// Version 1, size 52, the 52 bytes. The readers take the stored size whatever it is
// (10203 when the stream cannot hold it) and the record only from a size of at least
// 52; a shorter record leaves this one as it was.
CTQFile& operator<<(CTQFile& file, const SVovaSaveSettings& settings);
CTQFile& operator>>(CTQFile& file, SVovaSaveSettings& settings);
CArchive& operator<<(CArchive& archive, const SVovaSaveSettings& settings);
CArchive& operator>>(CArchive& archive, SVovaSaveSettings& settings);
