/*
 * Checks an open blob database by comparing three views of the same records: the in-memory index,
 * the index pages on disk and the record headers in the data area. SelfTest forgets cached pages
 * and hands over to one SSelfTestRun, whose Run takes the stages in a fixed order: header, memory
 * index, disk index, then a table scan if nothing was wrong so far. The stages share counters and
 * flags in that object, and these decide whether the repair runs before the verdict is written.
 * Text goes to the report and the error count to the caller's variable, while the return code
 * tells only whether the test itself could be carried out.
 */
#include "qdlblobdb.h"

#include "BlobDBInternal.h"
#include "LittleEndian.h"
#include "OptimizeRun.h"
#include "TQFormat.h"
#include "TQResultCodes.h"

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

using namespace BlobDB;

// The self test reads the whole index and walks the data area, writes what it finds into
// a report (UTF-16LE text without a mark) and repairs a damaged index by an optimisation.

namespace {
constexpr auto kProgressEvery = std::chrono::seconds(5);
} // namespace

// State of a single test run. It holds references to the database, the report and the caller's
// error counter, so it must not outlive the SelfTest call that creates it.
struct CQDLBlobDB::SSelfTestRun {
    SSelfTestRun(CQDLBlobDB& owner, CTQFile& out, uint32_t& count)
        : db(owner), report(out), errors(count), errorsOnEntry(count) {}

    void Run();

private:
    template <class... A> void Write(QStringView format, const A&... args);
    void Progress();
    // Counts one finished step, which is an index entry, a page slot or a scanned record, and
    // gives Progress the chance to notify.
    void Unit() {
        ++workDone;
        Progress();
    }
    SDBRecordHeader RecordAt(uint64_t offset);
    void HeaderBlock();
    void HeaderChecks();
    void HeaderFaults(const SDBRecordHeader& h);
    void MemoryIndex();
    void MemoryRecord(const SSelector& key, const SIndex& record);
    void DiskIndex();
    bool DiskPage(uint32_t page);
    void DiskSlot(const SDBIndex& slot);
    void MendRecord(const SDBIndex& slot, const SDBRecordHeader& found);
    bool TableScan();
    void Repair();
    void Verdict();

    CQDLBlobDB& db;
    CTQFile& report;
    // Refers to the caller's counter, so the errors found up to an exception are still there after
    // SelfTest returns.
    uint32_t& errors;
    // The counter is added to and never reset. If the caller passes 5 and the run finds nothing,
    // it stays 5, and Verdict compares it with this value rather than with zero.
    const uint32_t errorsOnEntry;
    uint64_t fileLength = 0;
    // Index problems are collected apart from errors. Repair adds them to the caller's count only
    // when the repair is not run or fails.
    uint32_t indexErrors = 0;
    // Once set, this ends the walk over the index pages at the next page and makes Run choose the
    // repair.
    bool indexDamaged = false;
    bool repaired = false;
    // Slots of the disk index with a key that is not free. DiskIndex has to run before the
    // comparisons in Run and TableScan, which rely on this total.
    uint32_t slotsInUse = 0;
    uint64_t workDone = 0;
    // Starts at 1, and Run keeps it at 1 or more, because Progress divides by it.
    uint64_t workTotal = 1;
    std::chrono::steady_clock::time_point lastProgress;
    // Totals for one index page, reset by DiskPage before it goes through the slots.
    struct SPageSums {
        uint64_t size = 0;
        uint64_t alloc = 0;
        uint64_t stored = 0;
        uint32_t free = 0;
    } sums;
};

template <class... A> void CQDLBlobDB::SSelfTestRun::Write(QStringView format, const A&... args) {
    report.WriteString(TQFormat(format, args...));
}

// Called for every step but notifies only when more than kProgressEvery has passed since the last
// time, so a large database does not flood the callback.
void CQDLBlobDB::SSelfTestRun::Progress() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress <= kProgressEvery)
        return;
    lastProgress = now;
    // With 150 of 200 steps done this reports 75. The total is an estimate, as the table scan also
    // counts free records, so the value is capped at 100.
    db.Notify(eCBProgress, 0, uint32_t(std::min<uint64_t>(100, workDone * 100 / workTotal)), 0,
              nullptr);
}

// A record header that would lie beyond the end of the file reads as zero bytes: it
// matches nothing and is reported, instead of ending the run.
SDBRecordHeader CQDLBlobDB::SSelfTestRun::RecordAt(uint64_t offset) {
    uint8_t raw[SDBRecordHeader::kSize] = {};
    // The order of the two tests matters because the numbers are unsigned. With a file length of
    // 1000 and an offset of 1001 the subtraction alone would wrap to a huge value and let the read
    // through.
    if (offset <= fileLength && fileLength - offset >= SDBRecordHeader::kSize)
        db.ReadAt(offset, raw, SDBRecordHeader::kSize);
    return SDBRecordHeader::Decode(raw);
}

