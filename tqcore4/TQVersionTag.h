#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>

class CTQFile;

// What kind of version a file is (a working copy, the print version...): a file record
// whose version tag number equals a tag's Id carries that tag.
class CTQVersionTag : public CTQBase {
public:
    struct SData {
        uint8_t Id = 0;
        uint32_t Reserved1 = 0;
        QString Name;
        QString Description;
        uint32_t Color = 0xFFFFFF; // red in the low byte, then green, then blue
        uint32_t Reserved2 = 0;
    };

    // Bytes of the stream form of a tag with two empty texts in their 4-byte narrow form.
    static constexpr uint64_t SmallestStreamSize = 2 + 1 + 4 + 4 + 4 + 4 + 4;

    CTQVersionTag() = default;
    explicit CTQVersionTag(SData data) : m_data(std::move(data)) {}
    CTQVersionTag(const CTQVersionTag& other) = default;
    CTQVersionTag& operator=(const CTQVersionTag& other) = default;
    ~CTQVersionTag() override = default;

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

    // Tags are the same tag when their Ids are, whatever else they hold.
    bool operator==(const CTQVersionTag& other) const { return m_data.Id == other.m_data.Id; }
    // Orders by name, comparing code units exactly.
    bool operator<(const CTQVersionTag& other) const { return m_data.Name < other.m_data.Name; }

private:
    SData m_data;
};

// The stream form: version 16 (u16), Id (u8), Reserved1 (u32), Name, Description (texts),
// Color, Reserved2 (u32).
CTQFile& operator<<(CTQFile& file, const CTQVersionTag& tag);
// Throws 10203 when the tag ends before its last field.
CTQFile& operator>>(CTQFile& file, CTQVersionTag& tag);
