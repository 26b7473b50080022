#pragma once

#include "TQBase.h"

#include <QImage>
#include <cstdint>

// One pixel of a signature bitmap as it lies in memory: red, green, blue and a fourth
// byte that the signature never reads.
struct STQColor {
    unsigned char Red;
    unsigned char Green;
    unsigned char Blue;
    unsigned char Unused;
};
static_assert(sizeof(STQColor) == 4);

// The plain RGB pixel buffer a file's similarity signature is computed from: 4 bytes per
// pixel (red, green, blue, unused), rows without padding. The pixels live in a QImage of
// that exact layout, so a loaded image converted to it is handed over without a copy.
// A bitmap may keep a size without pixel data (after running out of memory).
class CTQBitmap : public CTQBase {
public:
    static constexpr uint32_t GrayScaleFlag = 0x1;
    // Counts of pixels from this on are refused like a failed allocation.
    static constexpr uint64_t MaxPixels = uint64_t(1) << 30;
    // The in-memory layout of the pixels.
    static constexpr QImage::Format PixelFormat = QImage::Format_RGBX8888;

    // Allocates width x height pixels of undefined content (none for an empty size);
    // throws std::bad_alloc when that fails or the count reaches MaxPixels.
    CTQBitmap(uint32_t width = 0, uint32_t height = 0);
    // Takes the pixels of an image, converted to PixelFormat when needed; not grey-scale.
    explicit CTQBitmap(const QImage& image);
    CTQBitmap(const CTQBitmap& other);
    CTQBitmap& operator=(const CTQBitmap& other);
    ~CTQBitmap() override;

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    const unsigned char* GetData() const;
    unsigned char* GetData();
    const STQColor* GetColorMatrix() const;
    STQColor* GetColorMatrix();
    // Width x height x 4, or 0 without pixel data.
    uint64_t GetDataSize() const;
    // Width x 4, or 0 without pixel data.
    uint32_t GetBytesPerRow() const;
    // The pixels as an image (null without pixel data); it shares them until written to.
    const QImage& Image() const { return m_image; }

    bool IsGrayScale() const { return (m_flags & GrayScaleFlag) != 0; }
    void SetGrayScale(bool gray);

    // Replaces the pixels by width x height pixels copied from source, or zeros without
    // one. 10001; 10003 when memory ran out (the size is kept, without pixel data).
    uint32_t Create(uint32_t width, uint32_t height, bool grayScale = false,
                    const unsigned char* source = nullptr);
    // Releases the pixels; size and flags become 0.
    void Free();

private:
    // A fresh buffer of the size; throws std::bad_alloc when it cannot be had.
    static QImage Allocate(uint32_t width, uint32_t height);

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_flags = 0;
    QImage m_image;
};
