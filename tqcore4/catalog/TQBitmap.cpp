/*
 * Keeps a picture as rows of 4-byte pixels in a QImage, whose buffer copies share until one of
 * them writes. Width and height are held apart from the image, so a bitmap can have a size and yet
 * no pixels; the accessors therefore test the image and answer null or 0 without one. The
 * constructors report a lack of memory by throwing, Create by its result code.
 */
#include "TQBitmap.h"

#include "TQResultCodes.h"

#include <cstring>
#include <new>

// Returns an image whose pixels are not initialised, so the caller has to fill them. A size of
// exactly MaxPixels is already refused.
QImage CTQBitmap::Allocate(uint32_t width, uint32_t height) {
    // The product in 64 bits: two 32-bit sizes must never wrap into a small buffer.
    if (uint64_t(width) * height >= MaxPixels)
        throw std::bad_alloc();
    QImage image(int(width), int(height), PixelFormat);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

CTQBitmap::CTQBitmap(uint32_t width, uint32_t height) : m_width(width), m_height(height) {
    if (uint64_t(width) * height != 0)
        m_image = Allocate(width, height);
}

// An image already in the right format is shared, any other is converted. A null result from an
// image that was not null means the conversion found no memory.
CTQBitmap::CTQBitmap(const QImage& image)
    : m_width(uint32_t(image.width())), m_height(uint32_t(image.height())),
      m_image(image.format() == PixelFormat ? image : image.convertToFormat(PixelFormat)) {
    if (uint64_t(m_width) * m_height >= MaxPixels || (!image.isNull() && m_image.isNull()))
        throw std::bad_alloc();
}

// The pixels are shared until one side writes to them; a write through GetData() gives
// that side its own copy, so each bitmap behaves as the owner of its data.
CTQBitmap::CTQBitmap(const CTQBitmap& other)
    : CTQBase(other), m_width(other.m_width), m_height(other.m_height), m_flags(other.m_flags),
      m_image(other.m_image) {}

CTQBitmap& CTQBitmap::operator=(const CTQBitmap& other) {
    m_width = other.m_width;
    m_height = other.m_height;
    m_flags = other.m_flags;
    m_image = other.m_image;
    return *this;
}

CTQBitmap::~CTQBitmap() = default;

const unsigned char* CTQBitmap::GetData() const {
    return m_image.isNull() ? nullptr : m_image.constBits();
}

unsigned char* CTQBitmap::GetData() {
    // bits() detaches a shared buffer; when memory runs out there it yields nothing.
    if (m_image.isNull())
        return nullptr;
    unsigned char* bits = m_image.bits();
    // Dropping the image makes the size and row functions answer 0, in line with the null pointer
    // returned here.
    if (!bits)
        m_image = QImage();
    return bits;
}

const STQColor* CTQBitmap::GetColorMatrix() const {
    return reinterpret_cast<const STQColor*>(GetData());
}

STQColor* CTQBitmap::GetColorMatrix() {
    return reinterpret_cast<STQColor*>(GetData());
}

// Rows of 4-byte pixels need no padding in a QImage, so the product is exact: 100 by 50 pixels
// take 20,000 bytes.
uint64_t CTQBitmap::GetDataSize() const {
    return m_image.isNull() ? 0 : uint64_t(m_width) * m_height * 4;
}

uint32_t CTQBitmap::GetBytesPerRow() const {
    return m_image.isNull() ? 0 : m_width * 4;
}

void CTQBitmap::SetGrayScale(bool gray) {
    m_flags = gray ? (m_flags | GrayScaleFlag) : (m_flags & ~GrayScaleFlag);
}

// The source must hold width * height * 4 bytes without gaps and must not lie in this bitmap's own
// buffer, which is released first. After a failure the new size stays but there are no pixels; an
// area of zero is a success without pixels.
uint32_t CTQBitmap::Create(uint32_t width, uint32_t height, bool grayScale,
                           const unsigned char* source) {
    m_image = QImage();
    m_width = width;
    m_height = height;
    SetGrayScale(grayScale);
    try {
        if (uint64_t(width) * height == 0)
            return TQErr::Ok;
        QImage image = Allocate(width, height);
        const size_t bytes = size_t(width) * height * 4;
        if (source)
            std::memcpy(image.bits(), source, bytes);
        else
            std::memset(image.bits(), 0, bytes);
        m_image = std::move(image);
        return TQErr::Ok;
    } catch (const std::bad_alloc&) {
        return TQErr::Framework;
    }
}

void CTQBitmap::Free() {
    m_image = QImage();
    m_width = 0;
    m_height = 0;
    m_flags = 0;
}
