#include "qdlblobdb.h"

#include "BlobDBInternal.h"
#include "BlobFreeSlots.h"
#include "JournalFile.h"
#include "LittleEndian.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace BlobDB;

// The index machinery: the page buffer, the free-slot summary of the pages, the choice
// of a slot for a record, and the two journalled changes of the file's structure.

namespace {
uint32_t SlotAlloc(const uint8_t* slot) {
    return TQLE::Get32(slot + 16);
}
} // namespace

int64_t CQDLBlobDB::IndexEntryOfsOnDisk(const SDBIAddress& address) const {
    return int64_t(m_header.IndexOfs + 4 + uint64_t(address.Page) * m_pageSize +
                   uint64_t(address.Slot) * SDBIndex::kSize);
}

CQDLBlobDB::SDBIndex CQDLBlobDB::PageSlot(uint32_t slot) const {
    return SDBIndex::Decode(SlotBytes(slot));
}

void CQDLBlobDB::LoadPage(uint32_t page) {
    Check(page < m_header.Pages);
    const uint8_t* buffer = m_pageBuffer.get();
    const uint64_t offset = m_header.IndexOfs + 4 + uint64_t(page) * m_pageSize;
    if (m_pageOffset == offset && std::memcmp(buffer, kPageTag, 4) == 0 &&
        TQLE::Get32(buffer + 4) == page)
        return;
    DropPage();
    char tag[4];
    ReadAt(m_header.IndexOfs, tag, 4);
    if (std::memcmp(tag, kIndexTag, 4) != 0) {
        LogErrorText(u"INDEX CORRUPTED - WRONG PAGE HEADER!");
        QDL_THROW(TQErrDB::BadIndex);
    }
    ReadAt(offset, m_pageBuffer.get(), m_pageSize);
    m_pageOffset = offset;
}

void CQDLBlobDB::AddToPageMap(uint32_t page, bool reload) {
    if (m_pageMap.Find(page)) {
        if (!reload)
            return;
        m_pageMap.Erase(page);
    }
    LoadPage(page);
    m_pageMap.Put(page, FreeSlotsOf(page).Summary());
}

void CQDLBlobDB::ClearPageMap(uint32_t page) {
    m_pageMap.Erase(page);
}

// The free slots of a page are read from the page once; from then on every write of
// one of its slots keeps them (IndexWritten).
const CBlobFreeSlots& CQDLBlobDB::FreeSlotsOf(uint32_t page) {
    if (const CBlobFreeSlots* known = m_pageMap.FreeSlots(page))
        return *known;
    LoadPage(page);
    return m_pageMap.AddFreeSlots(page, m_pageBuffer.get());
}

void CQDLBlobDB::IndexWritten(uint64_t offset, const void* data, uint32_t n) {
    const uint64_t base = m_header.IndexOfs + 4;
    if (n == 0 || offset + n <= base)
        return;
    const uint64_t from = offset > base ? offset - base : 0;
    const uint64_t first = from / m_pageSize;
    const uint64_t within = from % m_pageSize;
    if (offset >= base && n == SDBIndex::kSize && within != 0 && within % SDBIndex::kSize == 0 &&
        first <= UINT32_MAX) {
        m_pageMap.SlotWritten(uint32_t(first), uint32_t(within / SDBIndex::kSize),
                              static_cast<const uint8_t*>(data));
        return;
    }
    const uint64_t last = (offset + n - 1 - base) / m_pageSize;
    m_pageMap.PagesWritten(uint32_t(std::min<uint64_t>(first, UINT32_MAX)),
                           uint32_t(std::min<uint64_t>(last, UINT32_MAX)));
}

uint32_t CQDLBlobDB::FindIndexEntry(uint32_t page, const SSelector& key) {
    try {
        LoadPage(page);
        AddToPageMap(page, false);
        for (uint32_t slot = 1; slot <= kSlotsPerPage; ++slot) {
            const uint8_t* bytes = SlotBytes(slot);
            if (TQLE::Get16(bytes) == key.Selector && TQLE::Get32(bytes + 4) == key.Oid)
                return slot;
        }
        LogError(TQErr::NotFound);
    } catch (...) {
        LogError(LogCaught());
    }
    return 0;
}

