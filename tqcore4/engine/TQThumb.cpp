/*
 * Holds one thumbnail and defines its stream form, a 24 byte header followed by the image data.
 * Both stream operators must keep the same field order, because nothing in the stream labels the
 * fields.
 */
#include "TQThumb.h"

#include "TQFile.h"

namespace {
constexpr uint16_t kVersion = 16;
// Two version words and five 32-bit fields come before the data.
constexpr uint64_t kHeaderBytes = 2 + 4 + 2 + 4 + 4 + 4 + 4;
} // namespace

CTQThumb::CTQThumb(uint32_t oid) : CTQDBObject(oid) {}

CTQThumb::CTQThumb(const CTQThumb& other) = default;

CTQThumb& CTQThumb::operator=(const CTQThumb& other) = default;

CTQThumb::~CTQThumb() = default;

// With null data the size is ignored and the buffer emptied, while the dimensions and the format
// are still taken over.
void CTQThumb::Create(uint32_t width, uint32_t height, uint32_t format, uint32_t size,
                      const unsigned char* data) {
    m_width = width;
    m_height = height;
    m_format = format;
    // assign() keeps the buffer when it is large enough.
    if (data)
        m_data.assign(data, data + size);
    else
        m_data.clear();
}

CTQFile& operator<<(CTQFile& file, const CTQThumb& thumb) {
    file << kVersion << thumb.Oid() << kVersion << thumb.Format() << thumb.Width() << thumb.Height()
         << thumb.DataSize();
    if (thumb.DataSize() != 0)
        file.Write(thumb.Data(), thumb.DataSize());
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQThumb& thumb) {
    uint16_t version = 0;
    uint32_t size = 0;
    file.CheckLength(kHeaderBytes);
    file >> version >> thumb.Oid() >> version >> thumb.m_format >> thumb.m_width >>
        thumb.m_height >> size;
    // Checked before the resize because size comes from the stream, and a damaged value could ask
    // for almost 4 GB.
    file.CheckLength(size);
    thumb.m_data.resize(size);
    if (size != 0)
        file.Read(thumb.m_data.data(), size);
    return file;
}
