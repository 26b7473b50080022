// Thumbnails in store 3 and the size cache that answers GetThumbDimensions and
// GetThumbSetInfo without reading the blobs again.
#include "TQEngineFrame.h"

#include "BitVector.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQThumb.h"

#include <algorithm>
#include <optional>

namespace {
// Starting size for the stream a stored thumbnail is read into; writing sizes its stream from the
// thumbnail instead.
constexpr uint32_t ThumbStreamSize = 65536;
constexpr uint32_t StreamGrowth = 4096;
// Floor for the four values GetThumbSetInfo answers, also when no size could be found.
constexpr int32_t SmallestSetSize = 40;
} // namespace

// On a miss, width and height are left as the caller set them; GetThumbDimensions relies on this
// for its zeros.
bool CTQEngine::CachedThumbSize(uint32_t oid, uint32_t& width, uint32_t& height) const {
    std::lock_guard lock(m_thumbSizesLock);
    const auto* found = m_thumbSizes.Find(oid);
    if (!found)
        return false;
    // Copied while the lock is held, since found points into the cache and another thread may
    // change the entry once it is released.
    width = found->first;
    height = found->second;
    return true;
}

void CTQEngine::CacheThumbSize(uint32_t oid, uint32_t width, uint32_t height) {
    std::lock_guard lock(m_thumbSizesLock);
    m_thumbSizes.Set(oid, std::pair(width, height));
}

void CTQEngine::ForgetThumbSize(uint32_t oid) {
    std::lock_guard lock(m_thumbSizesLock);
    m_thumbSizes.Erase(oid);
}

void CTQEngine::ClearThumbSizes() {
    std::lock_guard lock(m_thumbSizesLock);
    m_thumbSizes.Clear();
}

// Writes the thumbnail under its own OID and leaves the size cache alone, so each caller has to
// bring the cache in line afterwards. The 64 extra bytes exceed the 24 byte header that operator<<
// puts before the data.
uint32_t CTQEngine::StoreThumb(const CTQThumb& thumb) {
    CTQMemFile mem(false, thumb.DataSize() + 64, StreamGrowth);
    mem << thumb;
    CTQCatalog::CallWriteHook();
    return CTQSQLite::MapTQERR(m_stores[StoreThumbs].Set(thumb.Oid(), mem, true));
}

// Under the engine lock: the store serves one caller at a time.
uint32_t CTQEngine::ReadThumb(uint32_t oid, CTQThumb& thumb) {
    CTQMemFile mem(false, ThumbStreamSize, StreamGrowth);
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreThumbs].Get(oid, mem));
    if (code != TQErr::Ok)
        return code;
    mem.Rewind();
    mem >> thumb;
    // The stream carries an OID too, and operator>> has just set it; the key the blob was found
    // under takes precedence.
    thumb.Oid() = oid;
    // Each successful read fills the cache, so a later size query for this OID needs no blob.
    CacheThumbSize(oid, thumb.Width(), thumb.Height());
    return TQErr::Ok;
}

// The disk check comes first, so a refusal leaves the caller's thumbnail, the store and the cache
// untouched. Afterwards the cached size is dropped whatever the store answered, and the next query
// reads it from the store again.
uint32_t CTQEngine::AddThumb(uint32_t oid, CTQThumb& thumb) {
    return FinalLog(Write(false, false, [&] {
                        if (!DiskSpaceCheck(FileSpaceNeeded))
                            return uint32_t(TQCoreErr::DiskSpace);
                        SetUpdated();
                        thumb.Oid() = oid;
                        const uint32_t code = StoreThumb(thumb);
                        ForgetThumbSize(oid);
                        return code;
                    }),
                    __LINE__);
}

