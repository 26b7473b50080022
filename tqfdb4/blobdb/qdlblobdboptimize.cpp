#include "qdlblobdb.h"

#include "BlobDBInternal.h"
#include "BlobOpNote.h"
#include "BlobFileOps.h"
#include "LittleEndian.h"
#include "OptimizeRun.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQWinDefs.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <unistd.h>

using namespace BlobDB;

// Optimisation and self-repair: the database is rewritten into a new file beside it, with
// the records back to back in key order, and the new file takes the old one's place in
// one atomic rename. Whatever moment the process stops at, the name of the database
// holds either the old or the new file, each complete.

namespace {

constexpr uint32_t kRenameFailed = 17011;
constexpr uint32_t kCopyBuffer = 1048576;
constexpr uint32_t kWriteChunk = 1048576;
constexpr auto kProgressEvery = std::chrono::seconds(5);

// One optimisation at a time in the whole process; a nested one (the repair that the
// reopening of a damaged file may start) is refused.
std::atomic_flag g_optimizeBusy = ATOMIC_FLAG_INIT;

CQDLBlobDB::OptimizeStepHook g_stepHook = nullptr;
uintptr_t g_stepData = 0;

class CBusyFlag {
public:
    CBusyFlag() : m_taken(!g_optimizeBusy.test_and_set()) {}
    ~CBusyFlag() {
        if (m_taken)
            g_optimizeBusy.clear();
    }
    CBusyFlag(const CBusyFlag&) = delete;
    CBusyFlag& operator=(const CBusyFlag&) = delete;
    bool Taken() const { return m_taken; }

private:
    bool m_taken;
};

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// A new, empty file "TQT??????.tmp" in the folder.
QString TempNameIn(const QString& folder) {
    QString name;
    if (!MakeTempFileName(folder, QStringLiteral("TQT"), name))
        QDL_THROW(TQErr::FileTempName);
    return name;
}

// The new file is written in the database's own folder, so that it can replace the
// database by a rename within one file system. A leading '#' of the given name is
// dropped; a name that would hit the database or one of its companions is replaced by
// a fresh temporary name.
// The note an optimisation keeps beside the database while its files exist.
QString NoteName(const QString& database) {
    return database + QStringLiteral(".opt");
}

// The path of a new file beside the database, or an empty string when the name would
// hit the database, one of its companions or another folder.
QString PathBeside(const QString& database, const QString& file) {
    if (file.isEmpty() || file == u"." || file == u".." || file.contains(u'/') ||
        file.contains(QChar(0)))
        return {};
    const QString path = FolderOf(database) + u'/' + file;
    const QString base = QFileInfo(database).absoluteFilePath();
    for (const QString& taken : {base, base + QStringLiteral(".old"), base + QStringLiteral(".jou"),
                                 base + QStringLiteral(".log"), base + QStringLiteral(".idx"),
                                 NoteName(base), CBlobOpNote::NameFor(base)}) {
        if (path == taken || path + QStringLiteral(".idx") == taken)
            return {};
    }
    return path;
}

QString NewFileBeside(const QString& database, const QString& given) {
    QString file = QFileInfo(given).fileName();
    if (file.startsWith(u'#'))
        file.remove(0, 1);
    const QString path = PathBeside(database, file);
    return path.isEmpty() ? TempNameIn(FolderOf(database)) : path;
}

// Keeps the damaged original under D.old: a hard link where the file system has them,
// else a copy. Either is complete before the new file takes the name D.
bool KeepOriginal(const QString& database) {
    const QString old = database + QStringLiteral(".old");
    if (!CTQFile::DeleteFileW(old, true) && CTQFile::FileExists(old))
        return false;
    if (::link(LocalPath(database).constData(), LocalPath(old).constData()) == 0)
        return BlobFileOps::SyncFolderOf(old);
    return CopyFileWithProgress(database, old, nullptr, nullptr, nullptr, 0);
}

void EncodeRecordHeader(uint8_t* out, const CQDLBlobDB::SSelector& key, uint32_t size,
                        uint32_t stored) {
    SDBRecordHeader header;
    header.Used = 1;
    header.Selector = key.Selector;
    header.Oid = key.Oid;
    header.Alloc = stored;
    header.Size = size;
    header.CmprSize = stored;
    header.Encode(out);
}

void WriteHeaderTo(CTQFile& file, const SDBHeader& header) {
    uint8_t bytes[SDBHeader::kSize];
    header.Encode(bytes);
    file.Seek(0, CTQFile::SeekBegin);
    file.BeginCheckSum();
    file.Write(bytes, SDBHeader::kSize);
    file.WriteCheckSum();
}

} // namespace

