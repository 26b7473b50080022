#pragma once

#include "BitVector.h"
#include "BlobPageMap.h"
#include "BlobReplayView.h"
#include "JournalFile.h"
#include "TQBase.h"
#include "TQCompressor.h"
#include "TQFile.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <source_location>
#include <vector>

class CQDLLogfile;
class CBlobFreeSlots;
class CBlobOpNote;

// Result codes of the blob database.
namespace TQErrDB {
constexpr uint32_t BadChecksum = 17000; // the header checksum does not match
constexpr uint32_t ReadOnly = 17001;    // open read-only, cannot be written
constexpr uint32_t BadIndex = 17002;    // the index is damaged or disagrees with a record
constexpr uint32_t NotDatabase = 17003; // not a blob database, or damaged (wrong magic)
constexpr uint32_t NotOpen = 17004;     // the database is not open
constexpr uint32_t BadJournal = 10503;  // a journal record is damaged
} // namespace TQErrDB

// File header of a blob database: 98 bytes at offset 0, followed by its CRC-32.
struct SDBHeader {
    static constexpr uint32_t kSize = 98;

    uint8_t Magic[6] = {'Q', 'D', 'L', 'B', 'D', 'B'};
    uint8_t Pad[2] = {};
    uint16_t Version = 768;
    uint64_t DataNext = 102;
    uint64_t IndexOfs = 102;
    uint32_t Pages = 0;
    uint32_t Flags = 0;
    uint32_t Allocs = 0;
    uint32_t Removes = 0;
    uint32_t ReAllocs = 0;
    uint32_t Sets = 0;
    uint32_t Gets = 0;
    uint32_t UpdatesAtOptimize = 0;
    uint32_t LastOptimized = 0;
    uint8_t Reserved[36] = {};

    void Encode(uint8_t* out) const;
    static SDBHeader Decode(const uint8_t* in);
    bool HasMagic() const;
};

// Header of a record in the data area (23 bytes), repeating what its slot says.
struct SDBRecordHeader {
    static constexpr uint32_t kSize = 23;

    uint8_t Magic[2] = {0x21, 0x6E};
    uint8_t Used = 0;
    uint16_t Selector = 0;
    uint32_t Oid = 0;
    uint32_t Alloc = 0;
    uint32_t Size = 0;
    uint32_t CmprSize = 0;

    void Encode(uint8_t* out) const;
    static SDBRecordHeader Decode(const uint8_t* in);
    bool HasMagic() const { return Magic[0] == 0x21 && Magic[1] == 0x6E; }
};

// The blob database: keyed binary records in one paged file, with the whole index in
// memory. Used by one thread at a time; a file opened for writing is held exclusively.
class CQDLBlobDB : public CTQBase {
public:
    // Record key: ordered by selector, then OID. (0, 0) marks a free slot.
    struct SSelector {
        uint16_t Selector = 0;
        uint32_t Oid = 0;

        friend bool operator==(const SSelector& a, const SSelector& b) {
            return a.Selector == b.Selector && a.Oid == b.Oid;
        }
        friend bool operator<(const SSelector& a, const SSelector& b) {
            return a.Selector != b.Selector ? a.Selector < b.Selector : a.Oid < b.Oid;
        }
        bool IsFree() const { return Selector == 0 && Oid == 0; }
    };

    // One index slot as stored (28 bytes).
    struct SDBIndex {
        static constexpr uint32_t kSize = 28;

        SSelector Key;
        uint64_t Offset = 0;
        uint32_t Alloc = 0;
        uint32_t Size = 0;
        uint32_t CmprSize = 0;

        void Encode(uint8_t* out) const;
        static SDBIndex Decode(const uint8_t* in);
    };

    // Address of an index slot: page number and slot number 1 ... 2000.
    struct SDBIAddress {
        uint32_t Page = 0;
        uint32_t Slot = 0;
    };

    // The in-memory entry of one record; Cached holds its stored form when cached.
    struct SIndex {
        uint64_t Offset = 0;
        uint32_t Page = 0;
        uint32_t Size = 0;
        uint32_t CmprSize = 0;
        std::unique_ptr<uint8_t[]> Cached;
    };

    struct SStats {
        uint16_t Version = 0;
        int64_t FileSize = 0;
        uint32_t Flags = 0;
        uint32_t Allocs = 0;
        uint32_t Removes = 0;
        uint32_t ReAllocs = 0;
        uint32_t Sets = 0;
        uint32_t Gets = 0;
        uint32_t UpdatesAtOptimize = 0;
        uint32_t LastOptimized = 0;
    };