// dataEnd rises to the end of the allocation of every record in the page.
void CQDLBlobDB::LoadPageIntoIndex(uint32_t page, uint64_t fileLength, uint64_t& dataEnd) {
    AddToPageMap(page, true);
    const uint8_t* buffer = m_pageBuffer.get();
    if (std::memcmp(buffer, kPageTag, 4) != 0)
        FailIndex(u"INDEX CORRUPTED - WRONG PAGE HEADER!");
    if (TQLE::Get32(buffer + 4) != page)
        FailIndex(u"INDEX CORRUPTED - WRONG PAGE NO#!");
    for (uint32_t slotNo = 1; slotNo <= kSlotsPerPage; ++slotNo) {
        SDBIndex slot = PageSlot(slotNo);
        if (slot.Key.IsFree())
            continue;
        if (slot.Alloc < slot.CmprSize) {
            Check(false);
            slot.CmprSize = slot.Alloc;
        }
        // Lengths read from the file size the reads and buffers later on: a record that
        // would reach past the end of the file means the index is damaged.
        if (slot.Offset < kDataStart || slot.Offset > fileLength ||
            fileLength - slot.Offset < uint64_t(kRecordHeaderSize) + slot.CmprSize)
            FailIndex(u"INDEX CORRUPTED - RECORD OUTSIDE FILE!");
        if (!SizeFitsStream(slot.Size, slot.CmprSize))
            FailIndex(u"INDEX CORRUPTED - RECORD SIZE BEYOND ITS STREAM!");
        dataEnd = std::max(dataEnd, slot.Offset + kRecordHeaderSize + slot.Alloc);
        // A key in two slots is what a stopped write once left: which of the records is
        // the acknowledged one cannot be told here.
        if (!m_index.try_emplace(slot.Key, SIndex{slot.Offset, page, slot.Size, slot.CmprSize,
                                                  nullptr})
                 .second)
            FailIndex(u"INDEX CORRUPTED - KEY IN TWO SLOTS!");
        ++m_selectorCounts[slot.Key.Selector];
    }
}

void CQDLBlobDB::LoadIndex() {
    LogInfo(u"+ Loading index from disk", 2);
    // Free slots known from an earlier file must not stand for the pages of this one.
    m_pageMap.clear();
    m_selectorCounts.clear();
    ClearIndex();
    const auto fileLength = uint64_t(GetFileSize());
    uint64_t dataEnd = kDataStart;
    for (uint32_t page = 0; page < m_header.Pages; ++page) {
        try {
            LoadPageIntoIndex(page, fileLength, dataEnd);
        } catch (...) {
            LogError(TQErr::Unknown);
            throw;
        }
    }
    // New space begins at DataNext: a record reaching past it would be written over by
    // the next record placed there.
    if (dataEnd > m_header.DataNext)
        FailIndex(u"INDEX CORRUPTED - RECORD BEYOND NEXT DATA OFFSET!");
    LogFormat(u"  %lu index entries loaded", 2, uint32_t(m_index.size()));
    LogInfo(u"- Loading index from disk", 2);
}

// ---- choice of a slot ----

bool CQDLBlobDB::AcceptSlot(uint32_t slot, uint32_t need) const {
    const uint32_t alloc = SlotAlloc(SlotBytes(slot));
    return alloc == 0 || double(alloc) <= 1.3 * double(need);
}

// One pass over all pages: the best slot of each page under the 1.3 rule, or (loose)
// the first slot that holds the record at all.
uint32_t CQDLBlobDB::PassOverPages(uint32_t need, bool loose, SDBIAddress& address) {
    for (uint32_t page = 0; page < m_header.Pages; ++page) {
        // A page known to be full is skipped without being read: once every page is full,
        // reading them all for each new page would make filling the file quadratic.
        if (const SPageInfo* known = m_pageMap.Find(page); known && !known->HasFree)
            continue;
        LoadPage(page);
        AddToPageMap(page, false);
        const SPageInfo& info = *m_pageMap.Find(page);
        if (!info.HasEmpty && !info.HasFree)
            continue;
        const CBlobFreeSlots& freeSlots = FreeSlotsOf(page);
        const uint32_t slot = loose ? freeSlots.FirstFitSlot(need) : freeSlots.BestSlot(need);
        if (slot != 0 && (loose || AcceptSlot(slot, need))) {
            address = {page, slot};
            return slot;
        }
    }
    return 0;
}

