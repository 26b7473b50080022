/*
 * Owns a run of bytes and fills it from memory, a one-dimensional array, a file, a stream or a
 * process-wide resource table. Filling goes through Create, which sets size and buffer together so
 * that the two stay in step. Failures come back as false, except in copying, which throws. A
 * resource must be registered before it can be loaded; a mutex guards that table, while the blobs
 * themselves take no lock.
 */
#include "KSBlob.h"

#include "TQFile.h"
#include "TQVariant.h"
#include "TQWinDefs.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

namespace {

struct Resource {
    const unsigned char* data;
    uint32_t size;
};

using ResourceKey = std::tuple<QString, QString, uint32_t>;
// Type and upper-cased name first, so that a search over every module is one range.
using NamedResourceKey = std::tuple<QString, QString, QString>;

struct ResourceRegistry {
    std::mutex lock;
    std::map<ResourceKey, Resource> resources;
    std::map<NamedResourceKey, Resource> named;
};

ResourceRegistry& resources() {
    static ResourceRegistry r;
    return r;
}

} // namespace

KSBlob::KSBlob(const KSBlob& other) : CTQBase(other) {
    *this = other;
}

// The result of Assign is dropped here, so an array that it rejects gives an empty blob.
KSBlob::KSBlob(const TQSafeArray* array) {
    Assign(array);
}

KSBlob::KSBlob(KSBlob&& other) noexcept
    : m_size(std::exchange(other.m_size, 0)), m_buffer(std::move(other.m_buffer)) {}

KSBlob::~KSBlob() {
    Clear();
}

KSBlob& KSBlob::operator=(const KSBlob& other) {
    if (this == &other)
        return *this;
    // The old bytes go before the new buffer is allocated, so after a bad_alloc the target is
    // empty rather than unchanged.
    Clear();
    if (!Create(other.m_size, other.m_buffer.get()))
        throw std::bad_alloc();
    return *this;
}

KSBlob& KSBlob::operator=(KSBlob&& other) noexcept {
    // Moving a blob onto itself keeps its contents: exchange hands back the old size after zeroing
    // it, and unique_ptr tolerates a self-move.
    m_size = std::exchange(other.m_size, 0);
    m_buffer = std::move(other.m_buffer);
    return *this;
}

KSBlob& KSBlob::operator=(const TQSafeArray* array) {
    Assign(array);
    return *this;
}

bool KSBlob::Assign(const TQSafeArray* array) {
    Clear();
    if (!array || array->Dimensions() != 1)
        return false;
    // Multiplied in 64 bits so that 65536 elements of 65536 bytes give 4294967296 and fail the
    // range test, where 32 bits would wrap to 0.
    const uint64_t bytes = uint64_t(array->ElementCount()) * array->elementSize;
    if (bytes == 0 || bytes > UINT32_MAX || bytes > uint64_t(array->data.size()))
        return false;
    return Create(static_cast<uint32_t>(bytes),
                  reinterpret_cast<const unsigned char*>(array->data.constData()));
}

// Keeps the present buffer when the size is unchanged and allocates a new one otherwise. With null
// data the bytes are not set, which lets Load read straight into them. If the allocation fails the
// blob is left empty.
bool KSBlob::Create(uint32_t n, const unsigned char* data) {
    if (m_buffer && n != m_size)
        Clear();
    m_size = n;
    if (!m_buffer) {
        try {
            m_buffer = std::make_unique_for_overwrite<unsigned char[]>(n);
        } catch (const std::bad_alloc&) {
            m_size = 0;
            return false;
        }
    }
    // memmove, because data may overlap the buffer that was kept for an equal size.
    if (n > 0 && data)
        std::memmove(m_buffer.get(), data, n);
    return true;
}

void KSBlob::Clear() {
    m_buffer.reset();
    m_size = 0;
}

void KSBlob::Fill(unsigned char value) {
    if (m_buffer)
        std::memset(m_buffer.get(), value, m_size);
}

// If the file cannot be opened or is too large for a 32-bit size, the old contents stay. After a
// short read the blob has the new size but only part of its bytes come from the file.
bool KSBlob::Load(const QString& path) {
    try {
        CTQFile file;
        file.Open(path, true, false);
        const int64_t size = file.GetFileSize();
        if (size < 0 || size > int64_t(UINT32_MAX) || !Create(static_cast<uint32_t>(size), nullptr))
            return false;
        const uint32_t read = file.Read(m_buffer.get(), m_size);
        file.Close();
        return read == m_size;
    } catch (...) {
        return false;
    }
}

bool KSBlob::Store(const QString& path) {
    try {
        CTQFile file;
        file.Create(path, false, FILE_SHARE_READ);
        const uint32_t written = file.Write(m_buffer.get(), m_size);
        file.Close();
        return written == m_size;
    } catch (...) {
        return false;
    }
}

bool KSBlob::Load(CTQFile* stream) {
    if (!stream)
        return false;
    try {
        if (!Create(static_cast<uint32_t>(stream->GetFileSize()), nullptr))
            return false;
        return stream->Read(m_buffer.get(), m_size) == m_size;
    } catch (...) {
        return false;
    }
}

bool KSBlob::Store(CTQFile* stream) {
    if (!stream)
        return false;
    try {
        return stream->Write(m_buffer.get(), m_size) == m_size;
    } catch (...) {
        return false;
    }
}

// Stores the pointer, not the bytes, so data must stay valid as long as it can be loaded.
// Registering the same key again replaces the entry.
void KSBlob::RegisterResource(const QString& module, const QString& type, uint32_t id,
                              const unsigned char* data, uint32_t size) {
    auto& r = resources();
    std::lock_guard guard(r.lock);
    r.resources[{module, type, id}] = Resource{data, size};
}

bool KSBlob::LoadFromResource(const QString& module, uint32_t id, const QString& type) {
    Clear();
    Resource found{};
    {
        auto& r = resources();
        std::lock_guard guard(r.lock);
        const auto it = r.resources.find({module, type, id});
        if (it == r.resources.end())
            return false;
        found = it->second;
    }
    return Create(found.size, found.data);
}

void KSBlob::RegisterResource(const QString& module, const QString& type, const QString& name,
                              const unsigned char* data, uint32_t size) {
    auto& r = resources();
    std::lock_guard guard(r.lock);
    r.named[{type, name.toUpper(), module}] = Resource{data, size};
}

bool KSBlob::LoadFromResource(const QString& module, const QString& name, const QString& type) {
    Clear();
    Resource found{};
    {
        auto& r = resources();
        std::lock_guard guard(r.lock);
        const QString upper = name.toUpper();
        // An empty module sorts before the others, so lower_bound lands on the first module that
        // has this type and name. If none has, it lands on a later key or the end, hence the test
        // below.
        const auto it = module.isEmpty() ? r.named.lower_bound({type, upper, QString()})
                                         : r.named.find({type, upper, module});
        if (it == r.named.end() || std::get<0>(it->first) != type ||
            std::get<1>(it->first) != upper)
            return false;
        // Only pointer and size are taken under the lock; the bytes are copied after its release.
        found = it->second;
    }
    return Create(found.size, found.data);
}