    // Progress messages of the whole-file operations, shared with their callers.
    enum ECBMessage : uint32_t {
        eCBOptimizeStart = 0,
        eCBOptimizeWrite = 1,
        eCBOptimizeReplace = 2,
        eCBSelfTestStart = 3,
        eCBProgress = 4,
        eCBDone = 5,
    };
    // (message, value, second value (always 0), callback data, text (always null)).
    using CBProgress = void (*)(ECBMessage, uint32_t, uint32_t, uintptr_t, const char16_t*);

    static constexpr uint32_t kHeaderBlock = SDBHeader::kSize + 4;
    static constexpr uint32_t kSlotsPerPage = 2000;
    static constexpr uint32_t kPageSize = (kSlotsPerPage + 1) * SDBIndex::kSize;
    static constexpr uint32_t kRecordHeaderSize = 23;
    static constexpr uint32_t kFlagCompressed = 1;

    CQDLBlobDB();
    ~CQDLBlobDB() override;
    // A copy takes over the settings (log, caching, grow step, callback) and is closed:
    // an open file, its buffers and its index are never shared between two objects.
    CQDLBlobDB(const CQDLBlobDB& other);
    CQDLBlobDB& operator=(const CQDLBlobDB& other);

    void SetLogFile(CQDLLogfile* log) { m_log = log; }

    uint32_t Create(const QString& name, uint32_t flags);
    uint32_t Open(const QString& name, bool readOnly);
    uint32_t Close();
    uint32_t Flush();
    bool IsOpen() const { return m_file.IsOpen(); }
    bool IsReadOnly() const { return m_file.IsReadOnly(); }
    QString GetName() const { return m_file.Name(); }
    // Throws the file stream's exception when the database is not open. Opened read-only
    // beside the journal of a stopped write, the length the journal's replay would leave.
    int64_t GetFileSize() const;
    uint32_t GetFlags() const { return IsOpen() ? m_header.Flags : 0; }
    uint32_t GetStats(SStats& stats) const;

    uint32_t Get(const SSelector& key, void* buffer);
    uint32_t Get(const std::vector<SSelector>& keys, void* buffer);
    uint32_t GetSize(const SSelector& key, uint32_t& size) const;
    uint32_t GetSize(const std::vector<SSelector>& keys, uint32_t& total) const;
    uint32_t GetAllocatedSize(const SSelector& key, uint32_t& allocated);
    uint32_t Set(const SSelector& key, const void* data, uint32_t size, uint32_t reservePercent);
    uint32_t Remove(const SSelector& key);
    bool HasRecord(const SSelector& key) const;
    uint32_t GetNumberOfRecords(const uint16_t& selector, uint32_t& count) const;

    void EnableCaching(bool enable, uint32_t limit, bool allSelectors);
    bool CachingEnabled() const { return m_caching; }
    void EnableSelectorCache(uint16_t selector, bool on);
    void ReleaseCaches();

    // Whole-file maintenance. Optimize rewrites the database compactly into a new file
    // beside it and puts that in its place; it is also the repair of a damaged file.
    uint32_t Optimize(const QString& newName, CBProgress callback, uintptr_t callbackData,
                      bool fullTableScan);
    uint32_t GetSelectors(std::vector<uint16_t>& selectors);
    uint32_t GetOids(uint16_t selector, std::vector<uint32_t>& oids, bool fileOrder) const;
    uint32_t OptimizeOidsForSequentialAccess(uint16_t selector, std::vector<uint32_t>& oids) const;
    uint32_t RemoveSelector(const uint16_t& selector);
    uint32_t SelfTest(CTQFile* report, uint32_t& errorCount, CBProgress callback,
                      uintptr_t callbackData);

    // Test seam: called at every step of an optimisation, so that a test can stop the
    // process there.
    using OptimizeStepHook = void (*)(uintptr_t data, int step);
    static void SetOptimizeStepHook(OptimizeStepHook hook, uintptr_t data);

    // Test seam: called after every before-image and every write of the journalled
    // operations (index move, page append), so that a test can stop the process there.
    using JournalStepHook = void (*)(uintptr_t data);
    static void SetJournalStepHook(JournalStepHook hook, uintptr_t data);
    // Test seam: called after every sync of the database file.
    static void SetSyncHook(JournalStepHook hook, uintptr_t data);