uint32_t CQDLBlobDB::ChooseSlot(uint32_t need, SDBIAddress& address) {
    if (m_pageMap.Count() < m_header.Pages) {
        for (uint32_t page = 0; page < m_header.Pages; ++page) {
            LoadPage(page);
            AddToPageMap(page, true);
        }
    }
    const uint32_t candidate = m_pageMap.CandidatePage(need);
    if (candidate < m_header.Pages) {
        address.Page = candidate;
        LoadPage(candidate);
        AddToPageMap(candidate, false);
        const uint32_t slot = FreeSlotsOf(candidate).BestSlot(need);
        if (slot != 0 && AcceptSlot(slot, need)) {
            address.Slot = slot;
            return slot;
        }
    }
    if (const uint32_t slot = PassOverPages(need, false, address))
        return slot;
    return PassOverPages(need, true, address);
}

uint32_t CQDLBlobDB::AllocIndexEntry(const SSelector& key, uint32_t need, SDBIndex& slot,
                                     SDBIAddress& address) {
    try {
        address = {};
        if (ChooseSlot(need, address) != 0) {
            slot = PageSlot(address.Slot);
            if (slot.Alloc == 0)
                ++m_header.Allocs;
            else
                ++m_header.ReAllocs;
        } else {
            const uint32_t code = AllocIndexPage();
            if (code != TQErr::Ok) {
                LogError(code, u"Failed to allocate new index page");
                LogError(code, u"Failed to allocate new index entry");
                return code;
            }
            address = {m_header.Pages - 1, 1};
            slot = SDBIndex{};
            ++m_header.Allocs;
        }
        slot.Key = key;
        slot.Size = 0;
        slot.CmprSize = 0;
        return TQErr::Ok;
    } catch (...) {
        const uint32_t code = LogCaught();
        LogErrorText(u"Failed to allocate new index entry");
        return code;
    }
}

// ---- journalled changes ----

uint32_t CQDLBlobDB::CheckWritable() const {
    const uint32_t code =
        !IsOpen() ? TQErrDB::NotOpen : (IsReadOnly() ? TQErrDB::ReadOnly : TQErr::Ok);
    if (code != TQErr::Ok)
        LogError(code);
    return code;
}

void CQDLBlobDB::SaveImage(CJournalFile& journal, uint32_t n) {
    journal.SaveBeforeImage(n, m_file);
    JournalStep();
}

void CQDLBlobDB::WriteJournalledHeader(CJournalFile& journal, const SDBHeader& header,
                                       bool& headerWritten) {
    // The before-image is read through the same stream, so it is taken before the
    // running checksum of the header begins.
    m_file.Seek(0, CTQFile::SeekBegin);
    SaveImage(journal, kHeaderBlock);
    headerWritten = true;
    WriteHeader(header);
    JournalStep();
}

void CQDLBlobDB::WriteZeros(uint64_t from, uint64_t to, CJournalFile& journal) {
    const std::vector<uint8_t> zeros(size_t(std::min<uint64_t>(kEraseChunk, to - from)), 0);
    for (uint64_t at = from; at < to;) {
        const auto n = uint32_t(std::min<uint64_t>(zeros.size(), to - at));
        m_file.Seek(int64_t(at), CTQFile::SeekBegin);
        SaveImage(journal, n);
        WriteAt(at, zeros.data(), n);
        JournalStep();
        at += n;
    }
}

void CQDLBlobDB::FinishJournal(CJournalFile& journal, bool consistent) {
    if (consistent) {
        try {
            m_file.Flush();
            journal.Close(true);
        } catch (...) {
            LogCaught();
        }
        return;
    }
    // The file could not be put back: the journal stays for the next open to replay,
    // and nothing more may be written to the file until then.
    try {
        journal.Close(false);
    } catch (...) {
        LogCaught();
    }
    AbandonFile();
}

