// The slot a record is given depends on the index as stored and on nothing else, and
// the files already written were filled by one set of rules. A reference copy of those
// rules, written as a plain walk over every page and every slot, is run over the index
// read back from the file before each Set of a seeded sequence of new records,
// replacements, removals and reopenings; the database must take the slot it names.
#include "BlobDBTestSupport.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <map>

using namespace BlobDBTest;

namespace {

constexpr uint32_t kSlots = 2000;
constexpr uint32_t kPageBytes = 56028;
constexpr uint32_t kNoMin = 999999999;

struct RefSlot {
    Key key;
    uint32_t alloc = 0;
    bool Free() const { return key.Selector == 0 && key.Oid == 0; }
};

// The index pages as stored; slot 0 of each page (its header) is left unused.
using RefIndex = std::vector<std::vector<RefSlot>>;

RefIndex ReadIndex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(30);
    const Bytes header(head.begin(), head.end());
    const uint64_t indexOfs = U64(header, 18);
    const uint32_t pages = U32(header, 26);
    file.seek(qint64(indexOfs + 4));
    const QByteArray all = file.read(qint64(pages) * kPageBytes);
    const Bytes bytes(all.begin(), all.end());
    RefIndex index(pages, std::vector<RefSlot>(kSlots + 1));
    for (uint32_t p = 0; p < pages; ++p) {
        for (uint32_t n = 1; n <= kSlots; ++n) {
            const size_t at = size_t(p) * kPageBytes + n * 28;
            index[p][n] = {Key{U16(bytes, at), U32(bytes, at + 4)}, U32(bytes, at + 16)};
        }
    }
    return index;
}

struct RefInfo {
    uint32_t minFree = 0, maxFree = 0;
    bool hasFree = false, hasEmpty = false;
};

RefInfo Summarise(const std::vector<RefSlot>& page) {
    RefInfo info;
    uint32_t minFree = kNoMin;
    for (uint32_t n = 1; n <= kSlots; ++n) {
        if (!page[n].Free())
            continue;
        info.hasFree = true;
        if (page[n].alloc == 0)
            info.hasEmpty = true;
        else
            minFree = std::min(minFree, page[n].alloc);
        info.maxFree = std::max(info.maxFree, page[n].alloc);
    }
    info.minFree = info.hasFree ? minFree : 0;
    return info;
}

// Which rule gave the slot, so that the sequence is known to reach every one of them.
enum class Rule { Candidate, CandidateSwapped, BestPass, FirstFitPass, NewPage, Count };

struct RefChoice {
    uint32_t page = 0, slot = 0;
    Rule rule = Rule::NewPage;
};

uint32_t CandidatePage(const std::map<uint32_t, RefInfo>& map, uint32_t need, bool& swapped) {
    bool hasA = false, hasB = false, hasE = false;
    uint32_t pageA = 0, pageB = 0, pageE = 0;
    uint32_t bestMin = kNoMin, bestMax = kNoMin;
    for (const auto& [page, info] : map) {
        if (!info.hasFree)
            continue;
        if (!hasE && info.hasEmpty) {
            pageE = page;
            hasE = true;
        }
        if (need <= info.minFree && info.minFree < bestMin) {
            pageB = page;
            bestMin = info.minFree;
            hasB = true;
        }
        if (need <= info.maxFree && info.maxFree < bestMax) {
            pageA = page;
            bestMax = info.maxFree;
            hasA = true;
        }
        if (hasB && uint64_t(bestMin) <= uint64_t(need) + 200)
            break;
    }
    swapped = bestMax < bestMin;
    if (swapped) {
        std::swap(pageA, pageB);
        std::swap(bestMax, bestMin);
        std::swap(hasA, hasB);
    }
    if (hasB && (hasA || bestMin - need <= 500))
        return pageB;
    swapped = false;
    return hasE ? pageE : 0;
}

uint32_t BestSlot(const std::vector<RefSlot>& page, uint32_t need) {
    uint32_t best = 0, bestAlloc = UINT32_MAX, empty = 0;
    for (uint32_t n = 1; n <= kSlots; ++n) {
        if (!page[n].Free())
            continue;
        if (page[n].alloc == 0) {
            if (empty == 0)
                empty = n;
        } else if (page[n].alloc >= need && page[n].alloc < bestAlloc) {
            best = n;
            bestAlloc = page[n].alloc;
        }
    }
    return best != 0 ? best : empty;
}

uint32_t FirstFitSlot(const std::vector<RefSlot>& page, uint32_t need) {
    for (uint32_t n = 1; n <= kSlots; ++n) {
        if (page[n].Free() && (page[n].alloc == 0 || page[n].alloc >= need))
            return n;
    }
    return 0;
}

bool Accept(const std::vector<RefSlot>& page, uint32_t slot, uint32_t need) {
    return page[slot].alloc == 0 || double(page[slot].alloc) <= 1.3 * double(need);
}

RefChoice Choose(const RefIndex& index, uint32_t need) {
    std::map<uint32_t, RefInfo> map;
    for (uint32_t p = 0; p < index.size(); ++p)
        map[p] = Summarise(index[p]);
    bool swapped = false;
    const uint32_t candidate = CandidatePage(map, need, swapped);
    if (candidate < index.size()) {
        const uint32_t slot = BestSlot(index[candidate], need);
        if (slot != 0 && Accept(index[candidate], slot, need))
            return {candidate, slot, swapped ? Rule::CandidateSwapped : Rule::Candidate};
    }
    for (const bool loose : {false, true}) {
        for (uint32_t p = 0; p < index.size(); ++p) {
            if (!map[p].hasFree)
                continue;
            const uint32_t slot = loose ? FirstFitSlot(index[p], need) : BestSlot(index[p], need);
            if (slot != 0 && (loose || Accept(index[p], slot, need)))
                return {p, slot, loose ? Rule::FirstFitPass : Rule::BestPass};
        }
    }
    return {uint32_t(index.size()), 1, Rule::NewPage};
}