void CQDLBlobDB::SSelfTestRun::HeaderBlock() {
    const SDBHeader& h = db.m_header;
    Write(u"\r\n-- QDL BLOB DATABASE --------- \r\n");
    Write(u"Running self test for database %s\r\n", db.m_file.Name());
    Write(u"Version....................:  %lu\r\n", uint32_t(h.Version));
    Write(u"File size..................:  %0.0f\r\n", double(fileLength));
    Write(u"Records from index.........:  %lu\r\n", uint32_t(db.m_index.size()));
    Write(u"Index starts at............:  %0.0f\r\n", double(h.IndexOfs));
    Write(u"Pages in index.............:  %lu\r\n", h.Pages);
    Write(u"Next data offset...........:  %0.0f\r\n", double(h.DataNext));
    Write(u"\r\n");
    Write(u"Allocs.....................:  %lu\r\n", h.Allocs);
    Write(u"ReAllocs...................:  %lu\r\n", h.ReAllocs);
    Write(u"Removes....................:  %lu\r\n", h.Removes);
    Write(u"Sets.......................:  %lu\r\n", h.Sets);
    Write(u"Gets.......................:  %lu\r\n", h.Gets);
    Write(u"Last optimized.............:  %lu\r\n", h.LastOptimized);
}

void CQDLBlobDB::SSelfTestRun::HeaderChecks() {
    const SDBHeader& h = db.m_header;
    Write(u"\nChecking header information\r\n");
    if (h.HasMagic()) {
        Write(u"  Index ID is valid\r\n");
    } else {
        Write(u"  ERROR: Index ID invalid!\r\n");
        ++errors;
    }
    if (h.IndexOfs >= fileLength)
        return;
    char tag[4] = {};
    // Reads no further than the end of the file. With a length of 1000 and an index offset of 998,
    // two bytes are read and the other two stay zero.
    db.ReadAt(h.IndexOfs, tag, uint32_t(std::min<uint64_t>(4, fileLength - h.IndexOfs)));
    if (std::memcmp(tag, kIndexTag, 4) == 0) {
        Write(u"  Index offset is valid\r\n");
    } else {
        Write(u"  ERROR: Index offset invalid!\r\n");
        ++errors;
    }
    if (h.DataNext < fileLength) {
        Write(u"  DataNext is valid\r\n");
    } else {
        Write(u"  ERROR: DataNext is invalid!\r\n");
        ++errors;
    }
    // Equal values are accepted, since the data area may reach right up to the index.
    if (h.DataNext > h.IndexOfs) {
        Write(u"  ERROR: DataNext does not match index offset!\r\n");
        ++errors;
    }
}

// What is wrong with a record header in itself, one line each.
void CQDLBlobDB::SSelfTestRun::HeaderFaults(const SDBRecordHeader& h) {
    if (h.Used == 0)
        Write(u"    Record marked as free\r\n");
    if (h.CmprSize > h.Size)
        Write(u"    CmpSize > Size\r\n");
    if (h.CmprSize > h.Alloc)
        Write(u"    CmpSize > Alloc\r\n");
    if (!h.HasMagic())
        Write(u"    Missing Magic\r\n");
}

// Compares one in-memory entry with the header stored at its offset. A mismatch raises errors but
// neither indexErrors nor indexDamaged, so it does not start a repair by itself.
void CQDLBlobDB::SSelfTestRun::MemoryRecord(const SSelector& key, const SIndex& record) {
    const SDBRecordHeader h = RecordAt(record.Offset);
    const bool keyMatches = h.Selector == key.Selector && h.Oid == key.Oid;
    if (keyMatches && h.Size == record.Size && h.CmprSize == record.CmprSize &&
        h.CmprSize <= h.Size && h.Used != 0 && h.HasMagic())
        return;
    ++errors;
    Write(u"ERROR [%lu.%lu]Record does not match in-memory index entry! \r\n",
          uint32_t(key.Selector), key.Oid);
    if (!keyMatches)
        Write(u"    Selector mismatch\r\n");
    HeaderFaults(h);
    if (h.Size != record.Size)
        Write(u"    Size mismatch\r\n");
    if (h.CmprSize != record.CmprSize)
        Write(u"    CmprSize mismatch\r\n");
}

