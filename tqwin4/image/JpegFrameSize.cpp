#include "JpegFrameSize.h"

namespace {

constexpr unsigned char Marker = 0xFF;
constexpr unsigned char StartOfImage = 0xD8;
constexpr unsigned char StartOfScan = 0xDA;
constexpr unsigned char EndOfImage = 0xD9;

uint32_t Be16(const unsigned char* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

// Frame headers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning).
bool IsFrameHeader(unsigned char m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Markers that stand alone, without a length field.
bool IsStandalone(unsigned char m) {
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

// Progressive DCT frames: C2 (Huffman), CA (arithmetic), and their differential forms.
bool IsProgressive(unsigned char m) {
    return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
}

} // namespace

bool JpegFrameRead(const unsigned char* data, size_t size, SJpegFrame& frame) {
    if (!data || size < 4 || data[0] != Marker || data[1] != StartOfImage)
        return false;
    size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != Marker)
            return false;
        const unsigned char m = data[at + 1];
        if (m == Marker) { // fill bytes before a marker
            ++at;
            continue;
        }
        at += 2;
        if (IsStandalone(m))
            continue;
        if (m == StartOfScan || m == EndOfImage || at + 2 > size)
            return false;
        const uint32_t length = Be16(data + at);
        if (length < 2 || at + length > size)
            return false;
        if (IsFrameHeader(m)) {
            // Precision (1 byte), height, width, component count.
            if (length < 7)
                return false;
            frame.Height = int32_t(Be16(data + at + 3));
            frame.Width = int32_t(Be16(data + at + 5));
            frame.Components = length > 7 ? data[at + 7] : 0;
            frame.Progressive = IsProgressive(m);
            return frame.Width > 0 && frame.Height > 0;
        }
        at += length;
    }
    return false;
}

bool JpegFrameSize(const unsigned char* data, size_t size, int32_t& width, int32_t& height) {
    SJpegFrame frame;
    if (!JpegFrameRead(data, size, frame))
        return false;
    width = frame.Width;
    height = frame.Height;
    return true;
}