bool Locate(const RefIndex& index, const Key& key, uint32_t& page, uint32_t& slot) {
    for (page = 0; page < index.size(); ++page) {
        for (slot = 1; slot <= kSlots; ++slot) {
            if (index[page][slot].key == key)
                return true;
        }
    }
    return false;
}

// Stored lengths that meet the thresholds of the choice: empty records, which leave
// empty slots behind, lengths within 200 and 500 bytes of free allocations and at 1.3
// times them, and now and then one too long for any free allocation.
uint32_t PickSize(std::mt19937& random) {
    switch (random() % 10) {
    case 0:
        return random() % 4 == 0 ? 0 : 1 + random() % 40;
    case 1:
    case 2:
        return 100 + random() % 31;
    case 3:
        return 900 + random() % 2000;
    default:
        return 120 + random() % 500;
    }
}

class CBlobDBSlotChoiceTest : public BlobDBFixture {};

TEST_F(CBlobDBSlotChoiceTest, EverySetTakesTheSlotThatTheStoredIndexNames) {
    const QString path = Path();
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(path, 0), 10001u);
    std::mt19937 random(20240917);
    std::vector<uint32_t> live;
    std::array<int, size_t(Rule::Count)> rulesSeen{};
    RefIndex index = ReadIndex(path);
    uint32_t nextOid = 1;
    for (int step = 0; step < 5200; ++step) {
        SCOPED_TRACE(step);
        const uint32_t dice = random() % 100;
        // The first steps fill more than one page; then the mix frees and reuses slots.
        if (step > 2100 && dice < 30 && !live.empty()) {
            const size_t at = random() % live.size();
            ASSERT_EQ(db.Remove(K(1, live[at])), 10001u);
            live[at] = live.back();
            live.pop_back();
        } else if (step > 2100 && dice < 33) {
            ASSERT_EQ(db.Close(), 10001u);
            ASSERT_EQ(db.Open(path, false), 10001u);
            continue;
        } else {
            const bool replace = step > 2100 && dice < 75 && !live.empty();
            const uint32_t oid = replace ? live[random() % live.size()] : nextOid++;
            const uint32_t size = PickSize(random);
            const RefChoice expected = Choose(index, size);
            ASSERT_EQ(db.Set(K(1, oid), Random(size, oid).data(), size, random() % 3 == 0 ? 50 : 0),
                      10001u);
            if (!replace)
                live.push_back(oid);
            index = ReadIndex(path);
            uint32_t page = 0, slot = 0;
            ASSERT_TRUE(Locate(index, K(1, oid), page, slot));
            ASSERT_EQ(page, expected.page) << "need " << size;
            ASSERT_EQ(slot, expected.slot) << "need " << size;
            ++rulesSeen[size_t(expected.rule)];
            continue;
        }
        index = ReadIndex(path);
    }
    for (size_t rule = 0; rule < rulesSeen.size(); ++rule)
        EXPECT_GT(rulesSeen[rule], 0) << "rule " << rule << " never chose a slot";
}

// A close fit ends the walk over the pages: a later page whose free allocation is
// tighter still is not weighed, so the earlier page gives the slot.
TEST_F(CBlobDBSlotChoiceTest, TheFirstCloseFitWinsOverATighterOneOnALaterPage) {
    const QString path = Path();
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(path, 0), 10001u);
    for (uint32_t oid = 1; oid <= 2001; ++oid) {
        const uint32_t size = oid == 1 ? 250 : (oid == 2001 ? 210 : 1);
        ASSERT_EQ(db.Set(K(1, oid), Random(size, oid).data(), size, 0), 10001u);
    }
    ASSERT_EQ(db.Remove(K(1, 1)), 10001u);
    ASSERT_EQ(db.Remove(K(1, 2001)), 10001u);
    const RefChoice expected = Choose(ReadIndex(path), 200);
    EXPECT_EQ(expected.page, 0u);
    EXPECT_EQ(expected.slot, 1u);
    ASSERT_EQ(db.Set(K(2, 1), Random(200).data(), 200, 0), 10001u);
    uint32_t page = 0, slot = 0;
    ASSERT_TRUE(Locate(ReadIndex(path), K(2, 1), page, slot));
    EXPECT_EQ(page, expected.page);
    EXPECT_EQ(slot, expected.slot);
}

// A free slot that claims an allocation of 4,294,967,295 bytes (only a damaged or
// hand-made file has one) is never the best fit of its page: the empty slot beside it
// is taken, as files written so far had it.
TEST_F(CBlobDBSlotChoiceTest, AnAllocationOfFourGigabytesIsNeverTheBestFit) {
    const QString path = Path();
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(path, 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), Random(300).data(), 300, 0), 10001u);
        ASSERT_EQ(db.Remove(K(1, 1)), 10001u);
    }
    Bytes file = ReadFile(path);
    Put32(file, size_t(U64(file, 18)) + 4 + 28 + 16, UINT32_MAX);
    WriteFile(path, file);
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(path, false), 10001u);
    const RefChoice expected = Choose(ReadIndex(path), 100);
    EXPECT_EQ(expected.slot, 2u);
    ASSERT_EQ(db.Set(K(1, 2), Random(100).data(), 100, 0), 10001u);
    uint32_t page = 0, slot = 0;
    ASSERT_TRUE(Locate(ReadIndex(path), K(1, 2), page, slot));
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(slot, expected.slot);
}

} // namespace