void CQDLBlobDB::SSelfTestRun::MemoryIndex() {
    Write(u"\nChecking in-memory index\r\n");
    // An ordered map, so the totals are written in ascending order of selector.
    std::map<uint16_t, uint32_t> perSelector;
    for (const auto& [key, record] : db.m_index) {
        MemoryRecord(key, record);
        ++perSelector[key.Selector];
        Unit();
    }
    Write(u"\r\n");
    for (const auto& [selector, count] : perSelector)
        Write(u"Entries for selector %4lu: %lu\r\n", uint32_t(selector), count);
}

// A record header that names the slot's key but disagrees in its lengths is rewritten
// from the slot. A database opened read-only is only reported on.
void CQDLBlobDB::SSelfTestRun::MendRecord(const SDBIndex& slot, const SDBRecordHeader& found) {
    // The header names another key, so the space may belong to a different record. Writing the
    // slot's values over it would destroy that header, so it is left for the optimisation.
    if (found.Selector != slot.Key.Selector || found.Oid != slot.Key.Oid) {
        Write(u"    Record selector mismatch. Index corrupted. Run optimize to repair this\r\n");
        return;
    }
    if (db.IsReadOnly()) {
        Write(u"    Record selector matches. Database opened read-only: record not updated.\r\n");
        return;
    }
    Write(u"    Record selector matches. Updating record on disk.\r\n");
    // Every length comes from the slot, including Alloc, which sets the distance to the following
    // record when the data area is walked.
    SDBRecordHeader mended;
    mended.Used = 1;
    mended.Selector = slot.Key.Selector;
    mended.Oid = slot.Key.Oid;
    mended.Alloc = slot.Alloc;
    mended.Size = slot.Size;
    mended.CmprSize = slot.CmprSize;
    uint8_t raw[SDBRecordHeader::kSize];
    mended.Encode(raw);
    db.WriteAt(slot.Offset, raw, SDBRecordHeader::kSize);
}

// Takes one slot of an index page, adds it to the page totals and, if it is in use, checks it
// against the record header it points to.
void CQDLBlobDB::SSelfTestRun::DiskSlot(const SDBIndex& slot) {
    sums.size += slot.Size;
    sums.alloc += slot.Alloc;
    sums.stored += slot.CmprSize;
    // Free slots are counted in the size totals above but have no key to look up, so they end here
    // and do not raise slotsInUse.
    if (slot.Key.IsFree()) {
        ++sums.free;
        return;
    }
    // Only writes a line for each slot beyond the expected number. The difference itself is
    // counted once, in Run, after all pages.
    if (++slotsInUse > db.m_index.size())
        Write(u"ERROR: Disk-Index exceeds in-memory index\r\n");
    const SDBRecordHeader h = RecordAt(slot.Offset);
    const bool matches = h.Selector == slot.Key.Selector && h.Oid == slot.Key.Oid &&
                         h.Alloc == slot.Alloc && h.Size == slot.Size &&
                         h.CmprSize == slot.CmprSize && h.CmprSize <= h.Size &&
                         h.CmprSize <= h.Alloc && h.Used != 0 && h.HasMagic();
    // Reached with a sound record that memory does not know. With an empty in-memory index this
    // would be written for every slot, so the test is skipped then and the difference in counts in
    // Run reports it instead.
    if (matches && !db.m_index.empty() && !db.m_index.contains(slot.Key)) {
        ++errors;
        Write(u"ERROR [%lu.%lu] Index not found in in-memory index!\r\n",
              uint32_t(slot.Key.Selector), slot.Key.Oid);
        indexDamaged = true;
        ++indexErrors;
    } else if (!matches) {
        ++errors;
        Write(u"ERROR [%lu.%lu] Record does not match index entry!\r\n",
              uint32_t(slot.Key.Selector), slot.Key.Oid);
        HeaderFaults(h);
        if (h.Alloc != slot.Alloc)
            Write(u"    Alloc mismatch\r\n");
        if (h.Size != slot.Size)
            Write(u"    Size mismatch\r\n");
        if (h.CmprSize != slot.CmprSize)
            Write(u"    CmprSize mismatch\r\n");
        MendRecord(slot, h);
        indexDamaged = true;
        ++indexErrors;
    }
}