    // Set and Remove are complete in the file when they return, and survive a stop of
    // the process. A power cut takes back at most the operations since the last sync:
    // the file is synced every given number of operations, after the given time, and
    // by Flush, Close and growth; each sync is a pair, the file and then the journal
    // (cut back, saying "not valid"). Before writing in place, each operation syncs the
    // journal of the ranges not saved since the last sync, so that a power cut, whatever
    // part of the unsynced writes it keeps, finds the file of the last sync to put back.
    // Default: 64 operations, 1000 ms.
    void SetSyncPolicy(uint32_t operations, uint32_t milliseconds);

protected:
    // Free-slot summary of one index page.
    using SPageInfo = CBlobPageMap::SPageInfo;

    void Notify(ECBMessage message, uint32_t unused, uint32_t value, uint32_t value2,
                const char16_t* text) const;
    void GrowCompressBuffer(uint32_t n);
    void Cache(SIndex& record, const SSelector& key, const uint8_t* bytes);
    void UnCache(SIndex& record);
    void CopyCache(void* buffer, const SIndex& record);
    void ClearIndex();
    void UpdateOptimizeHeader();

    // Index machinery.
    int64_t IndexEntryOfsOnDisk(const SDBIAddress& address) const;
    void LoadPage(uint32_t page);
    void AddToPageMap(uint32_t page, bool reload);
    void ClearPageMap(uint32_t page);
    // The slot number (1 ... 2000) of the key in the page, 0 when absent; never throws.
    uint32_t FindIndexEntry(uint32_t page, const SSelector& key);
    void LoadIndex();
    uint32_t AllocIndexEntry(const SSelector& key, uint32_t need, SDBIndex& slot,
                             SDBIAddress& address);
    uint32_t AllocIndexPage();
    uint32_t Resize();

    // Where the whole-file repair of a damaged database plugs in: returns true when the
    // file was rewritten and may be used.
    bool RepairDamagedFile(uint32_t damage);

private:
    struct SSetUndo;
    struct SRemoveUndo;
    struct SOptimizeRun;
    struct SSelfTestRun;
    // State of one growth, kept for its rollback.
    struct SResize {
        SDBHeader copy;
        uint64_t length = 0;
        uint64_t newIndex = 0;
        uint64_t newLength = 0;
        bool headerWritten = false;
        bool erasing = false;
    };

    // Lifecycle.
    void PrepareBuffers();
    void DropState();
    void AbandonFile();
    uint32_t ReadHeader();
    bool OffsetsFitFile() const;
    bool RecoverJournal(const QString& name);
    void UndoOperationInFlight(const QString& journal);
    void ReadThroughJournal(const QString& name);
    void RemoveOptimizeLeftovers(const QString& name);
    void TidyFile(bool afterStop);
    void ZeroUnusedSpace(bool afterStop);
    void LogStatistics();

    // Records.
    void GetOne(const SSelector& key, SIndex& record, void* buffer);
    uint64_t SumOfSizes(const std::vector<SSelector>& keys) const;
    void Inflate(const uint8_t* stored, uint32_t storedSize, void* buffer, uint32_t size);
    uint32_t StoreForm(const void* data, uint32_t size);
    static uint32_t Reserve(uint32_t stored, uint32_t reservePercent);
    SDBRecordHeader ReadRecordHeader(uint64_t offset, uint8_t* raw);
    [[noreturn]] void FailIndex(QStringView text,
                                std::source_location at = std::source_location::current());
    void SetRecord(const SSelector& key, const void* data, uint32_t size, uint32_t reserve,
                   SSetUndo& undo);
    void KeepOldRecord(const SSelector& key, SIndex& record, SSetUndo& undo);
    void PlaceInNewSpace(SDBIndex& slot, uint32_t stored, uint32_t alloc, SSetUndo& undo);
    void KeepNewPlace(const SDBIndex& slot, const SDBIAddress& address, bool newSpace,
                      SSetUndo& undo);
    void JournalSet(SSetUndo& undo);
    void JournalOperation(const std::vector<CJournalFile::SImage>& images,
                          std::vector<CJournalFile::SImage> groupOnly);
    void WriteRecordAndSlot(const SSelector& key, const SDBIndex& slot, SSetUndo& undo);
    CJournalFile& OpJournal();
    void DropOpJournal();
    void FinishOperation();
    void FinishUndoneOperation();
    void SyncFile();
    void SyncGroup();
    void KeepJournalAndClose();
    void FreeOldRecord(const SSetUndo& undo);
    void WriteFreedSlot(uint64_t offset, const uint8_t* kept);
    void UndoSet(const SSelector& key, SSetUndo& undo);
    void RemoveRecord(const SSelector& key, SIndex& record, SRemoveUndo& undo);
    void UndoRemove(const SSelector& key, SRemoveUndo& undo);