void CQDLBlobDB::SetOptimizeStepHook(OptimizeStepHook hook, uintptr_t data) {
    g_stepHook = hook;
    g_stepData = data;
}

void CQDLBlobDB::SOptimizeRun::Step() {
    if (g_stepHook)
        g_stepHook(g_stepData, step++);
}

bool CQDLBlobDB::SOptimizeRun::Busy() {
    return g_optimizeBusy.test();
}

void CQDLBlobDB::SOptimizeRun::Progress(uint64_t done, uint64_t total, bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastProgress <= kProgressEvery)
        return;
    lastProgress = now;
    const uint64_t percent = total == 0 ? 100 : std::min<uint64_t>(100, done * 100 / total);
    db.Notify(eCBProgress, 0, uint32_t(percent), 0, nullptr);
}

void CQDLBlobDB::SOptimizeRun::Statistics() {
    const auto length = uint64_t(db.GetFileSize());
    int64_t wasted = 0;
    uint32_t used = 0;
    try {
        for (uint32_t page = 0; page < db.m_header.Pages; ++page) {
            db.LoadPage(page);
            db.AddToPageMap(page, true);
            for (uint32_t slot = 1; slot <= kSlotsPerPage; ++slot) {
                const SDBIndex s = db.PageSlot(slot);
                wasted += int64_t(s.Alloc) - int64_t(s.CmprSize);
                if (!s.Key.IsFree())
                    ++used;
            }
        }
    } catch (const CTQException&) {
        db.LogWarning(u"Corrupted index page found during scan. Will be repaired.", 1);
    }
    const uint32_t updates =
        db.m_header.ReAllocs + db.m_header.Removes - db.m_header.UpdatesAtOptimize;
    db.LogFormat(u"  Wasted Space: %0.2f%%. %lu of %lu records updated", 2,
                 length == 0 ? 0.0 : double(wasted) * 100.0 / double(length), updates, used);
}

// The database stays open, and so held exclusively, from here until the new file has
// taken its name: a second process can never write into a file about to be replaced.
void CQDLBlobDB::SOptimizeRun::OpenOld() {
    if (db.m_file.IsOpen()) {
        db.Flush();
        // The file is about to be replaced: a journal beside it has nothing left to guard.
        db.DropOpJournal();
        db.m_file.Seek(0, CTQFile::SeekBegin);
        db.ClearIndex();
        db.m_selectorCounts.clear();
        db.m_pageMap.clear();
        db.m_pageBuffer.reset();
    } else {
        // Read-only until now: a journal beside the file is replayed before it is read.
        db.m_file.Open(databaseName, false, false);
        db.RecoverJournal(databaseName);
    }
    db.PrepareBuffers();
    // Offsets that do not fit the file leave the flags trustworthy: the checksum held.
    const uint32_t code = db.ReadHeader();
    headerDamaged = code != TQErr::Ok && code != TQErrDB::BadIndex;
    oldLength = uint64_t(db.m_file.GetFileSize());
}

// A record found by walking the data area is kept only when its lengths fit the file:
// a damaged header must not size a read or a buffer.
bool CQDLBlobDB::SOptimizeRun::Plausible(SDBRecordHeader& h, uint64_t offset) const {
    if (h.Alloc < h.CmprSize && h.Alloc == h.Size)
        h.CmprSize = h.Alloc;
    if (h.Used == 0 || (h.Selector == 0 && h.Oid == 0))
        return false;
    const bool lengthsAgree = h.CmprSize <= h.Alloc && h.CmprSize <= h.Size &&
                              (h.CmprSize == h.Size || h.CmprSize > 0) &&
                              SizeFitsStream(h.Size, h.CmprSize);
    return lengthsAgree && offset + kRecordHeaderSize + uint64_t(h.CmprSize) <= oldLength;
}

