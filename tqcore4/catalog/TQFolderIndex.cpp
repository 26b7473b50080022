/*
 * Maps a text to the OIDs filed under it, as a sorted list without duplicates. Texts are matched
 * by the rules of CTQURI::CompareTexts, so two spellings differing in case can share an entry
 * unless both are POSIX paths.
 */
#include "TQFolderIndex.h"

#include "TQURI.h"

#include <algorithm>

bool CTQFolderIndex::TextLess::operator()(const QString& a, const QString& b) const {
    return CTQURI::CompareTexts(a, b) < 0;
}

void CTQFolderIndex::Add(uint32_t oid, const QString& text) {
    std::vector<uint32_t>& oids = m_byText[text];
    auto at = std::lower_bound(oids.begin(), oids.end(), oid);
    // The binary search gives the place that keeps the list sorted, which Remove needs for its own
    // search.
    if (at == oids.end() || *at != oid)
        oids.insert(at, oid);
}

void CTQFolderIndex::Remove(uint32_t oid, const QString& text) {
    auto entry = m_byText.find(text);
    if (entry == m_byText.end())
        return;
    std::vector<uint32_t>& oids = entry->second;
    auto at = std::lower_bound(oids.begin(), oids.end(), oid);
    if (at != oids.end() && *at == oid)
        oids.erase(at);
    // Empty lists are dropped, so a pointer from Find leads to at least one OID. That pointer goes
    // stale once the last OID of its text is removed.
    if (oids.empty())
        m_byText.erase(entry);
}

const std::vector<uint32_t>* CTQFolderIndex::Find(const QString& text) const {
    auto entry = m_byText.find(text);
    return entry == m_byText.end() ? nullptr : &entry->second;
}
