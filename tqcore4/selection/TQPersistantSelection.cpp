/*
 * Holds a stored selection with its result set, answers which images occur in it, and reads and
 * writes it as a stream. A result set is a list of entries, each pairing one original with its
 * matches, and the queries walk that list linearly. The two stream operators must stay mirror
 * images of each other.
 */
#include "TQPersistantSelection.h"

#include "BitVector.h"
#include "TQFile.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr uint16_t StoredVersion = 16;

bool HasMatch(const STQResultSetEntry& entry, uint32_t oid) {
    return std::any_of(entry.Matches.begin(), entry.Matches.end(),
                       [oid](const STQResultSetEntry::SMatch& m) { return m.Oid == oid; });
}

} // namespace

CTQPersistantSelection::CTQPersistantSelection(uint32_t oid) : CTQDBObject(oid) {
    m_data.Updated = int32_t(std::time(nullptr));
}

CTQPersistantSelection& CTQPersistantSelection::operator=(const CTQPersistantSelection& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_data = other.m_data;
    }
    return *this;
}

// Looks at both roles: an oid counts whether it is the original of an entry or one of its matches.
bool CTQPersistantSelection::HasImage(uint32_t oid) const {
    const auto& entries = m_data.ResultSet.Properties().Entries;
    return std::any_of(entries.begin(), entries.end(), [oid](const STQResultSetEntry& e) {
        return e.Original.Oid == oid || HasMatch(e, oid);
    });
}

// Collects matches but not originals, and an image matched by several entries sets the same bit
// once. Earlier contents of bits are lost.
void CTQPersistantSelection::GetAllResultImages(CBitVector& bits) const {
    bits.Clear();
    for (const STQResultSetEntry& entry : m_data.ResultSet.Properties().Entries)
        for (const STQResultSetEntry::SMatch& match : entry.Matches)
            bits.Set(match.Oid, 0);
}

// Entries whose original is the image go first, together with their matches, so the second pass
// searches just the entries that remain. An entry that loses its last match stays in the list. The
// result is Ok even when the oid was not found.
uint32_t CTQPersistantSelection::RemoveImage(uint32_t oid) {
    auto& entries = m_data.ResultSet.Properties().Entries;
    std::erase_if(entries, [oid](const STQResultSetEntry& e) { return e.Original.Oid == oid; });
    for (STQResultSetEntry& entry : entries) {
        const auto match = std::find_if(entry.Matches.begin(), entry.Matches.end(),
                                        [oid](const STQResultSetEntry::SMatch& m) { return m.Oid == oid; });
        if (match != entry.Matches.end())
            entry.Matches.erase(match);
    }
    return TQErr::Ok;
}

CTQFile& operator<<(CTQFile& file, const CTQPersistantSelection& selection) {
    const CTQPersistantSelection::SData& d = selection.m_data;
    file << StoredVersion << selection.Oid() << StoredVersion << d.Name << d.Updated
         << d.SelectorOid << d.Selector << d.ResultSet << d.Dirty;
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQPersistantSelection& selection) {
    CTQPersistantSelection::SData& d = selection.m_data;
    uint16_t version = 0;
    // The version occurs twice in the stream, before and after the oid. Both must be consumed to
    // keep the following fields aligned; the second value replaces the first.
    file >> version >> selection.Oid() >> version >> d.Name >> d.Updated >> d.SelectorOid >>
        d.Selector >> d.ResultSet >> d.Dirty;
    return file;
}
