/*
 * Owns a block of plug-in settings, which is a malloc'd byte array with its size and a fixed Extra
 * area, and copies it deeply. Constructors, assignments, CopyTo and SetData all go through
 * CopyBytes, which expects a target without bytes of its own, so old bytes are freed separately.
 * Size and Data change together: after a failed copy or load the object is empty. Store and Load
 * handle only the size and the bytes; Extra is not part of the stored form.
 */
#include "TQMPISettings.h"

#include "TQFile.h"
#include "TQStoredCount.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint16_t StoredVersion = 16;

struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using CBytes = std::unique_ptr<unsigned char, FreeDeleter>;

// Uses malloc because the bytes are later released with free, both in Free and in CopyTo. The
// result is null if the memory can't be had.
CBytes Allocate(uint32_t n) {
    return CBytes(static_cast<unsigned char*>(std::malloc(n)));
}

} // namespace

CTQMPISettings::CTQMPISettings() : m_settings{0, nullptr, {}} {}

CTQMPISettings::CTQMPISettings(const tagTQMPISettings* settings) : CTQMPISettings() {
    if (settings)
        CopyBytes(m_settings, *settings);
}

// Starts from the empty state, since CopyBytes sets Data and Size only when it succeeds.
CTQMPISettings::CTQMPISettings(const CTQMPISettings& other) : CTQMPISettings() {
    CopyBytes(m_settings, other.m_settings);
}

CTQMPISettings::~CTQMPISettings() {
    Free();
}

CTQMPISettings& CTQMPISettings::operator=(const tagTQMPISettings& settings) {
    if (&settings == &m_settings)
        return *this;
    // The copy is made first: the source may be a view that shares our bytes.
    tagTQMPISettings fresh{0, nullptr, {}};
    CopyBytes(fresh, settings);
    Free();
    m_settings = fresh;
    return *this;
}

CTQMPISettings& CTQMPISettings::operator=(const CTQMPISettings& other) {
    return *this = other.m_settings;
}

// The target must hold either null or a malloc'd block, because its old bytes are freed here.
// Afterwards it owns its own copy.
void CTQMPISettings::CopyTo(tagTQMPISettings& target) const {
    if (&target == &m_settings)
        return;
    tagTQMPISettings fresh{0, nullptr, {}};
    CopyBytes(fresh, m_settings);
    // A target that is a view of this object shares our bytes, which are not its to free.
    if (target.Data != m_settings.Data)
        std::free(target.Data);
    target = fresh;
}

std::array<unsigned char, 32> CTQMPISettings::Extra() const {
    std::array<unsigned char, 32> extra;
    std::memcpy(extra.data(), m_settings.Extra, extra.size());
    return extra;
}

void CTQMPISettings::SetExtra(const std::array<unsigned char, 32>& extra) {
    std::memcpy(m_settings.Extra, extra.data(), extra.size());
}

bool CTQMPISettings::SetData(const void* bytes, uint32_t n) {
    const tagTQMPISettings source{n, static_cast<unsigned char*>(const_cast<void*>(bytes)), {}};
    Free();
    // The source above has a zeroed Extra, which CopyBytes would copy over ours, so the present
    // one is saved and put back.
    const auto extra = Extra();
    const bool copied = CopyBytes(m_settings, source);
    SetExtra(extra);
    return copied;
}

bool CTQMPISettings::Store(CTQFile& stream) const {
    try {
        stream << StoredVersion << m_settings.Size;
        if (m_settings.Size > 0)
            stream.Write(m_settings.Data, m_settings.Size);
        return true;
    } catch (...) {
        return false;
    }
}

// Drops the old bytes first, so a failed load leaves no data behind.
bool CTQMPISettings::Load(CTQFile& stream) {
    Free();
    try {
        uint16_t version = 0;
        stream >> version;
        const uint32_t size = ReadStoredCount(stream, 1);
        if (size == 0)
            return true;
        // The smart pointer keeps the block until the read is complete, so a short read or an
        // exception frees it.
        CBytes bytes = Allocate(size);
        if (!bytes || stream.Read(bytes.get(), size) != size)
            return false;
        m_settings.Data = bytes.release();
        m_settings.Size = size;
        return true;
    } catch (...) {
        return false;
    }
}

void CTQMPISettings::Free() {
    std::free(m_settings.Data);
    m_settings.Data = nullptr;
    m_settings.Size = 0;
}

// Copies Extra and the bytes into a target that holds none. A failed allocation, or a
// source announcing bytes it does not hold, leaves the target empty.
bool CTQMPISettings::CopyBytes(tagTQMPISettings& target, const tagTQMPISettings& source) {
    std::memcpy(target.Extra, source.Extra, sizeof target.Extra);
    // Size 0 succeeds with no bytes, while size 5 with a null pointer fails. Extra has been copied
    // in both cases.
    if (source.Size == 0 || !source.Data)
        return source.Size == 0;
    CBytes bytes = Allocate(source.Size);
    if (!bytes)
        return false;
    std::memcpy(bytes.get(), source.Data, source.Size);
    target.Data = bytes.release();
    target.Size = source.Size;
    return true;
}
