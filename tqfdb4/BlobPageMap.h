#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CBlobFreeSlots;

// The free-slot summaries of the index pages of a blob database. Besides the summaries
// in page order it keeps what the choice of a page for a record asks of them in order of
// value: the pages by their smallest and by their largest free allocation, and the pages
// with an empty slot. Choosing a page then takes a few look-ups, not a walk over every
// page, which at millions of records made each new record dearer than the last.
// It also holds the free slots of the pages seen so far, kept in step with every slot
// written, so that neither a summary nor the best slot of a page needs its 2,000 slots
// read again.
class CBlobPageMap {
public:
    // Free-slot summary of one index page.
    struct SPageInfo {
        uint32_t MinFree = 0;
        uint32_t MaxFree = 0;
        bool HasFree = false;
        bool HasEmpty = false;
    };

    CBlobPageMap();
    ~CBlobPageMap();
    CBlobPageMap(const CBlobPageMap&) = delete;
    CBlobPageMap& operator=(const CBlobPageMap&) = delete;

    // The summary of the page, null when the map has none.
    const SPageInfo* Find(uint32_t page) const;
    void Put(uint32_t page, const SPageInfo& info);
    void Erase(uint32_t page);
    size_t Count() const { return m_count; }
    // Forgets every summary and every page's free slots. Named like the container that
    // the page map once was, since the undo paths empty it under that name.
    void clear();

    // The page whose free slots suit a record of need stored bytes best, judged by the
    // summaries alone: the page that holds the tightest known fit, else the first page
    // with an empty slot, else page 0.
    uint32_t CandidatePage(uint32_t need) const;

    // The free slots of a page, null when they are not known.
    const CBlobFreeSlots* FreeSlots(uint32_t page) const;
    // Learns the free slots of a page from its bytes as stored.
    const CBlobFreeSlots& AddFreeSlots(uint32_t page, const uint8_t* pageBytes);
    // One slot of a page was written with these bytes.
    void SlotWritten(uint32_t page, uint32_t slot, const uint8_t* bytes);
    // Pages first ... last were written otherwise: their free slots are no longer known.
    void PagesWritten(uint32_t first, uint32_t last);

private:
    // One summary value of each page, ordered by value, then by page.
    using CByValue = std::set<std::pair<uint32_t, uint32_t>>;

    void Index(uint32_t page, const SPageInfo& info);
    void Unindex(uint32_t page, const SPageInfo& info);
    bool FirstNearFit(uint32_t need, uint32_t& page) const;

    // By page number: the pages of a file are numbered densely from 0.
    std::vector<std::optional<SPageInfo>> m_pages;
    size_t m_count = 0;
    CByValue m_byMinFree;
    CByValue m_byMaxFree;
    std::set<uint32_t> m_withEmpty;
    std::vector<std::unique_ptr<CBlobFreeSlots>> m_freeSlots;
};
