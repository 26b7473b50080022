#include "qdlblobdb.h"

#include "BlobDBInternal.h"
#include "BlobOpNote.h"
#include "CCITT32.h"
#include "JournalFile.h"
#include "LittleEndian.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQWinDefs.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

using namespace BlobDB;

namespace {
CQDLBlobDB::JournalStepHook g_stepHook = nullptr;
uintptr_t g_stepData = 0;
CQDLBlobDB::JournalStepHook g_syncHook = nullptr;
uintptr_t g_syncData = 0;
} // namespace

// What Set must put back when it fails: copies of the bytes it overwrote, each with the
// offset it was written at (-1: not written).
struct CQDLBlobDB::SSetUndo {
    struct SKept {
        int64_t offset = -1;
        uint8_t bytes[SDBIndex::kSize] = {};
        uint32_t size = 0;
    };
    SDBHeader header;
    bool headerWritten = false;
    bool replacement = false;
    bool entered = false;
    uint64_t oldOffset = 0;
    uint32_t oldPage = 0;
    uint32_t oldSize = 0;
    uint32_t oldCmprSize = 0;
    SKept oldSlot, oldRecord, newSlot, newRecord;
    uint64_t newRecordAt = 0;
    bool newSpace = false;
    int64_t newSlotAt = -1;
    bool journalled = false;
    uint8_t diskHeader[kHeaderBlock] = {};
};

struct CQDLBlobDB::SRemoveUndo {
    SSetUndo::SKept slot, record;
    bool taken = false;
    bool journalled = false;
    SIndex held;
};

CQDLBlobDB::CQDLBlobDB() = default;

CQDLBlobDB::~CQDLBlobDB() {
    Close();
}

void CQDLBlobDB::SetJournalStepHook(JournalStepHook hook, uintptr_t data) {
    g_stepHook = hook;
    g_stepData = data;
}

void CQDLBlobDB::JournalStep() {
    if (g_stepHook)
        g_stepHook(g_stepData);
}

void CQDLBlobDB::SetSyncHook(JournalStepHook hook, uintptr_t data) {
    g_syncHook = hook;
    g_syncData = data;
}

void CQDLBlobDB::SyncHook() {
    if (g_syncHook)
        g_syncHook(g_syncData);
}

// ---- logging ----

void CQDLBlobDB::LogInfo(QStringView text, int level) const {
    if (m_log)
        m_log->AddInformal(text, level);
}

void CQDLBlobDB::LogWarning(QStringView text, int level, std::source_location at) const {
    if (m_log)
        m_log->AddWarning(text, level, int(at.line()), SourceName());
}

void CQDLBlobDB::LogError(uint32_t code, std::source_location at) const {
    if (m_log)
        m_log->AddError(code, int(at.line()), SourceName());
}

void CQDLBlobDB::LogError(uint32_t code, QStringView text, std::source_location at) const {
    if (m_log)
        m_log->AddError(code, text, int(at.line()), SourceName());
}

void CQDLBlobDB::LogErrorText(QStringView text, std::source_location at) const {
    if (m_log)
        m_log->AddError(text, int(at.line()), SourceName());
}

uint32_t CQDLBlobDB::LogCaught(bool frameworkCode, std::source_location at) const {
    const int line = int(at.line());
    try {
        throw;
    } catch (const CTQException& e) {
        if (m_log)
            m_log->AddError(e, line, SourceName());
        return e.GetCode();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, line, SourceName());
        return frameworkCode ? TQErr::Framework : TQErr::Unknown;
    } catch (...) {
        if (m_log)
            m_log->AddError(TQErr::Unknown, line, SourceName());
        return TQErr::Unknown;
    }
}

void CQDLBlobDB::Check(bool condition, std::source_location at) const {
    if (!condition && m_log && m_log->GetLogLevel() >= 4)
        m_log->AddError(u"ASSERT failed", int(at.line()), SourceName());
}

// ---- file access ----

// Reads and writes name their offset: one system call each, and the stream's position,
// which the journalled changes use, stays where they put it.
void CQDLBlobDB::ReadAt(uint64_t offset, void* buffer, uint32_t n) {
    if (m_replay.IsEmpty())
        m_file.ReadAt(int64_t(offset), buffer, n);
    else
        m_replay.Read(m_file, offset, buffer, n);
}

int64_t CQDLBlobDB::GetFileSize() const {
    return m_replay.IsEmpty() ? m_file.GetFileSize() : m_replay.Length(m_file);
}

void CQDLBlobDB::WriteAt(uint64_t offset, const void* data, uint32_t n) {
    // The file is held exclusively, so the page buffer stays valid as long as every
    // write that reaches its page is copied into it. A failed write leaves it unknown.
    const uint64_t held = m_pageOffset;
    DropPage();
    m_file.WriteAt(int64_t(offset), data, n);
    m_pageOffset = held;
    IndexWritten(offset, data, n);
    if (held == kNoPage || offset >= held + m_pageSize || offset + n <= held)
        return;
    const uint64_t from = std::max(offset, held);
    const uint64_t to = std::min(offset + n, held + m_pageSize);
    std::memmove(m_pageBuffer.get() + (from - held),
                 static_cast<const uint8_t*>(data) + (from - offset), size_t(to - from));
}

// The header and its checksum go out in one write: they are never torn apart.
void CQDLBlobDB::WriteHeader(const SDBHeader& header) {
    uint8_t bytes[kHeaderBlock];
    header.Encode(bytes);
    TQLE::Put32(bytes + SDBHeader::kSize, CCCITT32::CalcBlockCRC(bytes, 0, SDBHeader::kSize));
    WriteAt(0, bytes, kHeaderBlock);
    std::memcpy(m_diskHeader, bytes, kHeaderBlock);
}

void CQDLBlobDB::SetEnd(uint64_t length) {
    m_file.Seek(int64_t(length), CTQFile::SeekBegin);
    DropPage();
    m_file.SetEndOfFile();
}