uint32_t CQDLBlobDB::AllocIndexPage() {
    if (const uint32_t code = CheckWritable(); code != TQErr::Ok)
        return code;
    LogInfo(u"+ Alloc new index page", 2);
    SyncGroup();
    // The journal of these changes takes the name the shared one of Set and Remove holds.
    DropOpJournal();
    const auto length = uint64_t(m_file.GetFileSize());
    const SDBHeader copy = m_header;
    bool headerWritten = false;
    CJournalFile journal(m_log);
    try {
        journal.Create(CJournalFile::GetJournalName(m_file.Name()));
        DropPage();
        uint8_t* page = m_pageBuffer.get();
        std::memset(page, 0, m_pageSize);
        std::memcpy(page, kPageTag, 4);
        TQLE::Put32(page + 4, m_header.Pages);
        // The page goes where pages are read, also when an earlier failure left bytes
        // behind the last page; the file then ends after it.
        const uint64_t at = m_header.IndexOfs + 4 + uint64_t(m_header.Pages) * m_pageSize;
        m_file.Seek(0, CTQFile::SeekEnd);
        SaveImage(journal, m_pageSize);
        for (uint64_t from = at; from < length; from += kEraseChunk) {
            m_file.Seek(int64_t(from), CTQFile::SeekBegin);
            SaveImage(journal, uint32_t(std::min<uint64_t>(kEraseChunk, length - from)));
        }
        WriteAt(at, page, m_pageSize);
        SetEnd(at + m_pageSize);
        JournalStep();
        SDBHeader next = m_header;
        ++next.Pages;
        WriteJournalledHeader(journal, next, headerWritten);
        m_header = next;
        m_pageMap.Put(next.Pages - 1, SPageInfo{0, 0, true, true});
        FinishJournal(journal, true);
    } catch (...) {
        const uint32_t code = LogCaught();
        LogInfo(u"Running rollback for AllocIndexPage()", 2);
        m_header = copy;
        bool consistent = true;
        try {
            if (headerWritten)
                WriteHeader(copy);
            SetEnd(length);
        } catch (...) {
            LogCaught();
            consistent = false;
        }
        LogError(code);
        LogInfo(u"- Done", 2);
        FinishJournal(journal, consistent);
        return code;
    }
    LogInfo(u"- Done", 2);
    return TQErr::Ok;
}

void CQDLBlobDB::LogResizePlan(uint64_t length, uint64_t step, uint64_t newIndex,
                               uint64_t newLength) const {
    LogFormat(u"  File Name.............: %s", 4, m_file.Name());
    LogFormat(u"  Old Size..............: %I64u", 4, length);
    LogFormat(u"  Old IndexOfs..........: %I64u", 4, m_header.IndexOfs);
    LogFormat(u"  New Size..............: %I64u", 4, newLength);
    LogFormat(u"  Grown by..............: %lu", 4, uint32_t(step));
    LogFormat(u"  Header.DataNext.......: %I64u", 4, m_header.DataNext);
    LogFormat(u"  New IndexOfs..........: %I64u", 4, newIndex);
    LogFormat(u"  File Space............: %I64u", 4, newIndex - m_header.DataNext);
}

void CQDLBlobDB::MoveIndex(SResize& r, CJournalFile& journal) {
    journal.Create(CJournalFile::GetJournalName(m_file.Name()));
    DropPage();
    m_pageMap.clear();
    m_file.Seek(0, CTQFile::SeekEnd);
    SaveImage(journal, 0);
    SetEnd(r.newLength);
    JournalStep();

    m_file.Seek(int64_t(r.newIndex), CTQFile::SeekBegin);
    SaveImage(journal, 4);
    WriteAt(r.newIndex, kIndexTag, 4);
    JournalStep();
    LogFormat(u"  Index tag written to..: %I64u", 4, r.newIndex + 4);

    const uint64_t indexBytes = uint64_t(m_header.Pages) * m_pageSize;
    if (indexBytes > UINT32_MAX)
        QDL_THROW(TQErrDB::BadIndex);
    LogFormat(u"  DB index has %lu pages x %lu bytes = %lu bytes", 2, m_header.Pages, m_pageSize,
              uint32_t(indexBytes));
    std::vector<uint8_t> pages(indexBytes);
    LogInfo(u" Bytes for Page buffer allocated", 2);
    m_file.Seek(int64_t(m_header.IndexOfs + 4), CTQFile::SeekBegin);
    LogInfo(u"  Position updated", 2);
    m_file.Read(pages.data(), uint32_t(indexBytes));
    LogInfo(u"  Old index read", 2);
    m_file.Seek(int64_t(r.newIndex + 4), CTQFile::SeekBegin);
    LogInfo(u"  Position updated", 2);
    if (indexBytes > 0) {
        SaveImage(journal, uint32_t(indexBytes));
        WriteAt(r.newIndex + 4, pages.data(), uint32_t(indexBytes));
        JournalStep();
    }
    LogInfo(u"  Moved old index to new location in file", 2);
}