bool CQDLBlobDB::SOptimizeRun::Walkable(const SDBRecordHeader& h, uint64_t offset) const {
    return h.HasMagic() && h.Used <= 1 &&
           offset + kRecordHeaderSize + uint64_t(h.Alloc) <= scanEnd;
}

// The next position at or after from that starts with the record magic, or scanEnd.
uint64_t CQDLBlobDB::SOptimizeRun::NextMagic(uint64_t from) const {
    std::vector<uint8_t> chunk;
    for (uint64_t at = from; at + kRecordHeaderSize <= scanEnd;) {
        const auto n = uint32_t(std::min<uint64_t>(kCopyBuffer, scanEnd - at));
        chunk.resize(n);
        db.ReadAt(at, chunk.data(), n);
        for (uint32_t i = 0; i + 1 < n; ++i) {
            if (chunk[i] == 0x21 && chunk[i + 1] == 0x6E)
                return at + i;
        }
        at += n - 1;
    }
    return scanEnd;
}

// The data area is walked record by record; after a record header that cannot be
// walked over (damaged magic or lengths) the walk picks up again at the next record
// magic, so one damaged header never hides the records behind it.
void CQDLBlobDB::SOptimizeRun::TableScan() {
    const uint64_t expected = std::max<uint64_t>(records.capacity(), 1);
    uint64_t walked = 0;
    for (uint64_t at = kDataStart; at + kRecordHeaderSize <= scanEnd;) {
        uint8_t raw[SDBRecordHeader::kSize];
        db.ReadAt(at, raw, SDBRecordHeader::kSize);
        if (std::memcmp(raw, kIndexTag, 4) == 0)
            break;
        SDBRecordHeader h = SDBRecordHeader::Decode(raw);
        if (!Walkable(h, at)) {
            at = NextMagic(at + 1);
            continue;
        }
        if (Plausible(h, at))
            records.push_back({h, at, false});
        at += kRecordHeaderSize + uint64_t(h.Alloc);
        Progress(++walked, expected);
    }
}

void CQDLBlobDB::SOptimizeRun::LeaveOut(const SSelector& key) {
    leftOut.push_back(key);
    db.LogErrorText(TQFormat(u"  Record left out: %lu.%lu", uint32_t(key.Selector), key.Oid));
}

// Records whose slot and header agree are what the database serves; a rewrite keeps
// every one of them, whatever the walk over the data area found.
void CQDLBlobDB::SOptimizeRun::IndexScan() {
    db.LoadIndex();
    for (const auto& [key, record] : db.m_index) {
        uint8_t raw[SDBRecordHeader::kSize] = {};
        if (record.Offset + kRecordHeaderSize <= oldLength)
            db.ReadAt(record.Offset, raw, SDBRecordHeader::kSize);
        const SDBRecordHeader h = SDBRecordHeader::Decode(raw);
        if (h.Selector == key.Selector && h.Oid == key.Oid && h.Size == record.Size &&
            h.CmprSize == record.CmprSize && h.CmprSize <= h.Size && h.CmprSize <= h.Alloc &&
            h.Used != 0 && h.HasMagic())
            records.push_back({h, record.Offset, true});
        else
            LeaveOut(key);
    }
}

// A repair walks the data area; where the index still loads, its records are carried
// over as well. An index that does not load serves nothing and adds nothing.
void CQDLBlobDB::SOptimizeRun::ConfirmedFromIndex() {
    if (headerDamaged || db.m_header.Pages == 0)
        return;
    try {
        IndexScan();
    } catch (...) {
        db.LogCaught();
    }
}