    // Index pages and slots.
    const uint8_t* SlotBytes(uint32_t slot) const {
        return m_pageBuffer.get() + size_t(slot) * SDBIndex::kSize;
    }
    SDBIndex PageSlot(uint32_t slot) const;
    void LoadPageIntoIndex(uint32_t page, uint64_t fileLength, uint64_t& dataEnd);
    const CBlobFreeSlots& FreeSlotsOf(uint32_t page);
    void IndexWritten(uint64_t offset, const void* data, uint32_t n);
    bool AcceptSlot(uint32_t slot, uint32_t need) const;
    uint32_t PassOverPages(uint32_t need, bool loose, SDBIAddress& address);
    uint32_t ChooseSlot(uint32_t need, SDBIAddress& address);

    // Journalled changes.
    uint32_t CheckWritable() const;
    void SaveImage(CJournalFile& journal, uint32_t n);
    void WriteJournalledHeader(CJournalFile& journal, const SDBHeader& header, bool& headerWritten);
    void WriteZeros(uint64_t from, uint64_t to, CJournalFile& journal);
    void FinishJournal(CJournalFile& journal, bool consistent);
    void LogResizePlan(uint64_t length, uint64_t step, uint64_t newIndex, uint64_t newLength) const;
    void MoveIndex(SResize& r, CJournalFile& journal);
    void ResizeSteps(SResize& r, CJournalFile& journal);
    bool RollbackResize(const SResize& r);
    static void JournalStep();
    static void SyncHook();

    // File access; every write that may reach an index page goes through WriteAt, which
    // keeps the page buffer and the free slots known to the page map equal to the file.
    void ReadAt(uint64_t offset, void* buffer, uint32_t n);
    void WriteAt(uint64_t offset, const void* data, uint32_t n);
    void WriteHeader(const SDBHeader& header);
    void SetEnd(uint64_t length);
    void DropPage() { m_pageOffset = kNoPage; }

    // Logging; every entry names this source. LogCaught must be called inside a catch
    // block and returns the code of the exception.
    void LogInfo(QStringView text, int level) const;
    void LogWarning(QStringView text, int level,
                    std::source_location at = std::source_location::current()) const;
    void LogError(uint32_t code, std::source_location at = std::source_location::current()) const;
    void LogError(uint32_t code, QStringView text,
                  std::source_location at = std::source_location::current()) const;
    void LogErrorText(QStringView text,
                      std::source_location at = std::source_location::current()) const;
    uint32_t LogCaught(bool frameworkCode = true,
                       std::source_location at = std::source_location::current()) const;
    void Check(bool condition, std::source_location at = std::source_location::current()) const;
    template <class... A> void LogFormat(QStringView format, int level, const A&... args) const;

    CTQFile m_file;
    CQDLLogfile* m_log = nullptr;
    std::unique_ptr<uint8_t[]> m_pageBuffer;
    // File offset of the page held in the page buffer, kNoPage when it holds none.
    static constexpr uint64_t kNoPage = UINT64_MAX;
    uint64_t m_pageOffset = kNoPage;
    CBlobPageMap m_pageMap;
    std::map<SSelector, SIndex> m_index;
    SDBHeader m_header;
    std::map<uint16_t, uint32_t> m_selectorCounts;
    uint32_t m_growStep = 2097152;
    uint32_t m_pageSize = kPageSize;
    uint32_t m_firstDataOffset = kHeaderBlock;
    bool m_caching = false;
    bool m_cacheAllSelectors = false;
    uint32_t m_cacheLimit = 0;
    CBitVector m_cachedSelectors;
    CBProgress m_progress = nullptr;
    uintptr_t m_callbackData = 0;
    std::unique_ptr<uint8_t[]> m_compressBuffer;
    uint32_t m_compressBufferSize = 65536;
    CTQCompressor m_compressor;
    // The journal shared by the Sets and Removes of the open file, and the note of the
    // one under way.
    std::unique_ptr<CJournalFile> m_opJournal;
    std::unique_ptr<CBlobOpNote> m_opNote;
    // Since the last sync: the ranges whose bytes of then the journal holds (by offset;
    // two ranges are the same or apart), and the records in force then and freed since
    // (offset, stored size), whose bytes a reuse of their space must save first.
    std::set<uint64_t> m_groupSaved;
    std::map<uint64_t, uint32_t> m_groupFreed;
    uint8_t m_diskHeader[kHeaderBlock] = {};
    uint32_t m_unsynced = 0;
    uint32_t m_syncEvery = 64;
    uint32_t m_syncAfterMs = 1000;
    std::chrono::steady_clock::time_point m_groupStart;
    // Opened read-only beside the journal of a stopped write: what its replay would put
    // back, seen by every read.
    CBlobReplayView m_replay;
};
