// Looking files up and building file sets. Name and CRC lookups answer from the indexes
// what the walks over a folder's list or the whole file map would answer.
#include "TQCatalog.h"

#include "BitVector.h"
#include "TQCatFileTransform.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQXMPDB.h"
#include "TQEngine.h"
#include "XString.h"

#include <algorithm>

namespace {
constexpr uint32_t ParseFailed = 15013;

bool NameMatches(bool posix, const QString& stored, const QString& name) {
    if (posix)
        return stored == name;
    return xstring_comparenocase(stored, name) == 0;
}

// Empties the set, sized once for the largest OID that may go into it.
void Prepare(CBitVector& files, uint32_t lastOid) {
    if (lastOid != 0)
        files.Set(lastOid, 0);
    files.Clear();
}

// A turn by this many degrees swaps width and height; angles count modulo 360.
bool SwapsSides(int32_t angle) {
    const int32_t degrees = ((angle % 360) + 360) % 360;
    return (degrees >= 90 && degrees < 180) || degrees >= 270;
}
} // namespace

uint32_t CTQCatalog::LookupFile(uint32_t oid, CTQCatFile& file) const {
    const CTQCatFile* found = m_files.Find(oid);
    if (!found)
        return TQErr::NotFound;
    file = *found;
    return TQErr::Ok;
}

uint32_t CTQCatalog::LookupFile(const QString& name, uint32_t folderOid) const {
    const CTQFolder* folder = m_folders.Find(folderOid);
    return folder ? FolderLookupFile(*folder, name) : 0;
}

uint32_t CTQCatalog::WalkFolderLookup(const CTQFolder& folder, const QString& name) const {
    const bool posix = folder.URI().IsPosixAddress();
    for (uint32_t oid : folder.Files())
        if (const CTQCatFile* file = m_files.Find(oid); file && NameMatches(posix, file->Properties().Name, name))
            return oid;
    return 0;
}

uint32_t CTQCatalog::FolderLookupFile(const CTQFolder& folder, const QString& name) const {
    // The walk over an empty list finds nothing; a copy into a new folder asks for every
    // name, and the index would be probed far from the cache for each.
    if (folder.Files().empty())
        return 0;
    const uint32_t folderOid = folder.Oid();
    if (m_folders.Find(folderOid) != &folder || m_walkFolders.contains(folderOid))
        return WalkFolderLookup(folder, name);
    const bool posix = folder.URI().IsPosixAddress();
    std::vector<uint32_t> found;
    m_names.ForEach(NameKey(folderOid, name, !posix), [&](uint32_t oid) {
        const uint32_t* indexed = m_nameFolder.Find(oid);
        const CTQCatFile* file = m_files.Find(oid);
        if (indexed && *indexed == folderOid && file && NameMatches(posix, file->Properties().Name, name))
            found.push_back(oid);
    });
    if (found.size() <= 1)
        return found.empty() ? 0 : found.front();
    // Several names that compare equal: the first in list order answers.
    for (uint32_t oid : folder.Files())
        if (std::find(found.begin(), found.end(), oid) != found.end())
            return oid;
    return 0;
}