void CQDLBlobDB::ResizeSteps(SResize& r, CJournalFile& journal) {
    MoveIndex(r, journal);
    SDBHeader next = m_header;
    next.IndexOfs = r.newIndex;
    WriteJournalledHeader(journal, next, r.headerWritten);

    const uint64_t oldIndex = r.copy.IndexOfs;
    LogFormat(u"  Erasing old index from %I64u, %I64u bytes", 4, oldIndex, r.newIndex - oldIndex);
    r.erasing = true;
    // Beyond the old end of the file the growth has already made zeros.
    WriteZeros(oldIndex, std::min(r.newIndex, r.length), journal);
    LogInfo(u"  Index cleared", 2);

    char tag[4];
    ReadAt(r.newIndex, tag, 4);
    if (std::memcmp(tag, kIndexTag, 4) != 0) {
        LogError(TQErrDB::BadIndex, u"To many bytes written during Resize()");
        QDL_THROW(TQErrDB::BadIndex);
    }
    m_header = next;
}

bool CQDLBlobDB::RollbackResize(const SResize& r) {
    LogInfo(u"Running rollback for Resize()", 2);
    DropPage();
    m_pageMap.clear();
    try {
        if (r.erasing) {
            LogInfo(u"Restoring old index", 2);
            std::vector<uint8_t> pages(uint64_t(r.copy.Pages) * m_pageSize);
            ReadAt(r.newIndex + 4, pages.data(), uint32_t(pages.size()));
            WriteAt(r.copy.IndexOfs, kIndexTag, 4);
            WriteAt(r.copy.IndexOfs + 4, pages.data(), uint32_t(pages.size()));
            LogInfo(u"Done!", 2);
        }
        m_header = r.copy;
        if (r.headerWritten)
            WriteHeader(r.copy);
        WriteAt(r.copy.IndexOfs, kIndexTag, 4);
        SetEnd(r.length);
        return true;
    } catch (...) {
        m_header = r.copy;
        LogCaught(false);
        return false;
    }
}

uint32_t CQDLBlobDB::Resize() {
    if (const uint32_t code = CheckWritable(); code != TQErr::Ok)
        return code;
    LogInfo(u"+ Resize", 2);
    SyncGroup();
    // The journal of these changes takes the name the shared one of Set and Remove holds.
    DropOpJournal();
    SResize r;
    r.copy = m_header;
    r.length = uint64_t(m_file.GetFileSize());
    const uint64_t indexBytes = uint64_t(m_header.Pages) * m_pageSize;
    uint64_t step = std::max<uint64_t>({m_growStep, r.length / 20, kMinGrowth});
    step = std::max<uint64_t>(step, indexBytes + kMinGrowth + 4);
    m_growStep = uint32_t(std::min<uint64_t>(step, UINT32_MAX));
    r.newIndex = m_header.IndexOfs + step;
    r.newLength = r.newIndex + 4 + indexBytes;
    LogResizePlan(r.length, step, r.newIndex, r.newLength);
    CJournalFile journal(m_log);
    try {
        ResizeSteps(r, journal);
        FinishJournal(journal, true);
    } catch (...) {
        const uint32_t code = LogCaught();
        const bool consistent = RollbackResize(r);
        LogError(code);
        LogInfo(u"- Error", 2);
        FinishJournal(journal, consistent);
        return code;
    }
    LogInfo(u"- Done", 2);
    return TQErr::Ok;
}
