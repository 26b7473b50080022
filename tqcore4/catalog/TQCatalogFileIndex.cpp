// The indexes over the files: names per folder and CRCs. Every change of a file's name,
// CRC or record, of a folder's file list or of its address kind goes through here, so
// that the lookups answer as the walks over the lists and the map would.
#include "TQCatalog.h"

namespace {
constexpr uint64_t FnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

uint64_t Feed(uint64_t hash, char16_t unit) {
    return (hash ^ unit) * FnvPrime;
}

// Folds as the case-insensitive name comparison does: each character to its simple lower
// case, so that names equal without regard to case hash alike.
uint64_t FoldedHash(const QString& name) {
    uint64_t hash = FnvOffset;
    for (qsizetype i = 0; i < name.size();) {
        const char16_t u = name[i++].unicode();
        if (u < 0x80) {
            hash = Feed(hash, char16_t(u >= u'A' && u <= u'Z' ? u + 0x20 : u));
        } else if (QChar::isHighSurrogate(u) && i < name.size() && name[i].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(u, name[i++].unicode()));
            hash = Feed(Feed(hash, QChar::highSurrogate(lower)), QChar::lowSurrogate(lower));
        } else {
            hash = Feed(hash, char16_t(QChar::toLower(char32_t(u))));
        }
    }
    return hash;
}

uint64_t ExactHash(const QString& name) {
    uint64_t hash = FnvOffset;
    for (QChar c : name)
        hash = Feed(hash, c.unicode());
    return hash;
}

uint64_t CrcKey(uint32_t crc) {
    return (uint64_t(1) << 32) | crc;
}

bool Folds(const CTQFolder& folder) {
    return !folder.URI().IsPosixAddress();
}
} // namespace

uint64_t CTQCatalog::NameKey(uint32_t folderOid, const QString& name, bool fold) const {
    const uint64_t hash = fold ? FoldedHash(name) : ExactHash(name);
    return (hash ^ (uint64_t(folderOid) * 0x9E3779B97F4A7C15ull)) | 1;
}

void CTQCatalog::IndexName(const CTQFolder& folder, uint32_t fileOid) {
    const CTQCatFile* file = m_files.Find(fileOid);
    if (!file) {
        m_danglingListed.insert(fileOid);
        return;
    }
    if (m_walkFolders.contains(folder.Oid()))
        return;
    if (const uint32_t* indexed = m_nameFolder.Find(fileOid)) {
        // A file listed by two folders: the second one is walked as its list stands.
        if (*indexed != folder.Oid())
            m_walkFolders.insert(folder.Oid());
        return;
    }
    m_names.Add(NameKey(folder.Oid(), file->Properties().Name, Folds(folder)), fileOid);
    m_nameFolder.Set(fileOid, folder.Oid());
}

void CTQCatalog::UnindexName(uint32_t fileOid) {
    const uint32_t* indexed = m_nameFolder.Find(fileOid);
    const CTQCatFile* file = m_files.Find(fileOid);
    if (!indexed || !file)
        return;
    if (const CTQFolder* folder = m_folders.Find(*indexed))
        m_names.Remove(NameKey(*indexed, file->Properties().Name, Folds(*folder)), fileOid);
    m_nameFolder.Erase(fileOid);
}

void CTQCatalog::IndexFolderNames(const CTQFolder& folder) {
    for (uint32_t oid : folder.Files())
        IndexName(folder, oid);
}

void CTQCatalog::UnindexFolderNames(const CTQFolder& folder) {
    for (uint32_t oid : folder.Files())
        if (const uint32_t* indexed = m_nameFolder.Find(oid); indexed && *indexed == folder.Oid())
            UnindexName(oid);
}

void CTQCatalog::RebuildFileIndexes() {
    m_names.Clear();
    m_nameFolder.Clear();
    m_walkFolders.clear();
    m_danglingListed.clear();
    m_crcs.Clear();
    m_fileSet.Reset();
    if (const uint32_t last = m_files.LastOid(); last != 0)
        m_fileSet.Set(last, 0);
    m_fileSet.Clear();
    for (auto [oid, file] : m_files) {
        m_crcs.Add(CrcKey(file.Properties().CRC), oid);
        m_fileSet.Set(oid);
    }
    for (auto [oid, folder] : m_folders)
        IndexFolderNames(folder);
}

