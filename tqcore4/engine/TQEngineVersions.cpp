// File versions: the chain of originals above a file, and the links and tags that make
// a file a version of another.
#include "TQEngineFrame.h"

#include <unordered_set>

// A chain that loops ends at the first file met again: the last record read answers.
uint32_t CTQEngine::VerGetTop(uint32_t oid) {
    Lock lock(m_lock);
    CTQCatFile file;
    if (GetFile(oid, file) != TQErr::Ok)
        return oid;
    std::unordered_set<uint32_t> visited{oid};
    uint32_t top = oid;
    for (uint32_t next = file.Properties().VersionOriginal; next != 0 && visited.insert(next).second;
         next = file.Properties().VersionOriginal) {
        if (GetFile(next, file) != TQErr::Ok)
            break;
        top = next;
    }
    return top;
}

namespace {
template <class Set> uint32_t SetField(CTQEngine& engine, CTQCatalog& catalog, uint32_t oid, Set set) {
    CTQCatFile file;
    engine.GetFile(oid, file);
    set(file.Properties());
    return catalog.UpdateFile(file);
}
} // namespace

uint32_t CTQEngine::VerSetOriginal(uint32_t oid, uint32_t originalOid) {
    return Write(false, true, [&] {
        return SetField(*this, m_catalog, oid, [&](CTQCatFile::SData& data) { data.VersionOriginal = originalOid; });
    });
}

uint32_t CTQEngine::VerSetTag(uint32_t oid, uint8_t tag) {
    return Write(false, true, [&] {
        return SetField(*this, m_catalog, oid, [&](CTQCatFile::SData& data) { data.VersionTag = tag; });
    });
}

namespace {
// The list forms go on after a failure and answer the code of the last file; only a
// file that was read is stored.
template <class Set>
uint32_t SetFields(CTQEngine& engine, CTQCatalog& catalog, const std::vector<uint32_t>& oids, Set set) {
    uint32_t code = TQErr::Ok;
    for (uint32_t oid : oids) {
        CTQCatFile file;
        code = engine.GetFile(oid, file);
        if (code != TQErr::Ok)
            continue;
        set(file.Properties());
        code = catalog.UpdateFile(file);
    }
    return code;
}
} // namespace

uint32_t CTQEngine::VerSetOriginal(const std::vector<uint32_t>& oids, uint32_t originalOid) {
    return Write(false, true, [&] {
        return SetFields(*this, m_catalog, oids, [&](CTQCatFile::SData& data) { data.VersionOriginal = originalOid; });
    });
}

uint32_t CTQEngine::VerSetTag(const std::vector<uint32_t>& oids, uint8_t tag) {
    return Write(false, true, [&] {
        return SetFields(*this, m_catalog, oids, [&](CTQCatFile::SData& data) { data.VersionTag = tag; });
    });
}

uint32_t CTQEngine::VerGetVersions(uint32_t oid, std::vector<uint32_t>& versions) {
    versions.clear();
    return Read([&] {
        for (auto [file, record] : m_catalog.Files())
            if (record.Properties().VersionOriginal == oid)
                versions.push_back(file);
        return uint32_t(TQErr::Ok);
    });
}
