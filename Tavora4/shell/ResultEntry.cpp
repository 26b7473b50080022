/*
 * Keeps two lookups for one result: bit sets of the file and folder OIDs it refers to, and a
 * sorted index from an original's OID to its item positions. IndexReferences refills the sets and
 * empties the index. ItemsOfOriginals builds the index when first needed, and again when its size
 * or an item it names no longer agrees with the result set.
 */
#include "shell/ResultEntry.h"

#include <algorithm>

namespace {

// Room for the OIDs that come after the largest one, so that a set grows rarely.
constexpr uint32_t Reserve = 1024;

// OID 0 counts as no reference and sets no bit.
void Note(CBitVector& bits, uint32_t oid) {
    if (oid != 0)
        bits.Set(oid, Reserve);
}

using OriginalIndex = std::vector<std::pair<uint32_t, uint32_t>>;

// The items the index names for the files; false when one of them holds another
// original than the index says.
bool Lookup(const OriginalIndex& index, const std::vector<STQResultSetEntry>& items,
            const std::vector<uint32_t>& files, std::vector<size_t>& found) {
    found.clear();
    for (uint32_t file : files) {
        // The pair (file, 0) sorts no later than the file's first pair, so the walk starts there:
        // with (5,2), (7,0), (7,3) in the index, file 7 yields positions 0 and 3.
        auto it = std::lower_bound(index.begin(), index.end(), std::pair<uint32_t, uint32_t>(file, 0));
        for (; it != index.end() && it->first == file; ++it) {
            // The position is checked before the item is read, since a stale index can point past
            // the end.
            if (it->second >= items.size() || items[it->second].Original.Oid != file)
                return false;
            found.push_back(it->second);
        }
    }
    return true;
}

void Index(const std::vector<STQResultSetEntry>& items, OriginalIndex& index) {
    index.clear();
    index.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        index.emplace_back(items[i].Original.Oid, uint32_t(i));
    std::sort(index.begin(), index.end());
}

} // namespace

void SResultEntry::IndexReferences() {
    Files.Reset();
    Folders.Reset();
    OriginalIndex.clear();
    for (const STQResultSetEntry& item : ResultSet.Properties().Entries) {
        Note(Files, item.Original.Oid);
        Note(Folders, item.Original.FolderOid);
        for (const STQRSEntry& match : item.Matches) {
            Note(Files, match.Oid);
            Note(Folders, match.FolderOid);
        }
    }
}

std::vector<size_t> SResultEntry::ItemsOfOriginals(const std::vector<uint32_t>& files) {
    const std::vector<STQResultSetEntry>& items = ResultSet.Properties().Entries;
    std::vector<size_t> found;
    if (OriginalIndex.size() != items.size() || !Lookup(OriginalIndex, items, files, found)) {
        Index(items, OriginalIndex);
        Lookup(OriginalIndex, items, files, found);
    }
    // Lookup delivers the positions grouped by file, in the order the files were given.
    std::sort(found.begin(), found.end());
    return found;
}