// Inserts or replaces a record; a replaced record keeps its place in the name index
// under its new name.
CTQCatFile& CTQCatalog::PutFile(uint32_t oid, const CTQCatFile& file) {
    uint32_t indexedUnder = 0;
    if (const CTQCatFile* old = m_files.Find(oid)) {
        if (const uint32_t* indexed = m_nameFolder.Find(oid))
            indexedUnder = *indexed;
        UnindexName(oid);
        m_crcs.Remove(CrcKey(old->Properties().CRC), oid);
    }
    CTQCatFile& stored = m_files.Set(oid, file);
    // Grown in steps, so adding a million files does not copy the set each time.
    m_fileSet.Set(oid, m_fileSet.Size() / 2);
    m_crcs.Add(CrcKey(stored.Properties().CRC), oid);
    if (const CTQFolder* folder = m_folders.Find(indexedUnder))
        IndexName(*folder, oid);
    else if (m_danglingListed.erase(oid) != 0)
        RebuildFileIndexes(); // a list already names it: rare, after damage or an undo
    return stored;
}

// A record leaving the map while a folder still lists it becomes a dangling entry of
// that list.
void CTQCatalog::DropFile(uint32_t oid) {
    const CTQCatFile* file = m_files.Find(oid);
    if (!file)
        return;
    m_crcs.Remove(CrcKey(file->Properties().CRC), oid);
    if (m_nameFolder.Contains(oid)) {
        UnindexName(oid);
        m_danglingListed.insert(oid);
    }
    m_files.Erase(oid);
    m_fileSet.Clear(oid);
}

void CTQCatalog::ListFile(CTQFolder& folder, uint32_t fileOid) {
    const bool own = m_folders.Find(folder.Oid()) == &folder;
    if (own && !m_walkFolders.contains(folder.Oid()) && m_files.Contains(fileOid)) {
        // A file with a record that a folder outside the walked ones lists is indexed
        // under that folder: the index answers whether the list holds it.
        const uint32_t* indexed = m_nameFolder.Find(fileOid);
        if (indexed && *indexed == folder.Oid())
            return;
        folder.AddUnlistedFile(fileOid);
        IndexName(folder, fileOid);
        return;
    }
    const size_t before = folder.Files().size();
    folder.AddFile(fileOid);
    if (folder.Files().size() != before && own)
        IndexName(folder, fileOid);
}

void CTQCatalog::UnlistFile(CTQFolder& folder, uint32_t fileOid) {
    if (m_folders.Find(folder.Oid()) == &folder) {
        if (const uint32_t* indexed = m_nameFolder.Find(fileOid); indexed && *indexed == folder.Oid())
            UnindexName(fileOid);
        m_danglingListed.erase(fileOid);
    }
    folder.RemoveFile(fileOid);
}

void CTQCatalog::SetFileName(CTQCatFile& file, const QString& name) {
    const uint32_t oid = file.Oid();
    const uint32_t* indexed = m_nameFolder.Find(oid);
    const uint32_t folderOid = indexed ? *indexed : 0;
    if (indexed)
        UnindexName(oid);
    file.Properties().Name = name;
    if (const CTQFolder* folder = m_folders.Find(folderOid))
        IndexName(*folder, oid);
}

void CTQCatalog::SetFolderFiles(CTQFolder& folder, const std::vector<uint32_t>& files) {
    UnindexFolderNames(folder);
    folder.Files() = files;
    IndexFolderNames(folder);
}

CTQFolder& CTQCatalog::PutFolder(uint32_t oid, const CTQFolder& folder) {
    CTQFolder& stored = m_folders.Set(oid, folder);
    stored.Oid() = oid;
    IndexFolder(oid, stored);
    IndexFolderNames(stored);
    return stored;
}

void CTQCatalog::DropFolder(uint32_t oid) {
    const CTQFolder* folder = m_folders.Find(oid);
    if (!folder)
        return;
    UnindexFolderNames(*folder);
    m_folderIndex.Remove(oid, folder->URI().AsString());
    m_walkFolders.erase(oid);
    m_folders.Erase(oid);
}

// A whole-record change of a folder of the map: address, lists and all.
void CTQCatalog::ReplaceFolder(CTQFolder& folder, const CTQFolder& record) {
    UnindexFolderNames(folder);
    m_folderIndex.Remove(folder.Oid(), folder.URI().AsString());
    const uint32_t oid = folder.Oid();
    folder = record;
    folder.Oid() = oid;
    IndexFolder(oid, folder);
    IndexFolderNames(folder);
}

size_t CTQCatalog::IndexMemoryBytes() const {
    return m_names.MemoryBytes() + m_crcs.MemoryBytes() + m_nameFolder.size() * sizeof(std::optional<uint32_t>);
}
