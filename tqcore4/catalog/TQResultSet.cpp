/*
 * Holds the result of a search as numbered entries, each an original file with the files that
 * matched it. Queries and removals by file, folder or address share two templates, FindReference
 * and RemoveReferences, and differ in the tests they pass in. The stream operators store the set
 * as one record; the counts in it are checked against the bytes left before memory is reserved.
 * Folder OIDs are not part of that record, so the stream operators do not carry them over.
 */
#include "TQResultSet.h"

#include "TQFile.h"
#include "TQStoredCount.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t kRecordVersion = 16;
constexpr uint16_t kDataVersion = 16;

// The smallest stored entry: number, original OID, address type, folder flag, an empty
// text in its 4-byte narrow form, a file record with an empty name (2 + 4 + 2 + 4 + the
// block) and the match count.
constexpr uint32_t kMinEntryBytes = 4 + 4 + 4 + 1 + 4 + (12 + CTQCatFile::kBlockSize) + 4;
// Fails the build when the block size changes, so that the stored layout is not altered unnoticed.
static_assert(kMinEntryBytes == 99);
// A stored match is its 4-byte OID and its 8-byte score.
constexpr uint32_t kMatchBytes = 4 + 8;

template <class Test> bool AnyMatch(const STQResultSetEntry& entry, Test test) {
    return std::any_of(entry.Matches.begin(), entry.Matches.end(), test);
}

} // namespace

CTQResultSet& CTQResultSet::operator=(const CTQResultSet& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_data = other.m_data;
    }
    return *this;
}

CTQResultSet& CTQResultSet::operator=(CTQResultSet&& other) {
    if (this != &other) {
        // The OID is copied, so the source keeps its own while its data is moved out.
        CTQDBObject::operator=(other);
        m_data = std::move(other.m_data);
    }
    return *this;
}

CTQResultSet::~CTQResultSet() = default;

// Searches by the entry's Number, not by its position, since removals leave gaps in the numbering.
// On failure, at is the end iterator and must not be dereferenced.
bool CTQResultSet::GetEntry(uint32_t number, Entry& at) {
    auto& entries = m_data.Entries;
    at = std::find_if(entries.begin(), entries.end(),
                      [number](const STQResultSetEntry& e) { return e.Number == number; });
    return at != entries.end();
}

bool CTQResultSet::GetEntry(uint32_t number, ConstEntry& at) const {
    const auto& entries = m_data.Entries;
    at = std::find_if(entries.begin(), entries.end(),
                      [number](const STQResultSetEntry& e) { return e.Number == number; });
    return at != entries.end();
}

void CTQResultSet::GetOriginals(std::vector<uint32_t>& oids) const {
    oids.clear();
    for (const auto& entry : m_data.Entries) {
        // Originals with OID 0 are left out, so the list can be shorter than the entries and its
        // positions need not line up with them.
        if (entry.Original.Oid != 0)
            oids.push_back(entry.Original.Oid);
    }
}

// Stops at the first entry that refers to the file, testing its original before its matches. A
// file that is a match in entry 1 and the original in entry 2 is therefore reported as RefMatch.
// On false, type keeps its old value.
template <class OriginalTest, class MatchTest>
bool CTQResultSet::FindReference(OriginalTest original, MatchTest match, ERefType& type) const {
    for (const auto& entry : m_data.Entries) {
        if (original(entry.Original)) {
            type = RefOriginal;
            return true;
        }
        if (AnyMatch(entry, match)) {
            type = RefMatch;
            return true;
        }
    }
    return false;
}

template <class OriginalTest, class MatchTest>
bool CTQResultSet::RemoveReferences(OriginalTest original, MatchTest match) {
    auto& entries = m_data.Entries;
    const size_t before = entries.size();
    // An entry whose original fits goes with its whole list of matches. The matches of the
    // remaining entries are thinned out afterwards, and an entry left without matches stays.
    std::erase_if(entries, [&](const STQResultSetEntry& e) { return original(e.Original); });
    bool removed = entries.size() != before;
    for (auto& entry : entries)
        removed |= std::erase_if(entry.Matches, match) != 0;
    return removed;
}

bool CTQResultSet::HasReference(uint32_t oid, ERefType& type) const {
    return FindReference([oid](const STQFileDescriptor& o) { return o.Oid == oid; },
                         [oid](const STQRSEntry& m) { return m.Oid == oid; }, type);
}

bool CTQResultSet::HasFolderReference(uint32_t folderOid, ERefType& type) const {
    return FindReference([folderOid](const STQFileDescriptor& o) { return o.FolderOid == folderOid; },
                         [folderOid](const STQRSEntry& m) { return m.FolderOid == folderOid; },
                         type);
}

// Matches are found by OID or folder OID; an address is compared with the originals alone, hence
// the match test that returns false.
bool CTQResultSet::HasReference(const CTQURI& uri, ERefType& type) const {
    return FindReference([&uri](const STQFileDescriptor& o) { return o.URI == uri; },
                         [](const STQRSEntry&) { return false; }, type);
}

bool CTQResultSet::RemoveFileReferences(uint32_t oid) {
    return RemoveReferences([oid](const STQFileDescriptor& o) { return o.Oid == oid; },
                            [oid](const STQRSEntry& m) { return m.Oid == oid; });
}

bool CTQResultSet::RemoveFileReferences(const CTQURI& uri) {
    return RemoveReferences([&uri](const STQFileDescriptor& o) { return o.URI == uri; },
                            [](const STQRSEntry&) { return false; });
}

bool CTQResultSet::RemoveFolderReferences(uint32_t folderOid) {
    return RemoveReferences(
        [folderOid](const STQFileDescriptor& o) { return o.FolderOid == folderOid; },
        [folderOid](const STQRSEntry& m) { return m.FolderOid == folderOid; });
}

// The order of fields here is the stored format and has to equal the one in operator>> below;
// kMinEntryBytes depends on it too.
CTQFile& operator<<(CTQFile& file, const CTQResultSet& set) {
    const auto& d = set.m_data;
    file << kRecordVersion << set.Oid() << kDataVersion << d.Name << d.Description
         << uint32_t(d.Entries.size());
    for (const auto& entry : d.Entries) {
        file << entry.Number << entry.Original.Oid << entry.Original.URI << entry.File
             << uint32_t(entry.Matches.size());
        for (const auto& match : entry.Matches)
            file << match.Oid << match.Score;
    }
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQResultSet& set) {
    auto& d = set.m_data;
    uint16_t recordVersion = 0;
    uint16_t dataVersion = 0;
    file >> recordVersion >> set.Oid() >> dataVersion >> d.Name >> d.Description;
    // Cleared before the count is read: if the check throws, the set holds its new name and
    // description but no old entries.
    d.Entries.clear();
    const uint32_t entries = ReadStoredCount(file, kMinEntryBytes);
    d.Entries.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        STQResultSetEntry& entry = d.Entries.emplace_back();
        file >> entry.Number >> entry.Original.Oid >> entry.Original.URI >> entry.File;
        // The count is checked before the resize, so a damaged one throws instead of allocating.
        // Entries read up to then remain in the set.
        entry.Matches.resize(ReadStoredCount(file, kMatchBytes));
        for (auto& match : entry.Matches)
            file >> match.Oid >> match.Score;
    }
    return file;
}