// ---- buffers and cache ----

void CQDLBlobDB::Notify(ECBMessage message, uint32_t, uint32_t value, uint32_t value2,
                        const char16_t* text) const {
    if (!m_progress)
        return;
    try {
        m_progress(message, value, value2, m_callbackData, text);
    } catch (...) {
        LogCaught();
    }
}

void CQDLBlobDB::GrowCompressBuffer(uint32_t n) {
    if (m_compressBuffer && m_compressBufferSize >= n)
        return;
    m_compressBuffer.reset();
    m_compressBufferSize = std::max(n, kMinCompressBuffer);
    m_compressBuffer = std::make_unique_for_overwrite<uint8_t[]>(m_compressBufferSize);
}

void CQDLBlobDB::Inflate(const uint8_t* stored, uint32_t storedSize, void* buffer, uint32_t size) {
    uint32_t length = size;
    const auto result = CTQCompressor::UnCompressBuffer(stored, storedSize, buffer, length);
    Check(result == CTQCompressor::Ok && length == size);
    // Handing out a partly decompressed record as if it were whole would lose data
    // silently: a stored stream that does not yield the record is damage.
    if (result != CTQCompressor::Ok || length != size)
        QDL_THROW(TQErrDB::BadIndex);
}

void CQDLBlobDB::Cache(SIndex& record, const SSelector& key, const uint8_t* bytes) {
    if (!m_caching || record.Size == 0)
        return;
    if (!m_cacheAllSelectors && !m_cachedSelectors.Test(key.Selector))
        return;
    record.Cached = std::make_unique_for_overwrite<uint8_t[]>(record.CmprSize);
    std::memcpy(record.Cached.get(), bytes, record.CmprSize);
}

void CQDLBlobDB::UnCache(SIndex& record) {
    record.Cached.reset();
}

void CQDLBlobDB::CopyCache(void* buffer, const SIndex& record) {
    if (record.Size == 0 || record.CmprSize == record.Size) {
        std::memcpy(buffer, record.Cached.get(), record.Size);
        return;
    }
    Inflate(record.Cached.get(), record.CmprSize, buffer, record.Size);
}

void CQDLBlobDB::ReleaseCaches() {
    for (auto& entry : m_index)
        UnCache(entry.second);
}

void CQDLBlobDB::EnableCaching(bool enable, uint32_t limit, bool allSelectors) {
    m_caching = enable;
    m_cacheLimit = limit;
    m_cacheAllSelectors = allSelectors;
}

void CQDLBlobDB::EnableSelectorCache(uint16_t selector, bool on) {
    if (on)
        m_cachedSelectors.Set(selector, 32);
    else if (selector < m_cachedSelectors.Size())
        m_cachedSelectors.Clear(selector);
}

void CQDLBlobDB::ClearIndex() {
    m_index.clear();
}

void CQDLBlobDB::UpdateOptimizeHeader() {
    if (!IsOpen() || IsReadOnly())
        return;
    m_header.UpdatesAtOptimize = m_header.ReAllocs + m_header.Removes;
    m_header.LastOptimized = uint32_t(std::time(nullptr));
    WriteHeader(m_header);
}

// ---- lifecycle ----

void CQDLBlobDB::PrepareBuffers() {
    Check(!m_pageBuffer);
    m_pageBuffer = std::make_unique<uint8_t[]>(kPageSize);
    DropPage();
    GrowCompressBuffer(kMinCompressBuffer);
}

void CQDLBlobDB::DropState() {
    // A journal still open holds what a stopped operation needs put back: it stays, and
    // so does the note of that operation.
    m_opJournal.reset();
    m_opNote.reset();
    m_groupSaved.clear();
    m_groupFreed.clear();
    m_unsynced = 0;
    ClearIndex();
    m_selectorCounts.clear();
    m_pageBuffer.reset();
    m_pageMap.clear();
    m_compressBuffer.reset();
    m_compressBufferSize = 0;
    m_header = SDBHeader{};
    m_replay.Clear();
    DropPage();
}

void CQDLBlobDB::AbandonFile() {
    m_file.Abort();
    DropState();
}

