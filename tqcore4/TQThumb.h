#pragma once

#include "TQDBObject.h"

#include <cstdint>
#include <vector>

class CTQFile;

// A file's thumbnail as the engine stores it under the file's OID: the compressed image
// bytes exactly as the image loader made them, with their size and a format word that
// the engine keeps without reading.
class CTQThumb : public CTQDBObject {
public:
    explicit CTQThumb(uint32_t oid = 0);
    CTQThumb(const CTQThumb& other);
    CTQThumb& operator=(const CTQThumb& other);
    ~CTQThumb() override;

    // Sets the numbers and copies size bytes of data (none when data is null).
    void Create(uint32_t width, uint32_t height, uint32_t format, uint32_t size,
                const unsigned char* data);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t Format() const { return m_format; }
    uint32_t DataSize() const { return uint32_t(m_data.size()); }
    // The image bytes; null when there are none.
    const unsigned char* Data() const { return m_data.empty() ? nullptr : m_data.data(); }

    friend CTQFile& operator>>(CTQFile& file, CTQThumb& thumb);

private:
    uint32_t m_format = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<unsigned char> m_data;
};

// The stored form: version 16 (u16), OID, version 16 (u16), format, width, height, size
// (u32 each), then the size bytes of data.
CTQFile& operator<<(CTQFile& file, const CTQThumb& thumb);
// Throws 10203 when the record ends early or announces more data than the stream holds.
CTQFile& operator>>(CTQFile& file, CTQThumb& thumb);
