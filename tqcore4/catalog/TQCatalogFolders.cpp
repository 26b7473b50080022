// Finding folders by address and medium, and listing them. The address index answers
// each lookup with the folder a walk in OID order would meet first.
#include "TQCatalog.h"

#include "TQResultCodes.h"
#include "TQURI.h"
#include "XString.h"

// Answers which folder stands for an address on a given medium, which one is its parent, and which
// folders exist. Lookups by address take the OIDs that m_folderIndex lists under the address text,
// fetch each record from m_folders and let SameMedium decide; the first match wins and 0 means
// none. Each OID in the index must therefore have a record in m_folders. SetFolderURI keeps the
// two in step when an address changes.
bool CTQCatalog::SameMedium(const CTQFolder& folder, const QString& mediaId,
                            const QString& mediaSerial, bool serialAlways) const {
    if (xstring_comparenocase(folder.MediaID(), mediaId) != 0)
        return false;
    // An empty serial matches any serial unless serialAlways is set; then it matches only a folder
    // whose own serial is empty too.
    if (!serialAlways && mediaSerial.isEmpty())
        return true;
    return xstring_comparenocase(folder.MediaSerial(), mediaSerial) == 0;
}

uint32_t CTQCatalog::LookupFolder(uint32_t oid, CTQFolder& folder) const {
    const CTQFolder* found = m_folders.Find(oid);
    if (!found)
        return TQErr::NotFound;
    folder = *found;
    return TQErr::Ok;
}

uint32_t CTQCatalog::LookupFolder(const CTQURI& uri, const QString& mediaId,
                                  const QString& mediaSerial) const {
    if (const std::vector<uint32_t>* oids = m_folderIndex.Find(uri.AsString()))
        for (uint32_t oid : *oids) {
            const CTQFolder& folder = *m_folders.Find(oid);
            // The text key only narrows the choice; the address itself is compared again before
            // the medium is.
            if (folder.URI() == uri && SameMedium(folder, mediaId, mediaSerial, false))
                return oid;
        }
    return 0;
}

uint32_t CTQCatalog::FindParentFolder(const CTQURI& uri, const QString& mediaId,
                                      const QString& mediaSerial) const {
    // The slash stays on the key: "/photos/2024" has its last slash at 7, so left(8) asks the
    // index for "/photos/".
    const QString path = CTQURI::StripTrailer(uri.URIPath());
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return 0;
    if (const std::vector<uint32_t>* oids = m_folderIndex.Find(path.left(slash + 1)))
        for (uint32_t oid : *oids)
            if (SameMedium(*m_folders.Find(oid), mediaId, mediaSerial, true))
                return oid;
    return 0;
}

uint32_t CTQCatalog::FindParentFolder(const CTQFolder& folder) const {
    // A recorded parent is returned without a search; only a folder without one is matched by
    // path.
    if (folder.ParentFolder() != 0)
        return folder.ParentFolder();
    return FindParentFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
}

uint32_t CTQCatalog::GetRootFolders(std::vector<uint32_t>& oids) const {
    oids.clear();
    for (auto [oid, folder] : m_folders)
        if (folder.ParentFolder() == 0)
            oids.push_back(oid);
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFolders(std::vector<uint32_t>& oids) const {
    oids.clear();
    oids.reserve(m_folders.size());
    for (auto [oid, folder] : m_folders)
        oids.push_back(oid);
    return TQErr::Ok;
}

void CTQCatalog::EnumFolders(const CTQURI& uri, std::vector<CTQFolder>& folders) const {
    folders.clear();
    if (const std::vector<uint32_t>* oids = m_folderIndex.Find(uri.AsString()))
        for (uint32_t oid : *oids) {
            const CTQFolder& folder = *m_folders.Find(oid);
            if (folder.URI() == uri)
                folders.push_back(folder);
        }
}

void CTQCatalog::SetFolderURI(CTQFolder& folder, const CTQURI& uri) {
    // Only the table's own record is indexed. A copy has the same OID but another address in
    // memory, so changing it leaves both indexes alone.
    const bool own = m_folders.Find(folder.Oid()) == &folder;
    // Names compare by the address's kind: a change of kind keys them anew.
    const bool rekey = own && folder.URI().IsPosixAddress() != uri.IsPosixAddress();
    // Removal needs the old address as its key, so it comes before the assignment, and indexing
    // comes after it.
    if (own)
        m_folderIndex.Remove(folder.Oid(), folder.URI().AsString());
    if (rekey)
        UnindexFolderNames(folder);
    folder.URI() = uri;
    if (own)
        IndexFolder(folder.Oid(), folder);
    if (rekey)
        IndexFolderNames(folder);
}