void CQDLBlobDB::SOptimizeRun::Collect() {
    db.Notify(eCBOptimizeStart, 0, 0, 0, nullptr);
    const uint64_t fit = oldLength / kRecordHeaderSize + 1;
    records.reserve(size_t(
        headerDamaged ? std::min<uint64_t>(1024, fit)
                      : std::min<uint64_t>(uint64_t(db.m_header.Pages) * kSlotsPerPage, fit)));
    Progress(0, 1, true);
    const SDBHeader& h = db.m_header;
    const bool indexPlaced = !headerDamaged && h.IndexOfs >= kDataStart && h.IndexOfs <= oldLength;
    scanEnd = indexPlaced ? h.IndexOfs : oldLength;
    if (fullTableScan) {
        TableScan();
        ConfirmedFromIndex();
    } else {
        IndexScan();
    }
}

// Of several records of one key exactly one survives: the one its slot names, else the
// one nearest the start of the file.
void CQDLBlobDB::SOptimizeRun::SortAndDropDuplicates() {
    std::sort(records.begin(), records.end(), [](const SKeptRecord& a, const SKeptRecord& b) {
        if (a.header.Selector != b.header.Selector)
            return a.header.Selector < b.header.Selector;
        if (a.header.Oid != b.header.Oid)
            return a.header.Oid < b.header.Oid;
        if (a.confirmed != b.confirmed)
            return a.confirmed;
        return a.offset < b.offset;
    });
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const SDBRecordHeader& h = records[i].header;
        if (kept > 0 && records[kept - 1].header.Selector == h.Selector &&
            records[kept - 1].header.Oid == h.Oid) {
            // The same record found by the walk and in the index is no duplicate.
            if (records[kept - 1].offset != records[i].offset)
                db.LogErrorText(TQFormat(u"  Duplicate disk record found: %lu.%lu",
                                         uint32_t(h.Selector), h.Oid));
            continue;
        }
        records[kept++] = records[i];
    }
    records.resize(kept);
}

void CQDLBlobDB::SOptimizeRun::FlushPending(std::vector<uint8_t>& pending) {
    if (!pending.empty())
        out.Write(pending.data(), uint32_t(pending.size()));
    pending.clear();
}

void CQDLBlobDB::SOptimizeRun::WriteBatch(size_t first, size_t count, std::vector<uint8_t>& page,
                                          std::vector<uint8_t>& pending) {
    std::memset(page.data() + SDBIndex::kSize, 0, size_t(kSlotsPerPage) * SDBIndex::kSize);
    for (size_t i = 0; i < count; ++i) {
        const SKeptRecord& kept = records[first + i];
        const SDBRecordHeader& h = kept.header;
        if (h.CmprSize != h.Size)
            header.Flags |= kFlagCompressed;
        if (h.CmprSize > copyBuffer.size())
            copyBuffer.resize(size_t(h.CmprSize) + kMinCompressBuffer);
        db.ReadAt(kept.offset + kRecordHeaderSize, copyBuffer.data(), h.CmprSize);

        SDBIndex slot;
        slot.Key = {h.Selector, h.Oid};
        slot.Offset = header.DataNext;
        slot.Alloc = h.CmprSize;
        slot.Size = h.Size;
        slot.CmprSize = h.CmprSize;
        slot.Encode(page.data() + (i + 1) * SDBIndex::kSize);

        uint8_t raw[SDBRecordHeader::kSize];
        EncodeRecordHeader(raw, slot.Key, h.Size, h.CmprSize);
        pending.insert(pending.end(), raw, raw + SDBRecordHeader::kSize);
        pending.insert(pending.end(), copyBuffer.data(), copyBuffer.data() + h.CmprSize);
        if (pending.size() >= kWriteChunk)
            FlushPending(pending);
        header.DataNext += kRecordHeaderSize + uint64_t(h.CmprSize);
    }
    FlushPending(pending);
    scratch.Write(page.data(), kPageSize);
}