uint32_t CQDLBlobDB::Create(const QString& name, uint32_t flags) {
    LogInfo(u"+ Creating new feature database", 1);
    LogInfo(QStringLiteral("  ") + name, 1);
    Close();
    try {
        m_file.Create(name, false, FILE_SHARE_READ);
        PrepareBuffers();
        m_header = SDBHeader{};
        m_header.Flags = flags;
        WriteHeader(m_header);
        WriteAt(kHeaderBlock, kIndexTag, 4);
        m_file.Flush();
    } catch (...) {
        const uint32_t code = LogCaught();
        // A half-made file must not take writes with a header that never reached it.
        AbandonFile();
        LogError(code);
        return code;
    }
    LogInfo(u"- Done", 1);
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::ReadHeader() {
    ReadAt(0, m_diskHeader, kHeaderBlock);
    const uint32_t crc = CCCITT32::CalcBlockCRC(m_diskHeader, 0, SDBHeader::kSize);
    m_header = SDBHeader::Decode(m_diskHeader);
    uint32_t code = TQErr::Ok;
    if (crc != TQLE::Get32(m_diskHeader + SDBHeader::kSize)) {
        code = TQErrDB::BadChecksum;
        LogError(code);
    }
    if (!m_header.HasMagic()) {
        code = TQErrDB::NotDatabase;
        LogError(code);
    } else if (code == TQErr::Ok && !OffsetsFitFile()) {
        // Offsets inside the header block or beyond the file would make the next growth
        // or page append write over the header: such a header is damaged.
        code = TQErrDB::BadIndex;
        LogError(code, u"Header offsets do not fit the file");
    }
    return code;
}

bool CQDLBlobDB::OffsetsFitFile() const {
    const SDBHeader& h = m_header;
    const auto length = uint64_t(GetFileSize());
    return h.DataNext >= kDataStart && h.IndexOfs >= kDataStart && h.DataNext <= h.IndexOfs &&
           h.IndexOfs <= length && length - h.IndexOfs >= 4 + uint64_t(h.Pages) * m_pageSize;
}

// True when a journal was found: the last process to write the file stopped without
// closing it.
bool CQDLBlobDB::RecoverJournal(const QString& name) {
    const QString journal = CJournalFile::GetJournalName(name);
    const QString note = CBlobOpNote::NameFor(name);
    if (!CTQFile::FileExists(journal)) {
        CTQFile::DeleteFileW(note, true);
        return false;
    }
    LogWarning(u"Recovering database file from journal file", 1);
    LogWarning(name, 1);
    DropPage();
    UndoOperationInFlight(journal);
    CTQFile::DeleteFileW(note, true);
    return true;
}

// A note of this start of the machine means that the process stopped and everything it
// wrote is in the file: only the operation it was in the middle of goes back. Without one
// the machine stopped, and the journal puts back the file of the last sync.
void CQDLBlobDB::UndoOperationInFlight(const QString& journal) {
    std::vector<CBlobOpNote::SImage> images;
    const CBlobOpNote::EState state =
        CBlobOpNote::Read(m_file.Name(), uint64_t(m_file.GetFileSize()), images);
    CJournalFile restorer(m_log);
    if (state == CBlobOpNote::EState::Unknown) {
        restorer.Restore(journal, m_file);
        return;
    }
    if (state == CBlobOpNote::EState::InFlight)
        LogWarning(u"Operation under way undone", 1);
    for (const CBlobOpNote::SImage& image : images)
        CJournalFile::PutBack(m_file, image.offset, image.bytes.data(), uint32_t(image.bytes.size()));
    // What the stopped process wrote reaches the disk before the journal that would put
    // back the file of the last sync goes.
    m_file.Flush();
    restorer.Retire(journal);
}

// A database opened read-only is read as the replay of a journal beside it would leave
// it, so a write stopped halfway is not seen; the file and the journal stay as they are.
// A journal that cannot be read leaves the file to be read as it is.
void CQDLBlobDB::ReadThroughJournal(const QString& name) {
    const QString journal = CJournalFile::GetJournalName(name);
    if (!CTQFile::FileExists(journal))
        return;
    LogWarning(u"Reading database file through its journal file", 1);
    try {
        std::vector<CBlobOpNote::SImage> images;
        if (CBlobOpNote::Read(name, uint64_t(m_file.GetFileSize()), images) ==
            CBlobOpNote::EState::Unknown) {
            CJournalFile reader(m_log);
            reader.ReadInto(journal, m_file, m_replay);
        }
        for (CBlobOpNote::SImage& image : images)
            m_replay.Add(image.offset, std::move(image.bytes));
    } catch (...) {
        m_replay.Clear();
        LogCaught();
    }
}

// What a stopped write leaves beyond the records is never read, but the file is made
// exactly its format again: bytes behind the last index page are cut off (a page append
// stopped before its journal was valid) and the unused end of the data area is zero (a
// Set stopped after writing its record into new space). Neither may fail the open.
void CQDLBlobDB::TidyFile(bool afterStop) {
    try {
        const uint64_t end = m_header.IndexOfs + 4 + uint64_t(m_header.Pages) * m_pageSize;
        if (uint64_t(m_file.GetFileSize()) > end) {
            LogWarning(u"Bytes behind the index cut off", 1);
            SetEnd(end);
        }
        ZeroUnusedSpace(afterStop);
    } catch (...) {
        LogCaught();
    }
}

// A record placed in new space always starts at DataNext, so bytes left there show in
// its first record header; after a stop the whole unused end is read.
void CQDLBlobDB::ZeroUnusedSpace(bool afterStop) {
    const uint64_t from = m_header.DataNext;
    const uint64_t to = m_header.IndexOfs;
    const auto isZero = [](const std::vector<uint8_t>& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
    };
    std::vector<uint8_t> chunk(size_t(std::min<uint64_t>(kRecordHeaderSize, to - from)));
    if (!afterStop) {
        ReadAt(from, chunk.data(), uint32_t(chunk.size()));
        if (isZero(chunk))
            return;
    }
    bool written = false;
    for (uint64_t at = from; at < to; at += chunk.size()) {
        chunk.resize(size_t(std::min<uint64_t>(kEraseChunk, to - at)));
        ReadAt(at, chunk.data(), uint32_t(chunk.size()));
        if (isZero(chunk))
            continue;
        if (!written)
            LogWarning(u"Unused space of the data area cleared", 1);
        written = true;
        std::fill(chunk.begin(), chunk.end(), 0);
        WriteAt(at, chunk.data(), uint32_t(chunk.size()));
    }
}

uint32_t CQDLBlobDB::Open(const QString& name, bool readOnly) {
    LogInfo(u"+ Opening feature database", 1);
    LogInfo(QStringLiteral("  ") + name, 1);
    Close();
    uint32_t code = TQErr::Ok;
    bool stopped = false;
    try {
        m_file.Open(name, readOnly, false);
        if (readOnly) {
            ReadThroughJournal(name);
        } else {
            stopped = RecoverJournal(name);
            RemoveOptimizeLeftovers(name);
        }
        PrepareBuffers();
        code = ReadHeader();
        if (code == TQErr::Ok) {
            try {
                LoadIndex();
            } catch (...) {
                code = LogCaught();
            }
        }
    } catch (...) {
        code = LogCaught();
        // Neither the header nor the index can be trusted: nothing may be written.
        AbandonFile();
        LogError(code);
        return code;
    }
    if (code == TQErr::Ok && !readOnly)
        TidyFile(stopped);
    if (code != TQErr::Ok) {
        if (!RepairDamagedFile(code))
            AbandonFile();
        LogError(code);
    }
    return code;
}

void CQDLBlobDB::LogStatistics() {
    LogFormat(u"  Version....................: %lu", 2, uint32_t(m_header.Version));
    LogFormat(u"  File size..................: %I64u", 2, uint64_t(GetFileSize()));
    LogFormat(u"  Records from index.........: %lu", 2, uint32_t(m_index.size()));
    LogFormat(u"  Index starts at............: %I64u", 2, m_header.IndexOfs);
    LogFormat(u"  Pages in index.............: %lu", 2, m_header.Pages);
    LogFormat(u"  Next data offset...........: %I64u", 2, m_header.DataNext);
    LogFormat(u"  Allocs.....................: %lu", 2, m_header.Allocs);
    LogFormat(u"  ReAllocs...................: %lu", 2, m_header.ReAllocs);
    LogFormat(u"  Removes....................: %lu", 2, m_header.Removes);
    LogFormat(u"  Sets.......................: %lu", 2, m_header.Sets);
    LogFormat(u"  Gets.......................: %lu", 2, m_header.Gets);
    LogFormat(u"  Last optimized.............: %lu", 2, m_header.LastOptimized);
}

uint32_t CQDLBlobDB::Close() {
    LogInfo(u"+ Closing feature database", 1);
    uint32_t code = TQErr::Ok;
    try {
        if (m_file.IsOpen()) {
            Flush();
            LogStatistics();
            ClearIndex();
            m_file.Close();
            DropOpJournal();
        }
    } catch (...) {
        code = LogCaught();
        m_file.Abort();
    }
    DropState();
    LogInfo(u"- Done", 1);
    return code;
}

uint32_t CQDLBlobDB::Flush() {
    LogInfo(u"+ Flushing feature database", 2);
    try {
        if (IsOpen() && !IsReadOnly())
            SyncFile();
    } catch (...) {
        return LogCaught();
    }
    LogInfo(u"- Done", 2);
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::GetStats(SStats& stats) const {
    if (!IsOpen())
        return TQErrDB::NotOpen;
    stats.Version = m_header.Version;
    stats.FileSize = GetFileSize();
    stats.Flags = m_header.Flags;
    stats.Allocs = m_header.Allocs;
    stats.Removes = m_header.Removes;
    stats.ReAllocs = m_header.ReAllocs;
    stats.Sets = m_header.Sets;
    stats.Gets = m_header.Gets;
    stats.UpdatesAtOptimize = m_header.UpdatesAtOptimize;
    stats.LastOptimized = m_header.LastOptimized;
    return TQErr::Ok;
}

// ---- reading ----

// The record header is read with the data, in one read: a slot that points at bytes
// which are not its record (a freed header, another key, other lengths) is damage and
// never served.
void CQDLBlobDB::GetOne(const SSelector& key, SIndex& record, void* buffer) {
    Check(buffer != nullptr || record.Size == 0);
    if (record.Cached) {
        CopyCache(buffer, record);
        return;
    }
    const uint64_t total = uint64_t(kRecordHeaderSize) + record.CmprSize;
    if (total > UINT32_MAX)
        QDL_THROW(TQErrDB::BadIndex);
    GrowCompressBuffer(uint32_t(total));
    uint8_t* raw = m_compressBuffer.get();
    ReadAt(record.Offset, raw, uint32_t(total));
    const SDBRecordHeader h = SDBRecordHeader::Decode(raw);
    if (!h.HasMagic() || h.Used == 0 || h.Selector != key.Selector || h.Oid != key.Oid ||
        h.Size != record.Size || h.CmprSize != record.CmprSize)
        QDL_THROW(TQErrDB::BadIndex);
    const uint8_t* stored = raw + kRecordHeaderSize;
    if (record.CmprSize == record.Size) {
        if (record.Size > 0)
            std::memcpy(buffer, stored, record.Size);
    } else {
        Inflate(stored, record.CmprSize, buffer, record.Size);
    }
    Cache(record, key, stored);
}

uint32_t CQDLBlobDB::Get(const SSelector& key, void* buffer) {
    ++m_header.Gets;
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return TQErr::NotFound;
    try {
        GetOne(key, it->second, buffer);
    } catch (...) {
        const uint32_t code = LogCaught();
        LogError(code);
        return code;
    }
    return TQErr::Ok;
}

uint32_t CQDLBlobDB::Get(const std::vector<SSelector>& keys, void* buffer) {
    // The caller sized the buffer by GetSize, which refuses a total beyond 32 bits: the
    // same refusal here keeps every record inside that buffer.
    uint32_t code = SumOfSizes(keys) > UINT32_MAX ? TQErr::Framework : TQErr::Ok;
    auto* at = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; code == TQErr::Ok && i < keys.size(); ++i) {
        const auto it = m_index.find(keys[i]);
        if (it == m_index.end()) {
            code = TQErr::NotFound;
            break;
        }
        const uint32_t size = it->second.Size;
        code = Get(keys[i], at);
        at += size;
    }
    if (code != TQErr::Ok)
        LogError(code);
    return code;
}

uint64_t CQDLBlobDB::SumOfSizes(const std::vector<SSelector>& keys) const {
    uint64_t sum = 0;
    for (const SSelector& key : keys) {
        if (const auto it = m_index.find(key); it != m_index.end())
            sum += it->second.Size;
    }
    return sum;
}

uint32_t CQDLBlobDB::GetSize(const SSelector& key, uint32_t& size) const {
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return TQErr::NotFound;
    Check(it->second.CmprSize <= it->second.Size);
    size = it->second.Size;
    return TQErr::Ok;
}

// The sum is taken in 64 bits: a total that a 32-bit count cannot hold is refused, so a
// caller never allocates a wrapped-around size for records that do not fit in it.
uint32_t CQDLBlobDB::GetSize(const std::vector<SSelector>& keys, uint32_t& total) const {
    total = 0;
    uint32_t code = TQErr::Ok;
    for (const SSelector& key : keys) {
        if (!m_index.contains(key))
            code = TQErr::NotFound;
    }
    const uint64_t sum = SumOfSizes(keys);
    if (sum > UINT32_MAX)
        code = TQErr::Framework;
    else
        total = uint32_t(sum);
    if (code != TQErr::Ok)
        LogError(code);
    return code;
}

uint32_t CQDLBlobDB::GetAllocatedSize(const SSelector& key, uint32_t& allocated) {
    allocated = 0;
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return TQErr::NotFound;
    const uint32_t slot = FindIndexEntry(it->second.Page, key);
    if (slot == 0) {
        LogError(TQErrDB::BadIndex);
        return TQErrDB::BadIndex;
    }
    allocated = PageSlot(slot).Alloc;
    return TQErr::Ok;
}

bool CQDLBlobDB::HasRecord(const SSelector& key) const {
    if (key.Selector == 0 || key.Oid == 0)
        return false;
    return m_index.contains(key);
}

uint32_t CQDLBlobDB::GetNumberOfRecords(const uint16_t& selector, uint32_t& count) const {
    count = 0;
    if (selector == 0) {
        for (const auto& entry : m_selectorCounts)
            count += entry.second;
    } else if (const auto it = m_selectorCounts.find(selector); it != m_selectorCounts.end()) {
        count = it->second;
    }
    return TQErr::Ok;
}

// ---- writing ----

// The stored form goes behind room for the record header, so that header and data
// reach the file in one write.
uint32_t CQDLBlobDB::StoreForm(const void* data, uint32_t size) {
    GrowCompressBuffer(size + kRecordHeaderSize);
    uint8_t* out = m_compressBuffer.get() + kRecordHeaderSize;
    if ((m_header.Flags & kFlagCompressed) && size >= kMinCompressSize) {
        uint32_t length = m_compressBufferSize - kRecordHeaderSize;
        if (CTQCompressor::CompressBuffer(data, size, out, length, 0) == CTQCompressor::Ok &&
            length < size)
            return length;
    }
    if (size > 0)
        std::memcpy(out, data, size);
    return size;
}

uint32_t CQDLBlobDB::Reserve(uint32_t stored, uint32_t reservePercent) {
    const double wanted = double(stored) + double(stored) / 100.0 * double(reservePercent);
    return wanted >= 4294967295.0 ? UINT32_MAX : uint32_t(wanted);
}

SDBRecordHeader CQDLBlobDB::ReadRecordHeader(uint64_t offset, uint8_t* raw) {
    ReadAt(offset, raw, SDBRecordHeader::kSize);
    return SDBRecordHeader::Decode(raw);
}

void CQDLBlobDB::FailIndex(QStringView text, std::source_location at) {
    if (text.isEmpty())
        LogError(TQErrDB::BadIndex, at);
    else
        LogErrorText(text, at);
    QDL_THROW(TQErrDB::BadIndex);
}

void CQDLBlobDB::KeepOldRecord(const SSelector& key, SIndex& record, SSetUndo& undo) {
    UnCache(record);
    undo.oldOffset = record.Offset;
    undo.oldPage = record.Page;
    undo.oldSize = record.Size;
    undo.oldCmprSize = record.CmprSize;
    Check(record.Page < m_header.Pages);
    const uint32_t slotNo = FindIndexEntry(record.Page, key);
    if (slotNo == 0)
        FailIndex(u"INDEX CORRUPTED!");
    const SDBIndex slot = PageSlot(slotNo);
    undo.oldSlot.offset = IndexEntryOfsOnDisk({record.Page, slotNo});
    std::memcpy(undo.oldSlot.bytes, m_pageBuffer.get() + slotNo * SDBIndex::kSize, SDBIndex::kSize);
    undo.oldSlot.size = SDBIndex::kSize;
    if (!(slot.Key == key) || slot.Offset != record.Offset || slot.Size != record.Size ||
        slot.CmprSize != record.CmprSize || slot.CmprSize > slot.Size)
        FailIndex({});
    const SDBRecordHeader old = ReadRecordHeader(record.Offset, undo.oldRecord.bytes);
    undo.oldRecord.offset = int64_t(record.Offset);
    undo.oldRecord.size = SDBRecordHeader::kSize;
    if (old.Alloc != slot.Alloc || old.Size != slot.Size || old.CmprSize != slot.CmprSize ||
        old.CmprSize > slot.Size || old.Selector != key.Selector || old.Oid != key.Oid)
        FailIndex({});
}

void CQDLBlobDB::PlaceInNewSpace(SDBIndex& slot, uint32_t stored, uint32_t alloc, SSetUndo& undo) {
    while (m_header.DataNext + kRecordHeaderSize + alloc >= m_header.IndexOfs) {
        // One growth must make room for the whole record, whatever its reserve.
        const uint64_t missing =
            m_header.DataNext + kRecordHeaderSize + alloc - m_header.IndexOfs + 1;
        const uint64_t step =
            std::max<uint64_t>({m_growStep, 2ull * stored + kRecordHeaderSize, missing});
        m_growStep = uint32_t(std::min<uint64_t>(step, UINT32_MAX));
        const uint32_t code = Resize();
        if (code != TQErr::Ok)
            throw CTQException(code, 0, SourceName(), __LINE__, true);
        // The growth is complete and committed on its own; an undo keeps it. The old
        // slot of a replacement moved with the index.
        if (undo.oldSlot.offset >= 0)
            undo.oldSlot.offset += int64_t(m_header.IndexOfs - undo.header.IndexOfs);
        undo.header.IndexOfs = m_header.IndexOfs;
    }
    slot.Offset = m_header.DataNext;
    slot.Alloc = alloc;
    m_header.DataNext += kRecordHeaderSize + uint64_t(alloc);
}

// Keeps what the new record and slot will overwrite: both must be free. A freed record
// whose allocation is reused is read and checked. New space begins at DataNext, behind
// every record of the file (Open refuses a DataNext short of the last record), so it
// holds nothing to check or keep: its before-image is zeros, which a replay or an undo
// leaves in space that no slot claims.
void CQDLBlobDB::KeepNewPlace(const SDBIndex& slot, const SDBIAddress& address, bool newSpace,
                              SSetUndo& undo) {
    undo.newSpace = newSpace;
    if (newSpace)
        std::memset(undo.newRecord.bytes, 0, SDBRecordHeader::kSize);
    else if (ReadRecordHeader(slot.Offset, undo.newRecord.bytes).Used != 0)
        FailIndex(u"Attempt to overwrite existing data record");
    undo.newRecordAt = slot.Offset;
    undo.newSlotAt = IndexEntryOfsOnDisk(address);
    LoadPage(address.Page);
    std::memcpy(undo.newSlot.bytes, SlotBytes(address.Slot), SDBIndex::kSize);
    if (!SDBIndex::Decode(undo.newSlot.bytes).Key.IsFree())
        FailIndex(u"Attempt to overwrite existing index entry");
}

// Every range a Set overwrites in place, as it is now: a stopped process leaves a
// journal that puts all of them back.
void CQDLBlobDB::JournalSet(SSetUndo& undo) {
    std::vector<CJournalFile::SImage> images = {
        {0, m_diskHeader, kHeaderBlock},
        {undo.newRecordAt, undo.newRecord.bytes, SDBRecordHeader::kSize},
        {uint64_t(undo.newSlotAt), undo.newSlot.bytes, SDBIndex::kSize}};
    if (undo.replacement) {
        images.push_back({undo.oldOffset, undo.oldRecord.bytes, SDBRecordHeader::kSize});
        images.push_back({uint64_t(undo.oldSlot.offset), undo.oldSlot.bytes, SDBIndex::kSize});
    }
    std::memcpy(undo.diskHeader, m_diskHeader, kHeaderBlock);
    // Space freed since the last sync still holds a record of then, which a power cut
    // brings back: its bytes are saved before the new record goes over them.
    std::vector<uint8_t> reused;
    if (const auto freed = m_groupFreed.find(undo.newRecordAt);
        !undo.newSpace && freed != m_groupFreed.end() && freed->second > 0 &&
        !m_groupSaved.contains(undo.newRecordAt + kRecordHeaderSize)) {
        reused.resize(freed->second);
        ReadAt(undo.newRecordAt + kRecordHeaderSize, reused.data(), freed->second);
    }
    const bool oldInForce = undo.replacement && !m_groupSaved.contains(undo.oldOffset);
    // Also a journal write that failed part way may be in force: the undo puts back.
    undo.journalled = true;
    JournalOperation(images, {{undo.newRecordAt + kRecordHeaderSize, reused.data(),
                               uint32_t(reused.size())}});
    if (oldInForce)
        m_groupFreed[undo.oldOffset] = undo.oldCmprSize;
    JournalStep();
}

// Before the first in-place write of a Set or Remove: the note holds every range it
// overwrites as it is now, for a stop of the process; the journal holds, synced, those
// the operations since the last sync have not saved yet, for a power cut.
void CQDLBlobDB::JournalOperation(const std::vector<CJournalFile::SImage>& images,
                                  std::vector<CJournalFile::SImage> groupOnly) {
    CJournalFile& journal = OpJournal();
    m_opNote->Begin(images);
    std::erase_if(groupOnly, [](const CJournalFile::SImage& image) { return image.length == 0; });
    std::vector<CJournalFile::SImage> fresh;
    for (const CJournalFile::SImage& image : images) {
        if (!m_groupSaved.contains(image.offset))
            fresh.push_back(image);
    }
    fresh.insert(fresh.end(), groupOnly.begin(), groupOnly.end());
    journal.AppendImages(fresh);
    for (const CJournalFile::SImage& image : fresh)
        m_groupSaved.insert(image.offset);
}

void CQDLBlobDB::WriteRecordAndSlot(const SSelector& key, const SDBIndex& slot, SSetUndo& undo) {
    SDBRecordHeader header;
    header.Used = 1;
    header.Selector = key.Selector;
    header.Oid = key.Oid;
    header.Alloc = slot.Alloc;
    header.Size = slot.Size;
    header.CmprSize = slot.CmprSize;
    header.Encode(m_compressBuffer.get());
    undo.newRecord.offset = int64_t(slot.Offset);
    undo.newRecord.size = SDBRecordHeader::kSize;
    WriteAt(slot.Offset, m_compressBuffer.get(), SDBRecordHeader::kSize + slot.CmprSize);
    JournalStep();
    undo.newSlot.offset = undo.newSlotAt;
    undo.newSlot.size = SDBIndex::kSize;
    uint8_t slotBytes[SDBIndex::kSize];
    slot.Encode(slotBytes);
    WriteAt(uint64_t(undo.newSlotAt), slotBytes, SDBIndex::kSize);
    JournalStep();
}

void CQDLBlobDB::FreeOldRecord(const SSetUndo& undo) {
    SDBRecordHeader header = SDBRecordHeader::Decode(undo.oldRecord.bytes);
    header.Used = 0;
    header.Selector = 0;
    header.Oid = 0;
    header.Size = 0;
    header.CmprSize = 0;
    uint8_t bytes[SDBRecordHeader::kSize];
    header.Encode(bytes);
    WriteAt(undo.oldOffset, bytes, SDBRecordHeader::kSize);
    JournalStep();
    WriteFreedSlot(uint64_t(undo.oldSlot.offset), undo.oldSlot.bytes);
    JournalStep();
}

void CQDLBlobDB::WriteFreedSlot(uint64_t offset, const uint8_t* kept) {
    SDBIndex slot = SDBIndex::Decode(kept);
    slot.Key = {};
    slot.Size = 0;
    slot.CmprSize = 0;
    uint8_t bytes[SDBIndex::kSize];
    slot.Encode(bytes);
    WriteAt(offset, bytes, SDBIndex::kSize);
}

void CQDLBlobDB::SetRecord(const SSelector& key, const void* data, uint32_t size,
                           uint32_t reservePercent, SSetUndo& undo) {
    Check(data != nullptr || size == 0);
    if (!IsOpen())
        QDL_THROW(TQErrDB::NotOpen);
    if (IsReadOnly())
        QDL_THROW(TQErr::FileReadOnly);
    undo.header = m_header;
    ++m_header.Sets;
    const uint32_t stored = StoreForm(data, size);
    const uint32_t alloc = Reserve(stored, reservePercent);

    const auto found = m_index.find(key);
    undo.replacement = found != m_index.end();
    if (undo.replacement)
        KeepOldRecord(key, found->second, undo);

    SDBIndex slot;
    SDBIAddress address;
    const uint32_t code = AllocIndexEntry(key, stored, slot, address);
    if (code != TQErr::Ok)
        throw CTQException(code, 0, SourceName(), __LINE__, true);
    // A page appended on the way is committed on its own; an undo keeps it.
    undo.header.Pages = m_header.Pages;
    slot.Size = size;
    slot.CmprSize = stored;
    const bool newSpace = slot.Alloc == 0;
    if (newSpace)
        PlaceInNewSpace(slot, stored, alloc, undo);
    else
        Check(slot.Alloc >= stored);
    if (!(slot.Key == key) || slot.Alloc < stored)
        FailIndex({});

    KeepNewPlace(slot, address, newSpace, undo);
    JournalSet(undo);
    WriteRecordAndSlot(key, slot, undo);
    if (undo.replacement) {
        SIndex& record = m_index.find(key)->second;
        record.Offset = slot.Offset;
        record.Page = address.Page;
        record.Size = size;
        record.CmprSize = stored;
        FreeOldRecord(undo);
    } else {
        m_index.emplace(key, SIndex{slot.Offset, address.Page, size, stored, nullptr});
        undo.entered = true;
    }
    undo.headerWritten = true;
    WriteHeader(m_header);
    JournalStep();
    AddToPageMap(address.Page, true);
    if (undo.replacement && undo.oldPage != address.Page)
        AddToPageMap(undo.oldPage, true);
    if (!undo.replacement)
        ++m_selectorCounts[key.Selector];
}

void CQDLBlobDB::UndoSet(const SSelector& key, SSetUndo& undo) {
    m_pageMap.clear();
    const auto found = m_index.find(key);
    if (undo.replacement) {
        if (found != m_index.end()) {
            found->second.Offset = undo.oldOffset;
            found->second.Page = undo.oldPage;
            found->second.Size = undo.oldSize;
            found->second.CmprSize = undo.oldCmprSize;
        }
    } else if (undo.entered) {
        if (found == m_index.end())
            LogErrorText(u"Unable to erase index entry during rollback");
        else
            m_index.erase(found);
    }
    // Nothing reached a file that is closed or open for reading only.
    if (!IsOpen() || IsReadOnly())
        return;
    // A record in new space lies behind DataNext again, where the next record goes. Its
    // header is cleared as far as the write reached, so that no walk of the data area
    // takes it for a record; where a full disk gave the write no space, there is nothing
    // to clear, and the clearing must not fail the undo.
    if (undo.newSpace) {
        m_header.DataNext = undo.header.DataNext;
        if (undo.newRecord.offset >= 0) {
            try {
                WriteAt(uint64_t(undo.newRecord.offset), undo.newRecord.bytes, undo.newRecord.size);
            } catch (...) {
                LogCaught(false);
            }
        }
        undo.newRecord.offset = -1;
    }
    for (const SSetUndo::SKept* kept :
         {&undo.oldSlot, &undo.oldRecord, &undo.newSlot, &undo.newRecord}) {
        if (kept->offset >= 0)
            WriteAt(uint64_t(kept->offset), kept->bytes, kept->size);
    }
    if (undo.headerWritten) {
        m_header = undo.header;
        WriteHeader(m_header);
    }
}

// Set never throws: a failure is undone in place; when even the undo cannot write (a
// full disk), the journal stays for the next open to put the file back, and the file
// is closed so that nothing more is written to it before then.
uint32_t CQDLBlobDB::Set(const SSelector& key, const void* data, uint32_t size,
                         uint32_t reservePercent) {
    SSetUndo undo;
    uint32_t code = TQErr::Ok;
    try {
        SetRecord(key, data, size, reservePercent, undo);
        FinishOperation();
        return TQErr::Ok;
    } catch (...) {
        code = LogCaught(false);
    }
    try {
        UndoSet(key, undo);
        if (undo.journalled)
            FinishUndoneOperation();
    } catch (...) {
        LogCaught(false);
        KeepJournalAndClose();
    }
    LogError(code);
    return code;
}

void CQDLBlobDB::RemoveRecord(const SSelector& key, SIndex& record, SRemoveUndo& undo) {
    if (IsReadOnly())
        QDL_THROW(TQErr::FileReadOnly);
    UnCache(record);
    const uint32_t slotNo = FindIndexEntry(record.Page, key);
    if (slotNo == 0) {
        LogErrorText(u"Found in-memory index not in disk index!");
        QDL_THROW(TQErr::NotFound);
    }
    const SDBIndex slot = PageSlot(slotNo);
    const int64_t slotOffset = IndexEntryOfsOnDisk({record.Page, slotNo});
    std::memcpy(undo.slot.bytes, m_pageBuffer.get() + slotNo * SDBIndex::kSize, SDBIndex::kSize);
    undo.slot.size = SDBIndex::kSize;
    if (!(slot.Key == key) || slot.Offset != record.Offset || slot.Size != record.Size ||
        slot.CmprSize != record.CmprSize || slot.CmprSize > slot.Size)
        FailIndex({});
    const SDBRecordHeader header = ReadRecordHeader(record.Offset, undo.record.bytes);
    undo.record.size = SDBRecordHeader::kSize;
    if (!header.HasMagic() || header.Used == 0 || header.Selector != key.Selector ||
        header.Oid != key.Oid || header.Alloc != slot.Alloc || header.Size != slot.Size ||
        header.CmprSize != slot.CmprSize)
        FailIndex({});

    const bool inForce = !m_groupSaved.contains(record.Offset);
    undo.journalled = true;
    JournalOperation({{uint64_t(slotOffset), undo.slot.bytes, SDBIndex::kSize},
                      {record.Offset, undo.record.bytes, SDBRecordHeader::kSize}},
                     {});
    if (inForce)
        m_groupFreed[record.Offset] = record.CmprSize;
    JournalStep();
    undo.slot.offset = slotOffset;
    WriteFreedSlot(uint64_t(slotOffset), undo.slot.bytes);
    JournalStep();
    AddToPageMap(record.Page, true);
    SDBRecordHeader freed = header;
    freed.Used = 0;
    freed.Selector = 0;
    freed.Oid = 0;
    freed.Size = 0;
    freed.CmprSize = 0;
    uint8_t bytes[SDBRecordHeader::kSize];
    freed.Encode(bytes);
    undo.record.offset = int64_t(record.Offset);
    WriteAt(record.Offset, bytes, SDBRecordHeader::kSize);
    JournalStep();

    const auto it = m_index.find(key);
    undo.held = std::move(it->second);
    undo.taken = true;
    m_index.erase(it);
    if (auto count = m_selectorCounts.find(key.Selector);
        count != m_selectorCounts.end() && count->second > 0)
        --count->second;
}

uint32_t CQDLBlobDB::Remove(const SSelector& key) {
    LogInfo(u"+ Remove record", 2);
    ++m_header.Removes;
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return TQErr::NotFound;
    SRemoveUndo undo;
    try {
        RemoveRecord(key, it->second, undo);
        FinishOperation();
    } catch (...) {
        const uint32_t code = LogCaught();
        UndoRemove(key, undo);
        LogError(code);
        LogInfo(u"- Done", 2);
        return code;
    }
    LogInfo(u"- Done", 2);
    return TQErr::Ok;
}

void CQDLBlobDB::UndoRemove(const SSelector& key, SRemoveUndo& undo) {
    m_pageMap.clear();
    LogErrorText(u"Running Rollback for Remove()");
    try {
        for (const SSetUndo::SKept* kept : {&undo.slot, &undo.record}) {
            if (kept->offset >= 0)
                WriteAt(uint64_t(kept->offset), kept->bytes, kept->size);
        }
        if (undo.journalled)
            FinishUndoneOperation();
    } catch (...) {
        LogCaught();
        KeepJournalAndClose();
    }
    if (undo.taken && !m_index.contains(key)) {
        m_index.emplace(key, std::move(undo.held));
        ++m_selectorCounts[key.Selector];
    }
}

// ---- the journal of Set and Remove, and the syncs ----

// One journal serves every Set and Remove of an open database: created before the first
// of them writes, cut back at each sync, deleted when the database closes or another
// journalled change needs the name. Its note is created after it and deleted before it:
// a journal found without a note is replayed whole.
CJournalFile& CQDLBlobDB::OpJournal() {
    if (!m_opJournal) {
        auto journal = std::make_unique<CJournalFile>(m_log);
        journal->CreateForGroup(CJournalFile::GetJournalName(m_file.Name()));
        m_opJournal = std::move(journal);
        m_groupSaved.clear();
        m_groupFreed.clear();
    }
    if (!m_opNote) {
        auto note = std::make_unique<CBlobOpNote>();
        note->Create(m_file.Name());
        m_opNote = std::move(note);
    }
    return *m_opJournal;
}

void CQDLBlobDB::DropOpJournal() {
    if (m_opNote) {
        m_opNote->Remove();
        m_opNote.reset();
    }
    if (m_opJournal) {
        m_opJournal->Discard();
        m_opJournal.reset();
    }
    m_groupSaved.clear();
    m_groupFreed.clear();
}

// The operation is complete in the file: its journal says so. Every so many operations
// (or after a while) the file is synced, which bounds what a power cut can take back.
void CQDLBlobDB::FinishOperation() {
    if (m_opNote)
        m_opNote->End();
    if (m_unsynced++ == 0)
        m_groupStart = std::chrono::steady_clock::now();
    if (m_unsynced >= m_syncEvery ||
        std::chrono::steady_clock::now() - m_groupStart >= std::chrono::milliseconds(m_syncAfterMs))
        SyncFile();
}

// An operation undone in place left the file as it was before it; the journal still
// holds the images of the operations since the last sync, which syncing now retires.
void CQDLBlobDB::FinishUndoneOperation() {
    if (m_opNote)
        m_opNote->End();
    SyncFile();
}

// The file first, then the journal that guarded it says "not valid": a power cut after
// this sync never finds older images to put back over what the sync made durable.
void CQDLBlobDB::SyncFile() {
    m_file.Flush();
    if (m_opJournal)
        m_opJournal->EndGroup();
    m_groupSaved.clear();
    m_groupFreed.clear();
    m_unsynced = 0;
    SyncHook();
}

// Before the file's structure changes (growth, page append, optimisation, close) what
// was written is synced: a power cut then never takes back more than one group.
void CQDLBlobDB::SyncGroup() {
    if (m_unsynced > 0)
        SyncFile();
}

void CQDLBlobDB::KeepJournalAndClose() {
    if (m_opJournal) {
        try {
            m_opJournal->Close(false);
        } catch (...) {
            LogCaught();
        }
        m_opJournal.reset();
    }
    AbandonFile();
}

void CQDLBlobDB::SetSyncPolicy(uint32_t operations, uint32_t milliseconds) {
    m_syncEvery = std::max<uint32_t>(1, operations);
    m_syncAfterMs = milliseconds;
}
