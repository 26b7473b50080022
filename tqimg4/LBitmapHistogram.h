#pragma once

#include "LBitmap.h"

#include <QRect>
#include <array>
#include <cstdint>

// Level counts of a kit bitmap, the remapping of its levels through a table and the copy of
// a rectangle of it, over the bitmap's own pixels and region. Every function returns
// Success or a negative kit code and leaves its output as it was when it fails.
class LBitmapHistogram {
public:
    // Every colour sample together, then red, green, blue.
    enum EChannel : int { ChannelMaster = 0, ChannelRed = 1, ChannelGreen = 2, ChannelBlue = 3 };
    using Histogram = std::array<uint32_t, 256>;
    using Histograms = std::array<Histogram, 4>;
    using Table = std::array<int, 256>;

    // The counts of every level of one channel over the whole bitmap (a region does not
    // limit them). The master channel counts the red, green and blue samples together; a
    // grey bitmap gives its grey to each colour channel and counts each pixel once in the
    // master channel.
    static int GetHistogram(const LBitmap& bitmap, Histogram& counts, int channel);
    // The four channels' counts in one pass, in channel order.
    static int GetHistograms(const LBitmap& bitmap, Histograms& counts);
    // Maps every colour sample v within the bitmap's region (all of it without one) to
    // table[v], held to 0..255.
    static int RemapIntensity(LBitmap& bitmap, const Table& table);
    // The pixels of source within rect (cut to the bitmap) in the source's layout, without
    // region or EXIF block. InvalidParameter when rect holds no pixel of the bitmap.
    static int CopyRect(const LBitmapBase& source, LBitmap& target, const QRect& rect);
};