// Stores under the OID the thumbnail already carries. The new size enters the cache only once the
// store has accepted the blob; after a failure code the cache keeps its former entry.
uint32_t CTQEngine::SetThumb(const CTQThumb& thumb) {
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        const uint32_t code = StoreThumb(thumb);
                        if (code == TQErr::Ok)
                            CacheThumbSize(thumb.Oid(), thumb.Width(), thumb.Height());
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RemoveThumb(uint32_t oid) {
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        CTQCatalog::CallWriteHook();
                        const uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreThumbs].Delete(oid));
                        // Dropped even when the delete fails: at worst the next size query reads
                        // the store once more.
                        ForgetThumbSize(oid);
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetThumb(uint32_t oid, CTQThumb& thumb) {
    if (oid == 0)
        return TQErr::NotFound;
    const uint32_t result = Read([&] { return const_cast<CTQEngine*>(this)->ReadThumb(oid, thumb); });
    // NotFound goes back without passing through FinalLog; success and the other codes go through
    // it.
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

// Answers from the cache without taking the engine lock, and reads the blob only on a miss. A
// thumbnail that cannot be read leaves 0 by 0 with TQErr::Ok, so callers must look at the
// dimensions and not at the code.
uint32_t CTQEngine::GetThumbDimensions(uint32_t oid, uint32_t& width, uint32_t& height) {
    width = 0;
    height = 0;
    if (CachedThumbSize(oid, width, height))
        return TQErr::Ok;
    Lock lock(m_lock);
    try {
        CTQThumb thumb;
        if (ReadThumb(oid, thumb) == TQErr::Ok) {
            width = thumb.Width();
            height = thumb.Height();
        }
    } catch (...) {
        CaughtCode(__LINE__);
    }
    return TQErr::Ok;
}

// The cached sizes are read under one lock of the cache; the OIDs the cache does not know
// are read from the store afterwards.
uint32_t CTQEngine::GetThumbSetInfo(const std::vector<uint32_t>& oids, SThumbSetInfo& info) {
    return FinalLog(Read([&] {
                        // Stays empty until a size is met, which keeps "nothing found" apart from
                        // a real size.
                        std::optional<SThumbSetInfo> seen;
                        const auto take = [&seen](uint32_t width, uint32_t height) {
                            const auto w = int32_t(width);
                            const auto h = int32_t(height);
                            // The first size sets both ends of both ranges, so no made-up starting
                            // value gets into the result. Sizes 120 by 80 and 60 by 200 give
                            // widths 60 to 120 and heights 80 to 200.
                            if (!seen)
                                seen = SThumbSetInfo{w, w, h, h};
                            seen->MinWidth = std::min(seen->MinWidth, w);
                            seen->MaxWidth = std::max(seen->MaxWidth, w);
                            seen->MinHeight = std::min(seen->MinHeight, h);
                            seen->MaxHeight = std::max(seen->MaxHeight, h);
                        };
                        std::vector<uint32_t> unknown;
                        {
                            // The block must end before the store is read: ReadThumb calls
                            // CacheThumbSize, which takes this same lock.
                            std::lock_guard lock(m_thumbSizesLock);
                            for (uint32_t oid : oids) {
                                if (const auto* found = m_thumbSizes.Find(oid))
                                    take(found->first, found->second);
                                else
                                    unknown.push_back(oid);
                            }
                        }
                        for (uint32_t oid : unknown) {
                            CTQThumb thumb;
                            // An OID without a readable thumbnail adds nothing to the ranges and
                            // does not make the call fail.
                            if (const_cast<CTQEngine*>(this)->ReadThumb(oid, thumb) == TQErr::Ok)
                                take(thumb.Width(), thumb.Height());
                        }
                        info = seen.value_or(SThumbSetInfo{0, 0, 0, 0});
                        // Raised to at least 40, the smallest never above the largest.
                        const auto fit = [](int32_t& smallest, int32_t& largest) {
                            // The largest is settled first because the smallest is then limited by
                            // it. A range of 20 to 30 becomes 40 to 40, 20 to 300 becomes 40 to
                            // 300, and the zeros of an empty result become 40 to 40.
                            largest = std::max({largest, SmallestSetSize, smallest});
                            smallest = std::min(std::max(smallest, SmallestSetSize), largest);
                        };
                        fit(info.MinWidth, info.MaxWidth);
                        fit(info.MinHeight, info.MaxHeight);
                        return uint32_t(TQErr::Ok);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetThumbSetInfo(const CBitVector& set, SThumbSetInfo& info) {
    std::vector<uint32_t> oids;
    set.Convert(oids);
    return GetThumbSetInfo(oids, info);
}