// Whatever name the caller gave, a stop from here on leaves the new file and its scratch
// file named in the note, which the next read/write open finds. The note is on disk
// before either file exists.
void CQDLBlobDB::SOptimizeRun::LeaveNote() {
    const QString note = NoteName(databaseName);
    CTQFile file;
    file.Create(note, false, FILE_SHARE_READ);
    const QByteArray name = QFileInfo(newFile).fileName().toUtf8();
    file.Write(name.constData(), uint32_t(name.size()));
    file.Flush();
    file.Close();
    BlobFileOps::SyncFolderOf(note);
}

void CQDLBlobDB::SOptimizeRun::DropNote() {
    CTQFile::DeleteFileW(NoteName(databaseName), true);
}

void CQDLBlobDB::RemoveOptimizeLeftovers(const QString& name) {
    const QString note = NoteName(name);
    if (!CTQFile::FileExists(note))
        return;
    QFile file(note);
    constexpr qint64 kLongestName = 4096;
    const QString left = file.open(QIODevice::ReadOnly)
                             ? QString::fromUtf8(file.read(kLongestName))
                             : QString();
    file.close();
    // Only a plain name beside the database, never the database or a companion of it.
    if (const QString path = PathBeside(name, left); !path.isEmpty()) {
        CTQFile::DeleteFileW(path + QStringLiteral(".idx"), true);
        CTQFile::DeleteFileW(path, true);
    }
    CTQFile::DeleteFileW(note, true);
    LogWarning(u"Files of a stopped optimisation removed", 1);
}

void CQDLBlobDB::SOptimizeRun::WriteNewFile() {
    db.Notify(eCBOptimizeWrite, 0, 0, 0, nullptr);
    out.Create(newFile, false, FILE_SHARE_READ);
    Step();
    scratch.Create(scratchFile, false, FILE_SHARE_READ);
    header = SDBHeader{};
    header.Flags = headerDamaged ? 0 : db.m_header.Flags;
    WriteHeaderTo(out, header);

    std::vector<uint8_t> page(kPageSize, 0);
    std::memcpy(page.data(), kPageTag, 4);
    std::vector<uint8_t> pending;
    pending.reserve(kWriteChunk + kRecordHeaderSize);
    copyBuffer.assign(kCopyBuffer, 0);
    Progress(0, 1, true);
    uint32_t pages = 0;
    for (size_t first = 0; first < records.size(); first += kSlotsPerPage) {
        TQLE::Put32(page.data() + 4, pages);
        const size_t count = std::min<size_t>(kSlotsPerPage, records.size() - first);
        WriteBatch(first, count, page, pending);
        ++pages;
        Step();
        Progress(first + count, records.size());
    }
    header.IndexOfs = header.DataNext;
    header.LastOptimized = uint32_t(std::time(nullptr));
    header.Pages = pages;
    WriteHeaderTo(out, header);
    out.Seek(int64_t(header.IndexOfs), CTQFile::SeekBegin);
    out.Write(kIndexTag, 4);
    CopyPages();
    Step();
}

void CQDLBlobDB::SOptimizeRun::CopyPages() {
    std::vector<uint8_t> page(kPageSize);
    scratch.Seek(0, CTQFile::SeekBegin);
    for (uint32_t n = 0; n < header.Pages; ++n) {
        scratch.Read(page.data(), kPageSize);
        out.Write(page.data(), kPageSize);
    }
    scratch.Close();
    CTQFile::DeleteFileW(scratchFile, true);
    // The new file must be on disk before any name points at it.
    out.Flush();
}

void CQDLBlobDB::SOptimizeRun::CheckNewFile() {
    uint8_t bytes[SDBHeader::kSize];
    uint8_t stored[4];
    out.Seek(0, CTQFile::SeekBegin);
    out.BeginCheckSum();
    out.Read(bytes, SDBHeader::kSize);
    const uint32_t crc = out.EndCheckSum();
    out.Read(stored, 4);
    const SDBHeader written = SDBHeader::Decode(bytes);
    uint32_t code = TQErr::Ok;
    if (crc != TQLE::Get32(stored)) {
        db.LogErrorText(u"Checksum failure in new database");
        code = TQErrDB::BadChecksum;
    } else if (!written.HasMagic()) {
        db.LogErrorText(u"Wrong ID in header");
        code = TQErrDB::NotDatabase;
    } else {
        char tag[4] = {};
        out.Seek(int64_t(written.IndexOfs), CTQFile::SeekBegin);
        out.Read(tag, 4);
        if (std::memcmp(tag, kIndexTag, 4) != 0) {
            db.LogErrorText(u"Wrong index tag");
            code = TQErrDB::BadIndex;
        }
    }
    out.Close();
    if (code != TQErr::Ok)
        QDL_THROW(code);
}

