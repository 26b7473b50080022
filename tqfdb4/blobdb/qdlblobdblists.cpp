/*
 * Lists selectors and OIDs, orders OIDs by file position, removes a whole selector and copies the
 * settings of a database object. GetSelectors reads the index pages through the page buffer, while
 * the OID methods use the m_index map in memory. RemoveSelector takes its work list from GetOids.
 */
#include "qdlblobdb.h"

#include "BlobDBInternal.h"
#include "LittleEndian.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <bitset>
#include <memory>

using namespace BlobDB;

// What the database holds, listed by selector and OID; copying of database objects.

CQDLBlobDB::CQDLBlobDB(const CQDLBlobDB& other) : CQDLBlobDB() {
    *this = other;
}

CQDLBlobDB& CQDLBlobDB::operator=(const CQDLBlobDB& other) {
    // Without this test, assigning an object to itself would close its own database.
    if (this == &other)
        return *this;
    Close();
    // The stream copy takes the name and flags, never the open file.
    m_file = other.m_file;
    m_log = other.m_log;
    // The header comes along but m_index does not, so a copy can have a page count without an open
    // file.
    m_header = other.m_header;
    m_growStep = other.m_growStep;
    m_caching = other.m_caching;
    m_cacheAllSelectors = other.m_cacheAllSelectors;
    m_cacheLimit = other.m_cacheLimit;
    m_cachedSelectors = other.m_cachedSelectors;
    m_progress = other.m_progress;
    m_callbackData = other.m_callbackData;
    return *this;
}

// Selectors come out in order of first appearance: slots holding 5, 5, 7, 5 give 5, 7. After a
// damaged page the selectors found so far stay in the vector.
uint32_t CQDLBlobDB::GetSelectors(std::vector<uint16_t>& selectors) {
    selectors.clear();
    const auto seen = std::make_unique<std::bitset<65536>>();
    // No 16-bit selector can equal this start value, so the first slot is never taken for a
    // repeat.
    uint32_t last = UINT32_MAX;
    for (uint32_t page = 0; page < m_header.Pages && IsOpen(); ++page) {
        try {
            LoadPage(page);
            AddToPageMap(page, true);
        } catch (const CTQException& e) {
            LogWarning(u"Corrupted index page found during scan.", 1);
            return e.GetCode();
        }
        // Slot 0 is the space of the page tag and page number, so entries start at 1.
        for (uint32_t slot = 1; slot <= kSlotsPerPage; ++slot) {
            const uint16_t selector = TQLE::Get16(SlotBytes(slot));
            if (selector == 0 || selector == last)
                continue;
            last = selector;
            if (!seen->test(selector)) {
                seen->set(selector);
                selectors.push_back(selector);
            }
        }
    }
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::GetOids(uint16_t selector, std::vector<uint32_t>& oids, bool fileOrder) const {
    oids.clear();
    try {
        // OID 0 is the lowest possible, so this finds the selector's first key; an unknown
        // selector gives an empty list and Ok.
        const auto first = m_index.lower_bound(SSelector{selector, 0});
        if (!fileOrder) {
            for (auto it = first; it != m_index.end() && it->first.Selector == selector; ++it)
                oids.push_back(it->first.Oid);
            return TQErr::Ok;
        }
        std::vector<std::pair<uint64_t, uint32_t>> placed;
        for (auto it = first; it != m_index.end() && it->first.Selector == selector; ++it)
            placed.emplace_back(it->second.Offset, it->first.Oid);
        // Pairs sort by offset first: OID 1 at 900 and OID 2 at 300 give 2, 1.
        std::sort(placed.begin(), placed.end());
        oids.reserve(placed.size());
        for (const auto& entry : placed)
            oids.push_back(entry.second);
    } catch (...) {
        const uint32_t code = LogCaught();
        LogError(code);
        return code;
    }
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::OptimizeOidsForSequentialAccess(uint16_t selector,
                                                     std::vector<uint32_t>& oids) const {
    LogInfo(u"+ Optimizing TVTQOID for sequential access", 3);
    if (oids.empty())
        return TQErr::Ok;
    if (!IsOpen()) {
        LogErrorText(u"Database not open!");
        return TQErr::Ok;
    }
    try {
        std::vector<std::pair<uint64_t, uint32_t>> placed;
        placed.reserve(oids.size());
        for (const uint32_t oid : oids) {
            const auto it = m_index.find(SSelector{selector, oid});
            if (it != m_index.end())
                placed.emplace_back(it->second.Offset, oid);
        }
        // Sorting also puts equal pairs side by side, which adjacent_find needs to notice an OID
        // given twice.
        std::sort(placed.begin(), placed.end());
        // An OID without a record, or one given twice, leaves the caller's order alone.
        const bool repeated = std::adjacent_find(placed.begin(), placed.end()) != placed.end();
        Check(placed.size() == oids.size() && !repeated);
        if (placed.size() != oids.size() || repeated) {
            LogErrorText(u"Attempt to optimize invalid oid vector!");
            return TQErr::Ok;
        }
        // The caller's vector is overwritten only here, after all lookups and checks, so an
        // earlier failure leaves it intact.
        for (size_t i = 0; i < placed.size(); ++i)
            oids[i] = placed[i].second;
    } catch (...) {
        const uint32_t code = LogCaught();
        LogError(code);
        return code;
    }
    LogInfo(u"- Done", 3);
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::RemoveSelector(const uint16_t& selector) {
    LogInfo(u"+ RemoveSelector", 2);
    std::vector<uint32_t> oids;
    // The OIDs are copied out first, so no iterator into m_index is held while Remove runs.
    uint32_t code = GetOids(selector, oids, false);
    for (const uint32_t oid : oids) {
        // This stops at the first failure, including one from GetOids; records already removed
        // stay removed.
        if (code != TQErr::Ok)
            break;
        code = Remove(SSelector{selector, oid});
        if (code != TQErr::Ok)
            LogError(code);
    }
    if (code != TQErr::Ok)
        LogError(code);
    LogInfo(u"- Done", 2);
    return code;
}
