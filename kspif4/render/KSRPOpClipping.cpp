/*
 * Paints pixels that reach the highlight or shadow limit in warning colours, working directly on
 * the image's samples. Apply picks a path by bit depth, and both paths copy the samples out, run
 * PaintPixel over each pixel and load the result back. Limits and colours are kept on an 8-bit
 * scale and multiplied up for 16-bit samples. Other depths pass through unchanged and count as
 * success.
 */
#include "KSRPOpClipping.h"

#include "KSPIP.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kInfoHeaderSize = 40;

// Copies byte by byte because the header pointer need not be aligned for a 32-bit read.
int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Samples lie in blue, green, red order while a colour holds red in its lowest byte, so 0x000000FF
// sets only bgr[2]. With scale 257, 255 becomes 65535, the full 16-bit range. All three samples
// must pass a limit, and the highlight test wins if both would match.
template <class Sample>
void KSRPOpClipping::PaintPixel(Sample* bgr, int scale) const {
    auto paint = [&](uint32_t colour) {
        bgr[0] = Sample(((colour >> 16) & 0xFF) * scale);
        bgr[1] = Sample(((colour >> 8) & 0xFF) * scale);
        bgr[2] = Sample((colour & 0xFF) * scale);
    };
    const int high = m_highlightLimit * scale;
    const int low = m_shadowLimit * scale;
    if ((m_displayFlags & 1) && bgr[0] >= high && bgr[1] >= high && bgr[2] >= high)
        paint(m_colours[1]);
    else if ((m_displayFlags & 2) && bgr[0] <= low && bgr[1] <= low && bgr[2] <= low)
        paint(m_colours[3]);
}

// 24- and 32-bit images through their device-independent bitmap; the alpha byte of a
// 32-bit pixel is stepped over and kept.
bool KSRPOpClipping::Apply8(KSPIP& image) const {
    const uint8_t* info = image.GetDIBBitmapInfo();
    const uint8_t* bits = image.GetDIBBitsPtr();
    if (!info || !bits)
        return true;
    const int bytesPerPixel = image.BPP() / 8;
    const int32_t width = ReadI32(info + 4);
    // The header's height may be negative for a top-down bitmap; only the number of rows matters
    // here.
    const int32_t rows = std::abs(ReadI32(info + 8));
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
    const size_t rowLength = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    std::vector<uint8_t> buffer(bits, bits + rowLength * size_t(rows));
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* row = buffer.data() + rowLength * size_t(y);
        for (int32_t x = 0; x < width; ++x)
            PaintPixel(row + size_t(x) * bytesPerPixel, 1);
    }
    // The bitmap form carries no alpha: the mask is taken across the reload.
    KSBlob alpha;
    const bool hasAlpha = bytesPerPixel == 4 && image.GetAlphaMask(alpha);
    image.LoadDIBitmap(info, kInfoHeaderSize, buffer.data(), uint32_t(buffer.size()), false, false);
    if (hasAlpha)
        image.SetAlphaMask(alpha);
    return true;
}

// 48-bit images through their 16-bit samples, so no pixel loses its low bits.
bool KSRPOpClipping::Apply16(KSPIP& image) const {
    KSBlob samples;
    if (!image.GetImage16(samples))
        return true;
    auto* p = reinterpret_cast<uint16_t*>(samples.Buffer());
    // Three 16-bit samples make 6 bytes a pixel, with no row padding expected.
    const size_t pixels = samples.Size() / 6;
    for (size_t i = 0; i < pixels; ++i)
        PaintPixel(p + i * 3, 257);
    image.SetImage16(samples, image.Width(), image.Height(), 48);
    return true;
}

bool KSRPOpClipping::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_displayFlags == 0)
        return true;
    switch (image->BPP()) {
    case 24:
    case 32:
        return Apply8(*image);
    case 48:
        return Apply16(*image);
    default:
        return true;
    }
}

void KSRPOpClipping::StoreFields(CTQFile& file) const {
    for (uint32_t c : m_colours)
        file << c;
    file << m_highlightLimit << m_shadowLimit;
}

void KSRPOpClipping::LoadFields(KSRPReader& file) {
    for (uint32_t& c : m_colours)
        file >> c;
    file >> m_highlightLimit >> m_shadowLimit;
}
