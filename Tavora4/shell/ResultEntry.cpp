#include "shell/ResultEntry.h"

namespace {

// Room for the OIDs that come after the largest one, so that a set grows rarely.
constexpr uint32_t Reserve = 1024;

void Note(CBitVector& bits, uint32_t oid) {
    if (oid != 0)
        bits.Set(oid, Reserve);
}

} // namespace

void SResultEntry::IndexReferences() {
    Files.Reset();
    Folders.Reset();
    for (const STQResultSetEntry& item : ResultSet.Properties().Entries) {
        Note(Files, item.Original.Oid);
        Note(Folders, item.Original.FolderOid);
        for (const STQRSEntry& match : item.Matches) {
            Note(Files, match.Oid);
            Note(Folders, match.FolderOid);
        }
    }
}
