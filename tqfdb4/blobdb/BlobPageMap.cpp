#include "BlobPageMap.h"

#include "BlobDBInternal.h"
#include "BlobFreeSlots.h"

#include <algorithm>
#include <utility>

using namespace BlobDB;

namespace {
using CByValue = std::set<std::pair<uint32_t, uint32_t>>;

// A page found for one role of the choice, with the summary value that won it.
struct SPick {
    bool Found = false;
    uint32_t Page = 0;
    uint32_t Value = kNoMinFree;
};

// The page with the smallest value of at least need, the first page among equals.
SPick Smallest(const CByValue& byValue, uint32_t need) {
    const auto it = byValue.lower_bound({need, 0});
    if (it == byValue.end())
        return {};
    return {true, it->second, it->first};
}

// The same among the pages up to lastPage, looking only at values below below.
SPick SmallestBelow(const CByValue& byValue, uint32_t need, uint32_t below, uint32_t lastPage) {
    for (auto it = byValue.lower_bound({need, 0}); it != byValue.end() && it->first < below;
         it = byValue.lower_bound({it->first + 1, 0})) {
        // it is the lowest page holding this value.
        if (it->second <= lastPage)
            return {true, it->second, it->first};
    }
    return {};
}
} // namespace

CBlobPageMap::CBlobPageMap() = default;
CBlobPageMap::~CBlobPageMap() = default;

const CBlobPageMap::SPageInfo* CBlobPageMap::Find(uint32_t page) const {
    return page < m_pages.size() && m_pages[page] ? &*m_pages[page] : nullptr;
}

// Only pages with a free slot take part in the choice, and a value of 999,999,999 or
// more never wins it, so neither is indexed.
void CBlobPageMap::Index(uint32_t page, const SPageInfo& info) {
    if (!info.HasFree)
        return;
    if (info.MinFree < kNoMinFree)
        m_byMinFree.insert({info.MinFree, page});
    if (info.MaxFree < kNoMinFree)
        m_byMaxFree.insert({info.MaxFree, page});
    if (info.HasEmpty)
        m_withEmpty.insert(page);
}

void CBlobPageMap::Unindex(uint32_t page, const SPageInfo& info) {
    m_byMinFree.erase({info.MinFree, page});
    m_byMaxFree.erase({info.MaxFree, page});
    m_withEmpty.erase(page);
}

void CBlobPageMap::Put(uint32_t page, const SPageInfo& info) {
    if (page >= m_pages.size())
        m_pages.resize(size_t(page) + 1);
    std::optional<SPageInfo>& known = m_pages[page];
    if (known)
        Unindex(page, *known);
    else
        ++m_count;
    known = info;
    Index(page, info);
}

void CBlobPageMap::Erase(uint32_t page) {
    if (page >= m_pages.size() || !m_pages[page])
        return;
    Unindex(page, *m_pages[page]);
    m_pages[page].reset();
    --m_count;
}

void CBlobPageMap::clear() {
    m_pages.clear();
    m_count = 0;
    m_byMinFree.clear();
    m_byMaxFree.clear();
    m_withEmpty.clear();
    m_freeSlots.clear();
}

// The lowest page whose smallest free allocation lies between need and need + 200: a
// fit that close ends the weighing of pages in page order at that page.
bool CBlobPageMap::FirstNearFit(uint32_t need, uint32_t& page) const {
    const uint64_t near = uint64_t(need) + 200;
    bool found = false;
    for (auto it = m_byMinFree.lower_bound({need, 0}); it != m_byMinFree.end() && it->first <= near;
         it = m_byMinFree.lower_bound({it->first + 1, 0})) {
        page = found ? std::min(page, it->second) : it->second;
        found = true;
    }
    return found;
}

// The pages are weighed as if in page order: B is the page with the smallest free
// allocation that holds the record, A the one with the smallest largest allocation
// that does, E the first page with an empty slot; the weighing ends early at a page
// whose smallest allocation is within 200 bytes of the need, and then A and E only
// count among the pages up to there.
uint32_t CBlobPageMap::CandidatePage(uint32_t need) const {
    SPick a, b, e;
    uint32_t stop = 0;
    if (FirstNearFit(need, stop)) {
        b = {true, stop, Find(stop)->MinFree};
        // An A of that stretch matters only when its allocation lies below B's.
        a = SmallestBelow(m_byMaxFree, need, b.Value, stop);
        if (!m_withEmpty.empty() && *m_withEmpty.begin() <= stop)
            e = {true, *m_withEmpty.begin()};
    } else {
        b = Smallest(m_byMinFree, need);
        a = Smallest(m_byMaxFree, need);
        if (!m_withEmpty.empty())
            e = {true, *m_withEmpty.begin()};
    }
    // B is to be the page with the tightest known fit.
    if (a.Value < b.Value)
        std::swap(a, b);
    if (b.Found && (a.Found || b.Value - need <= 500))
        return b.Page;
    return e.Found ? e.Page : 0;
}

const CBlobFreeSlots* CBlobPageMap::FreeSlots(uint32_t page) const {
    return page < m_freeSlots.size() ? m_freeSlots[page].get() : nullptr;
}

const CBlobFreeSlots& CBlobPageMap::AddFreeSlots(uint32_t page, const uint8_t* pageBytes) {
    if (page >= m_freeSlots.size())
        m_freeSlots.resize(size_t(page) + 1);
    m_freeSlots[page] = std::make_unique<CBlobFreeSlots>(pageBytes);
    return *m_freeSlots[page];
}

void CBlobPageMap::SlotWritten(uint32_t page, uint32_t slot, const uint8_t* bytes) {
    if (page < m_freeSlots.size() && m_freeSlots[page])
        m_freeSlots[page]->Note(slot, bytes);
}

void CBlobPageMap::PagesWritten(uint32_t first, uint32_t last) {
    for (size_t page = first; page <= last && page < m_freeSlots.size(); ++page)
        m_freeSlots[page].reset();
}