// False when the page could not be loaded, which ends the walk over the pages.
bool CQDLBlobDB::SSelfTestRun::DiskPage(uint32_t page) {
    Write(u"Page %lu\r\n", page);
    try {
        db.LoadPage(page);
    } catch (const CTQException&) {
        Write(u" ERROR: Loading page\r\n");
        indexDamaged = true;
        return false;
    }
    // Damage found on an earlier page stops the walk here, while the page on which it was found is
    // still checked to its last slot. As a result slotsInUse may cover only part of the index.
    if (indexDamaged)
        return false;
    const uint8_t* buffer = db.m_pageBuffer.get();
    if (std::memcmp(buffer, kPageTag, 4) != 0) {
        Write(u"  ERROR: Page identifier invalid!\r\n");
        indexDamaged = true;
        ++indexErrors;
    }
    if (TQLE::Get32(buffer + 4) != page) {
        Write(u"  ERROR: Page number mismatch!\r\n");
        indexDamaged = true;
        ++indexErrors;
    }
    // The slots are copied first: mending a record writes to the file, after which the
    // page buffer may be read anew.
    std::vector<SDBIndex> pageSlots;
    pageSlots.reserve(kSlotsPerPage);
    // Slots are numbered from 1 to kSlotsPerPage inclusive, not from 0.
    for (uint32_t slot = 1; slot <= kSlotsPerPage; ++slot)
        pageSlots.push_back(db.PageSlot(slot));
    sums = {};
    for (const SDBIndex& slot : pageSlots) {
        DiskSlot(slot);
        Unit();
    }
    Write(u"\nPage Stats:\r\n");
    if (sums.stored != sums.size)
        Write(u"  Compression used\r\n");
    Write(u"  Allocated.........: %lu\r\n", uint32_t(sums.alloc));
    Write(u"  Used..............: %lu\r\n", uint32_t(sums.stored));
    Write(u"  Uncompressed Size.: %lu\r\n", uint32_t(sums.size));
    // The share of space saved by compression: 2000 bytes stored as 500 give 100 - 25 = 75.00%. A
    // page whose sizes are all zero divides by 1 and shows 100.00%.
    Write(u"  Ratio.............: %0.2f%%\r\n",
          100.0 - double(sums.stored) * 100.0 / double(sums.size == 0 ? 1 : sums.size));
    Write(u"  Slack space.......: %lu\r\n", uint32_t(sums.alloc - sums.stored));
    Write(u"  Free records......: %lu\r\n", sums.free);
    Write(u"\r\n\r\n");
    return true;
}

void CQDLBlobDB::SSelfTestRun::DiskIndex() {
    Write(u"\nChecking disk index\r\n");
    char tag[4] = {};
    const uint64_t at = db.m_header.IndexOfs;
    if (at < fileLength)
        db.ReadAt(at, tag, uint32_t(std::min<uint64_t>(4, fileLength - at)));
    if (std::memcmp(tag, kIndexTag, 4) != 0)
        Write(u"  ERROR: Index tag not found or header entry invalid!\r\n");
    for (uint32_t page = 0; page < db.m_header.Pages; ++page) {
        if (!DiskPage(page))
            break;
    }
}

// True when the walk found the repair necessary.
bool CQDLBlobDB::SSelfTestRun::TableScan() {
    Write(u"\nRunning full table scan\r\n");
    uint32_t allocated = 0;
    uint32_t free = 0;
    for (uint64_t at = kDataStart;
         at + kRecordHeaderSize <= fileLength && at < db.m_header.DataNext;) {
        uint8_t raw[SDBRecordHeader::kSize];
        db.ReadAt(at, raw, SDBRecordHeader::kSize);
        // The index tag in place of a record header means that the data area has ended.
        if (std::memcmp(raw, kIndexTag, 4) == 0)
            break;
        const SDBRecordHeader h = SDBRecordHeader::Decode(raw);
        if (h.Used != 0)
            ++allocated;
        else
            ++free;
        // The next header follows the space allocated to this record, not the bytes it uses. Each
        // step moves ahead by at least a header, so the loop ends even when Alloc is 0, and the
        // 64-bit sum keeps a large Alloc from wrapping.
        at += kRecordHeaderSize + uint64_t(h.Alloc);
        Unit();
    }
    Write(u"\r\n%lu allocated records and %lu free records found.\r\n", allocated, free);
    if (allocated != slotsInUse) {
        Write(u"ERROR/WARNING: Number of records does not match disk-based index! Run Optimize "
              u"to solve this problem.\r\n");
        indexDamaged = true;
        ++indexErrors;
    }
    if (allocated != db.m_index.size()) {
        Write(u"ERROR/WARNING: Number of records does not match in-memory index! Run Optimize "
              u"to solve this problem.\r\n");
        ++indexErrors;
        return true;
    }
    return indexDamaged || indexErrors > 0;
}