void CQDLBlobDB::SOptimizeRun::Replace() {
    db.Notify(eCBOptimizeReplace, 0, 0, 0, nullptr);
    if (keepOldFile) {
        if (!KeepOriginal(databaseName)) {
            db.LogError(kRenameFailed, u"Failed to rename old database");
            QDL_THROW(kRenameFailed);
        }
        Step();
    }
    if (!CTQFile::RenameFile(newFile, databaseName, false)) {
        db.LogError(kRenameFailed, u"Failed to rename temporary database");
        QDL_THROW(kRenameFailed);
    }
    renamed = true;
    Step();
    if (!BlobFileOps::SyncFolderOf(databaseName))
        db.LogWarning(u"Folder of the database could not be synchronised", 1);
    Step();
}

void CQDLBlobDB::SOptimizeRun::Rewrite() {
    Collect();
    Step();
    SortAndDropDuplicates();
    WriteNewFile();
    CheckNewFile();
    Step();
    {
        CQDLBlobDB check;
        if (check.Open(newFile, true) != TQErr::Ok) {
            db.LogErrorText(u"Failed to open new database");
            QDL_THROW(TQErrDB::NotDatabase);
        }
    }
    copyBuffer = {};
    Step();
    Replace();
    DropNote();
}

void CQDLBlobDB::SOptimizeRun::Discard() {
    out.Abort();
    scratch.Abort();
    if (newFile.isEmpty())
        return;
    CTQFile::DeleteFileW(scratchFile, true);
    if (!renamed)
        CTQFile::DeleteFileW(newFile, true);
    DropNote();
}

uint32_t CQDLBlobDB::SOptimizeRun::Run(const QString& newName, CBProgress callback,
                                       uintptr_t callbackData) {
    const CBusyFlag busy;
    if (!busy.Taken())
        return TQErr::Unknown;
    db.m_progress = callback;
    db.m_callbackData = callbackData;
    db.LogInfo(u"+ Performing optimize", 2);
    try {
        Statistics();
        databaseName = db.m_file.Name();
    } catch (...) {
        const uint32_t code = db.LogCaught();
        db.LogError(code);
        return code;
    }
    if (db.IsReadOnly()) {
        if (const uint32_t code = db.Close(); code != TQErr::Ok) {
            db.LogError(code, u"Closing current database");
            return code;
        }
    }
    try {
        OpenOld();
    } catch (...) {
        const uint32_t code = db.LogCaught();
        db.AbandonFile();
        db.LogError(code);
        return code;
    }
    uint32_t result = TQErr::Ok;
    try {
        // Named while the database is held, so that no other optimisation of it runs.
        newFile = NewFileBeside(databaseName, newName);
        scratchFile = newFile + QStringLiteral(".idx");
        LeaveNote();
        Rewrite();
    } catch (...) {
        result = db.LogCaught();
        Discard();
    }
    db.Notify(eCBDone, 0, 0, 0, nullptr);
    const uint32_t reopened = db.Open(databaseName, false);
    if (reopened != TQErr::Ok)
        db.LogError(reopened);
    db.LogInfo(u"- Done", 2);
    return result != TQErr::Ok ? result : reopened;
}

uint32_t CQDLBlobDB::Optimize(const QString& newName, CBProgress callback, uintptr_t callbackData,
                              bool fullTableScan) {
    return SOptimizeRun(*this, fullTableScan, false).Run(newName, callback, callbackData);
}

