#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class CTQFile;

// The settings of one match plug-in criterion as they cross the plug-in boundary. The
// plug-in may replace Data through the host's allocation callbacks, so Data always comes
// from the C heap (malloc/free). The 64-bit layout keeps the field order: Size, padding,
// Data, Extra.
struct tagTQMPISettings {
    uint32_t Size;        // number of setting bytes
    unsigned char* Data;  // the setting bytes; null when Size is 0
    unsigned char Extra[32]; // further fixed settings, copied with the record
};
static_assert(std::is_standard_layout_v<tagTQMPISettings>);
static_assert(offsetof(tagTQMPISettings, Size) == 0);
static_assert(offsetof(tagTQMPISettings, Data) == 8);
static_assert(offsetof(tagTQMPISettings, Extra) == 16);
static_assert(sizeof(tagTQMPISettings) == 48);

// Owns the setting bytes of a tagTQMPISettings. Whatever fails (a read, an allocation),
// the record is left with Size 0 and Data null, never with a size whose bytes are missing.
class CTQMPISettings {
public:
    CTQMPISettings();
    // A null record gives empty settings.
    explicit CTQMPISettings(const tagTQMPISettings* settings);
    CTQMPISettings(const CTQMPISettings& other);
    ~CTQMPISettings();

    // Frees the held bytes, copies Size and Extra and copies the bytes into a new block.
    // A record announcing bytes it does not hold copies as empty.
    CTQMPISettings& operator=(const tagTQMPISettings& settings);
    CTQMPISettings& operator=(const CTQMPISettings& other);
    // Frees the target's Data, then copies into it as assignment does.
    void CopyTo(tagTQMPISettings& target) const;

    // A shallow view: the value shares Data with this object, which still owns it.
    operator tagTQMPISettings() const { return m_settings; }
    // The record itself, for the plug-in to read and change.
    operator tagTQMPISettings*() { return &m_settings; }

    uint32_t Size() const { return m_settings.Size; }
    const unsigned char* Data() const { return m_settings.Data; }
    std::array<unsigned char, 32> Extra() const;
    void SetExtra(const std::array<unsigned char, 32>& extra);
    // Replaces the bytes by a copy of n bytes; false (and empty settings) when memory
    // runs out.
    bool SetData(const void* bytes, uint32_t n);

    // Version 16, Size, the bytes. False when the stream throws.
    bool Store(CTQFile& stream) const;
    // Frees the held bytes and reads Size and the bytes; Extra stays. False, with empty
    // settings, when the stream fails or announces more bytes than it holds.
    bool Load(CTQFile& stream);

private:
    void Free();
    static bool CopyBytes(tagTQMPISettings& target, const tagTQMPISettings& source);

    tagTQMPISettings m_settings;
};
static_assert(std::is_standard_layout_v<CTQMPISettings>);
static_assert(sizeof(CTQMPISettings) == sizeof(tagTQMPISettings));