// Rebuilds through SOptimizeRun and records the outcome for Verdict. On success indexErrors is not
// added to the caller's count, but each record the repair had to leave out counts as one error.
void CQDLBlobDB::SSelfTestRun::Repair() {
    Write(u"\r\nERROR: Index errors found!\r\n");
    if (db.IsReadOnly()) {
        Write(u"Database opened read-only: the optimizer was not run.\r\n");
        errors += indexErrors;
        return;
    }
    Write(u"Running optimizer to repair the index...\r\n");
    // Kept and put back after the repair, so that the closing notifications in SelfTest reach the
    // caller's callback whatever the repair does with these two members.
    const CBProgress callback = db.m_progress;
    const uintptr_t callbackData = db.m_callbackData;
    std::vector<SSelector> leftOut;
    const uint32_t code = SOptimizeRun::Repair(db, &leftOut);
    db.m_progress = callback;
    db.m_callbackData = callbackData;
    for (const SSelector& key : leftOut) {
        Write(u"  ERROR [%lu.%lu] Record left out by the repair\r\n", uint32_t(key.Selector),
              key.Oid);
        ++errors;
    }
    if (code == TQErr::Ok) {
        Write(u"\nOptimizer run completed with success!\r\n");
        repaired = true;
        return;
    }
    Write(u"\r\nERROR: Optimizer run failed. The database is corrupted beyond repair! Restore "
          u"the last available backup\r\n");
    errors += indexErrors;
}

// The verdict says "repaired" only when a repair ran and succeeded.
void CQDLBlobDB::SSelfTestRun::Verdict() {
    Write(u"\r\n\r\n");
    if (errors == errorsOnEntry) {
        Write(u"Database is healthy!\r\n");
        return;
    }
    if (repaired)
        Write(u"The database had some errors which have been repaired!\r\n");
    else
        Write(u"The database has errors which have not been repaired!\r\n");
    Write(u"Rerun the diagnosis/repair to ensure that the database is healthy.\r\n");
}

// Runs the stages in order. The file length is taken once at the start, and all later bounds
// checks use that value.
void CQDLBlobDB::SSelfTestRun::Run() {
    fileLength = uint64_t(db.GetFileSize());
    // One step for each entry in memory, about one for each slot on disk and one for each record
    // in the table scan. Pages is widened first, so the product is formed in 64 bits.
    workTotal = std::max<uint64_t>(1, uint64_t(db.m_header.Pages) * (kSlotsPerPage + 1) +
                                          2 * uint64_t(db.m_index.size()));
    lastProgress = std::chrono::steady_clock::now();
    HeaderBlock();
    HeaderChecks();
    MemoryIndex();
    DiskIndex();
    Write(u"\r\n%lu valid records found in disk index\r\n", slotsInUse);
    bool repair = indexDamaged || indexErrors > 0;
    // Differing counts already require a repair, so the table scan, which could only confirm that,
    // is left out.
    if (slotsInUse != db.m_index.size()) {
        Write(u"ERROR/WARNING: Disk-based index record count does not match in-memory index! "
              u"Disk: %lu, Memory: %lu\r\n",
              slotsInUse, uint32_t(db.m_index.size()));
        ++indexErrors;
        repair = true;
    } else if (!repair) {
        repair = TableScan();
    }
    if (repair)
        Repair();
    Verdict();
}

// Entry point of the test. Errors found in the database do not change the result, so a caller must
// look at errorCount as well: the function can return Ok with a raised count.
uint32_t CQDLBlobDB::SelfTest(CTQFile* report, uint32_t& errorCount, CBProgress callback,
                              uintptr_t callbackData) {
    m_progress = callback;
    m_callbackData = callbackData;
    if (!IsOpen()) {
        LogError(TQErrDB::NotOpen);
        return TQErrDB::NotOpen;
    }
    // The test looks at the file as it is now, not at a page read earlier.
    m_pageMap.clear();
    DropPage();
    Notify(eCBSelfTestStart, 0, 0, 0, nullptr);
    Notify(eCBProgress, 0, 0, 0, nullptr);
    uint32_t result = TQErr::Ok;
    try {
        // Thrown inside the try block so that a null report takes the same way out as any other
        // failure, with the final progress and done notifications still sent.
        if (!report)
            QDL_THROW(TQErr::FileNotOpen);
        SSelfTestRun(*this, *report, errorCount).Run();
    } catch (...) {
        result = LogCaught();
    }
    Notify(eCBProgress, 0, 100, 0, nullptr);
    Notify(eCBDone, 0, 0, 0, nullptr);
    if (result != TQErr::Ok)
        LogError(result);
    return result;
}