// The repair keeps the damaged original as D.old: a full table scan drops every record
// behind the first damaged record header, so the original may still be needed.
uint32_t CQDLBlobDB::SOptimizeRun::Repair(CQDLBlobDB& db, std::vector<SSelector>* leftOut) {
    // No name given: the run takes a temporary one beside the database.
    SOptimizeRun run(db, true, true);
    const uint32_t code = run.Run(QString(), nullptr, 0);
    if (leftOut)
        leftOut->insert(leftOut->end(), run.leftOut.begin(), run.leftOut.end());
    return code;
}

bool CQDLBlobDB::SOptimizeRun::RepairInPlace(CQDLBlobDB& db) {
    CTQFile report;
    report.Create(db.m_file.Name() + QStringLiteral(".log"), false, FILE_SHARE_READ);
    const uint32_t code = Repair(db);
    const QByteArray line = code == TQErr::Ok
                                ? QByteArrayLiteral("Self-repair completed with success!\r\n")
                                : QByteArrayLiteral("ERROR: Self-repair run failed. The database "
                                                    "is corrupted beyond repair!\r\n");
    report.Write(line.constData(), uint32_t(line.size()));
    report.Close();
    return code == TQErr::Ok && db.IsOpen();
}

namespace {
// A private folder for the repaired copy of a database opened read-only; removed with
// everything in it when the repair ends. The open copy outlives its name.
class CPrivateFolder {
public:
    CPrivateFolder() {
        const QString base = GetTempFolder();
        if (base.isEmpty())
            return;
        QByteArray pattern = LocalPath(base + QStringLiteral("TQRXXXXXX"));
        if (::mkdtemp(pattern.data()))
            m_path = QString::fromLocal8Bit(pattern);
    }
    ~CPrivateFolder() {
        if (m_path.isEmpty())
            return;
        for (const QString& file : m_files)
            CTQFile::DeleteFileW(file, true);
        ::rmdir(LocalPath(m_path).constData());
    }
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    const QString& Path() const { return m_path; }
    QString Add(const QString& name) {
        m_files.push_back(m_path + u'/' + name);
        return m_files.back();
    }

private:
    QString m_path;
    std::vector<QString> m_files;
};
} // namespace

// A database opened read-only stays untouched: its repair works on a private copy,
// which is then opened read-only in its place.
bool CQDLBlobDB::SOptimizeRun::RepairPrivateCopy(CQDLBlobDB& db) {
    const QString original = db.m_file.Name();
    CPrivateFolder folder;
    if (folder.Path().isEmpty())
        return false;
    const QString copy = folder.Add(QFileInfo(original).fileName());
    folder.Add(QFileInfo(original).fileName() + QStringLiteral(".jou"));
    folder.Add(QFileInfo(NoteName(original)).fileName());
    db.AbandonFile();
    if (!CopyFileWithProgress(original, copy, nullptr, nullptr, nullptr, 0) ||
        !CTQFile::SetReadOnly(copy, false))
        return false;
    db.m_file.Open(copy, false, false);
    db.PrepareBuffers();
    db.ReadHeader();
    const QString temp = TempNameIn(folder.Path());
    folder.Add(QFileInfo(temp).fileName());
    folder.Add(QFileInfo(temp).fileName() + QStringLiteral(".idx"));
    if (SOptimizeRun(db, true, false).Run(temp, nullptr, 0) != TQErr::Ok || !db.IsOpen())
        return false;
    db.m_file.Close();
    db.m_file.Open(copy, true, false);
    db.DropPage();
    return true;
}

bool CQDLBlobDB::RepairDamagedFile(uint32_t damage) {
    // A file that is not a blob database is never rewritten, and a repair never starts
    // inside another optimisation.
    if (damage == TQErrDB::NotDatabase || SOptimizeRun::Busy())
        return false;
    try {
        return IsReadOnly() ? SOptimizeRun::RepairPrivateCopy(*this)
                            : SOptimizeRun::RepairInPlace(*this);
    } catch (...) {
        LogError(LogCaught());
        return false;
    }
}