uint32_t CTQCatalog::LookupFile(uint32_t crc, const QString& mediaId, const QString& mediaSerial,
                                std::vector<uint32_t>& oids) const {
    oids.clear();
    m_crcs.ForEach((uint64_t(1) << 32) | crc, [&](uint32_t oid) {
        const CTQCatFile* file = m_files.Find(oid);
        if (!file || file->Properties().CRC != crc)
            return;
        if (!mediaSerial.isEmpty()) {
            const CTQFolder* folder = m_folders.Find(file->Properties().FolderOid);
            if (!folder || folder->MediaID() != mediaId || folder->MediaSerial() != mediaSerial)
                return;
        }
        oids.push_back(oid);
    });
    std::sort(oids.begin(), oids.end());
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFileURI(uint32_t oid, CTQURI& uri) const {
    const CTQCatFile* file = m_files.Find(oid);
    const CTQFolder* folder = file ? m_folders.Find(file->Properties().FolderOid) : nullptr;
    if (!folder)
        return TQErr::NotFound;
    uri.Set(folder->URI().AsString() + file->Properties().Name, false);
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFiles(CBitVector& files) const {
    files = m_fileSet;
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFilesForFormat(const CBitVector& formats, CBitVector& files) const {
    Prepare(files, m_files.LastOid());
    for (auto [oid, file] : m_files)
        if (formats.Test(file.Properties().FormatId))
            files.Set(oid);
    return TQErr::Ok;
}

void CTQCatalog::AddFilesForCRC(uint32_t crc, uint32_t size, std::vector<uint32_t>& oids) const {
    m_crcs.ForEach((uint64_t(1) << 32) | crc, [&](uint32_t oid) {
        const CTQCatFile* file = m_files.Find(oid);
        if (file && file->Properties().CRC == crc && (size == 0 || file->Properties().FileSize == size))
            oids.push_back(oid);
    });
}

uint32_t CTQCatalog::GetFilesForCRC(uint32_t crc, uint32_t size, CBitVector& files) const {
    std::vector<uint32_t> oids;
    AddFilesForCRC(crc, size, oids);
    std::sort(oids.begin(), oids.end());
    Prepare(files, oids.empty() ? 0 : oids.back());
    for (uint32_t oid : oids)
        files.Set(oid);
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFilesForOrientation(bool portrait, CBitVector& files, bool restrict,
                                            bool useTransform) {
    const CBitVector allowed = restrict ? files : CBitVector();
    Prepare(files, m_files.LastOid());
    for (auto [oid, file] : m_files) {
        if (restrict && !allowed.Test(oid))
            continue;
        int32_t width = file.Properties().Width;
        int32_t height = file.Properties().Height;
        CTQCatFileTransform transform;
        if (useTransform && GetFileTransform(oid, transform) == TQErr::Ok) {
            const auto& steps = transform.GetTransforms();
            const auto turns = std::count_if(steps.begin(), steps.end(), [](const auto& step) {
                return step.Type == CTQCatFileTransform::eRotate && SwapsSides(step.Angle);
            });
            if (turns % 2 == 1)
                std::swap(width, height);
        }
        if (portrait ? height >= width : width >= height)
            files.Set(oid);
    }
    return TQErr::Ok;
}

namespace {
// Every file of the map that the list does not name.
void AllBut(const CTQCatalog::FileTable& map, std::vector<uint32_t> excluded, CBitVector& files) {
    std::sort(excluded.begin(), excluded.end());
    for (auto [oid, file] : map)
        if (!std::binary_search(excluded.begin(), excluded.end(), oid))
            files.Set(oid);
}
} // namespace

uint32_t CTQCatalog::GetRank(int32_t rank, CBitVector& files) const {
    Prepare(files, m_files.LastOid());
    CTQXMPDB* xmp = m_engine ? m_engine->XMPDB() : nullptr;
    std::vector<uint32_t> oids;
    try {
        const int code = !xmp ? 1 : rank != 0 ? xmp->GetOidsForRank(rank, oids) : xmp->GetOidsWithRank(oids);
        if (code != 0) {
            files.Clear();
            return ParseFailed;
        }
    } catch (...) {
        return TQErr::Ok;
    }
    if (rank == 0) {
        AllBut(m_files, std::move(oids), files);
        return TQErr::Ok;
    }
    for (uint32_t oid : oids)
        files.Set(oid);
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetLabel(const QString* label, CBitVector& files) const {
    Prepare(files, m_files.LastOid());
    CTQXMPDB* xmp = m_engine ? m_engine->XMPDB() : nullptr;
    const bool none = !label || label->isEmpty();
    std::vector<uint32_t> oids;
    try {
        const int code = !xmp ? 1 : none ? xmp->GetOidsWithLabel(oids) : xmp->GetOidsForLabel(*label, oids);
        if (code != 0) {
            files.Clear();
            return ParseFailed;
        }
    } catch (...) {
        return TQErr::Ok;
    }
    if (none) {
        AllBut(m_files, std::move(oids), files);
        return TQErr::Ok;
    }
    for (uint32_t oid : oids)
        files.Set(oid);
    return TQErr::Ok;
}
