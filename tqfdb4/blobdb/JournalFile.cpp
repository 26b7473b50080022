#include "JournalFile.h"

#include "BlobFileOps.h"
#include "BlobReplayView.h"
#include "LittleEndian.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQWinDefs.h"
#include "qdlblobdb.h"

#include <algorithm>
#include <vector>

namespace {
constexpr char16_t kSource[] = u"JournalFile";
constexpr uint32_t kValidOffset = 6;
constexpr uint32_t kCompleteOffset = 16;
} // namespace

CJournalFile::CJournalFile(CQDLLogfile* log) : m_log(log) {}

CJournalFile::~CJournalFile() {
    if (!m_file.IsOpen())
        return;
    try {
        Close(false);
    } catch (...) {
        // Close has logged the failure and removed the journal; nothing is left to do.
    }
}

QString CJournalFile::GetJournalName(const QString& databaseName) {
    return databaseName + QStringLiteral(".jou");
}

void CJournalFile::LogWarning(QStringView text) const {
    if (m_log)
        m_log->AddWarning(text, 1, 0, kSource);
}

void CJournalFile::LogErrorText(QStringView text) const {
    if (m_log)
        m_log->AddError(text, 0, kSource);
}

void CJournalFile::LogInfo(QStringView text, int level) const {
    if (m_log)
        m_log->AddInformal(text, level);
}

void CJournalFile::WriteHeader() {
    uint8_t header[kHeaderSize] = {};
    TQLE::Put32(header, kMagic);
    TQLE::Put16(header + 4, kVersion);
    header[kValidOffset] = m_valid ? 1 : 0;
    m_file.Write(header, kHeaderSize);
}

void CJournalFile::Sync() {
    m_file.Flush();
}

void CJournalFile::Abandon() {
    const QString name = m_file.Name();
    m_file.Abort();
    CTQFile::DeleteFileW(name, true);
}

void CJournalFile::Create(const QString& name) {
    LogInfo(u"Creating journal file", 4);
    try {
        m_file.Create(name, false, FILE_SHARE_READ);
        m_valid = false;
        WriteHeader();
        // The journal must be on disk, and findable, before the database changes.
        Sync();
        BlobFileOps::SyncFolderOf(name);
    } catch (...) {
        LogInfo(u"Error", 2);
        m_file.Abort();
        CTQFile::DeleteFileW(name, true);
        throw;
    }
    LogInfo(u"Done", 4);
}

void CJournalFile::SetValid(bool valid) {
    m_valid = valid;
    int64_t position = 0;
    m_file.GetFilePosition(position);
    m_file.Seek(0, CTQFile::SeekBegin);
    WriteHeader();
    m_file.Seek(position, CTQFile::SeekBegin);
    int64_t now = 0;
    m_file.GetFilePosition(now);
    if (now != position)
        TQ_THROW(TQErr::FileSeek, 0);
}

void CJournalFile::SaveBeforeImage(uint32_t length, CTQFile& database) {
    int64_t dbPosition = -1;
    int64_t journalPosition = -1;
    // The header stays valid while a record is appended: a power cut could keep a header
    // saying "not valid" and lose the replay of the records before, whose writes may have
    // reached the database. The new record is written incomplete and marked complete only
    // once its bytes are durable, so a replay stops before it until then.
    const bool wasValid = m_valid;
    try {
        database.GetFilePosition(dbPosition);
        const int64_t dbSize = database.GetFileSize();
        m_file.GetFilePosition(journalPosition);
        const uint32_t n =
            dbPosition >= dbSize ? 0 : uint32_t(std::min<int64_t>(length, dbSize - dbPosition));
        // Head and saved bytes go out in one write.
        std::vector<uint8_t> record(kRecordHeadSize + size_t(n));
        TQLE::Put32(record.data(), kRecordMagic);
        TQLE::Put64(record.data() + 4, uint64_t(dbPosition));
        TQLE::Put32(record.data() + 12, n);
        if (n > 0) {
            database.Read(record.data() + kRecordHeadSize, n);
            database.Seek(dbPosition, CTQFile::SeekBegin);
        }
        m_file.Write(record.data(), uint32_t(record.size()));
        // The saved bytes are durable before their head says complete: otherwise the disk
        // may keep the mark without the bytes, and a replay would write garbage back.
        Sync();
        int64_t end = 0;
        m_file.GetFilePosition(end);
        m_file.Seek(journalPosition, CTQFile::SeekBegin);
        int64_t at = 0;
        m_file.GetFilePosition(at);
        if (at != journalPosition)
            TQ_THROW(TQErr::FileSeek, 0);
        record[kCompleteOffset] = 1;
        m_file.Write(record.data(), kRecordHeadSize);
        m_file.Seek(end, CTQFile::SeekBegin);
        m_file.GetFilePosition(at);
        if (at != end)
            TQ_THROW(TQErr::FileSeek, 0);
        // The record is durable before the database is written, and so is the header
        // saying "valid" after the first one.
        Sync();
        if (!wasValid) {
            SetValid(true);
            Sync();
        }
    } catch (...) {
        try {
            if (dbPosition >= 0)
                database.Seek(dbPosition, CTQFile::SeekBegin);
            if (journalPosition >= 0)
                m_file.Seek(journalPosition, CTQFile::SeekBegin);
        } catch (...) {
            // The original failure is what the caller needs to see.
        }
        LogErrorText(u"Error");
        throw;
    }
}

void CJournalFile::CreateForGroup(const QString& name) {
    Create(name);
    m_length = kHeaderSize;
    m_cutFirst = false;
}

void CJournalFile::AppendImages(const std::vector<SImage>& images) {
    if (images.empty())
        return;
    // Records are only in force under a valid header; the first of a group rewrites the
    // header with them.
    if (!m_valid && m_length != int64_t(kHeaderSize)) {
        m_length = kHeaderSize;
        m_cutFirst = true;
    }
    std::vector<uint8_t> out;
    if (!m_valid) {
        out.assign(kHeaderSize, 0);
        TQLE::Put32(out.data(), kMagic);
        TQLE::Put16(out.data() + 4, kVersion);
        out[kValidOffset] = 1;
    }
    const size_t first = out.size();
    std::vector<size_t> heads;
    uint8_t head[kRecordHeadSize] = {};
    TQLE::Put32(head, kRecordMagic);
    for (const SImage& image : images) {
        TQLE::Put64(head + 4, image.offset);
        TQLE::Put32(head + 12, image.length);
        heads.push_back(out.size());
        out.insert(out.end(), head, head + kRecordHeadSize);
        out.insert(out.end(), image.bytes, image.bytes + image.length);
    }
    const auto records = uint32_t(out.size() - first);
    if (m_cutFirst) {
        m_file.Seek(m_length, CTQFile::SeekBegin);
        m_file.SetEndOfFile();
        m_cutFirst = false;
    }
    // Should a write or sync fail, the next append cuts off what this one left.
    m_cutFirst = true;
    m_file.WriteAt(m_length, out.data() + first, records);
    Sync();
    for (const size_t at : heads)
        out[at + kCompleteOffset] = 1;
    m_file.WriteAt(m_valid ? m_length : 0, out.data(), uint32_t(out.size()));
    Sync();
    m_cutFirst = false;
    m_valid = true;
    m_length += records;
}

void CJournalFile::EndGroup() {
    if (!m_valid && m_length == int64_t(kHeaderSize) && !m_cutFirst)
        return;
    const uint8_t notValid = 0;
    m_file.WriteAt(kValidOffset, &notValid, 1);
    m_valid = false;
    m_file.Seek(kHeaderSize, CTQFile::SeekBegin);
    m_file.SetEndOfFile();
    m_length = kHeaderSize;
    m_cutFirst = false;
    Sync();
}

void CJournalFile::Retire(const QString& name) {
    m_file.Open(name, false, false);
    m_valid = false;
    Close(true);
}

void CJournalFile::PutBack(CTQFile& database, uint64_t offset, const uint8_t* bytes, uint32_t n) {
    if (offset + n <= uint64_t(database.GetFileSize())) {
        std::vector<uint8_t> current(n);
        database.ReadAt(int64_t(offset), current.data(), n);
        if (std::equal(current.begin(), current.end(), bytes))
            return;
    }
    database.Seek(int64_t(offset), CTQFile::SeekBegin);
    database.Write(bytes, n);
}

void CJournalFile::Discard() {
    if (m_file.IsOpen())
        Abandon();
    m_valid = false;
}

void CJournalFile::Close(bool commit) {
    LogInfo(u"Closing journal file", 4);
    if (m_file.IsOpen()) {
        try {
            if (!m_valid || commit) {
                m_valid = false;
                m_file.Seek(0, CTQFile::SeekBegin);
                WriteHeader();
                // Should the deletion be lost to a power cut, the journal found afterwards
                // must say "not valid", never replay old images over committed changes.
                Sync();
                const QString name = m_file.Name();
                m_file.Close();
                CTQFile::DeleteFileW(name, true);
            } else {
                m_file.Close();
            }
        } catch (...) {
            LogErrorText(u"Error");
            Abandon();
            throw;
        }
    }
    LogInfo(u"Done", 4);
}

bool CJournalFile::IsOurs(const uint8_t* header) {
    return TQLE::Get32(header) == kMagic && TQLE::Get16(header + 4) == kVersion;
}

void CJournalFile::SetAside(QStringView why) {
    const QString name = m_file.Name();
    const QString aside = name + QStringLiteral(".bad");
    m_file.Close();
    CTQFile::RenameFile(name, aside, false);
    LogWarning(why.toString() + aside);
}

// The magic of a record head, as far as a power cut kept its sectors.
bool CJournalFile::IsOursOrLost(const uint8_t* head) {
    for (int i = 0; i < 4; ++i) {
        const auto ours = uint8_t(kRecordMagic >> (8 * i));
        if (head[i] != ours && head[i] != 0)
            return false;
    }
    return true;
}

// The records of a journal, read and checked before anything is written back. A record
// whose range does not lie inside the database as it is now was never saved by us: the
// journal is then not to be trusted at all. The last records may be incomplete (the
// process stopped while saving them); their regions were never overwritten and they are
// left out.
CJournalFile::ERecords CJournalFile::ReadRecords(int64_t databaseSize,
                                                std::vector<SRecord>& records) {
    int64_t position = 0;
    m_file.GetFilePosition(position);
    int64_t remaining = m_file.GetFileSize() - position;
    uint64_t cutAt = UINT64_MAX;
    while (remaining > 0) {
        uint8_t head[kRecordHeadSize];
        if (remaining < int64_t(kRecordHeadSize))
            return ERecords::Good;
        m_file.Read(head, kRecordHeadSize);
        remaining -= kRecordHeadSize;
        const uint32_t length = TQLE::Get32(head + 12);
        const bool last = remaining <= int64_t(length);
        // An append that did not finish: its records are written incomplete, so this and
        // everything behind it was never in force. Sectors a power cut lost read as zeros.
        if (head[kCompleteOffset] == 0 && IsOursOrLost(head))
            return ERecords::Good;
        if (head[kCompleteOffset] == 0 || length > remaining) {
            return last && TQLE::Get32(head) == kRecordMagic ? ERecords::Good : ERecords::Damaged;
        }
        if (TQLE::Get32(head) != kRecordMagic)
            return ERecords::Damaged;
        const SRecord record{TQLE::Get64(head + 4), length, m_file.GetFileSize() - remaining};
        // A range behind a saved length goes with the cut back to it; a power cut may have
        // lost the growth of the file and kept none of what was written there.
        if (length == 0)
            cutAt = std::min(cutAt, record.offset);
        const bool outside = record.offset > uint64_t(databaseSize) ||
                             uint64_t(databaseSize) - record.offset < length;
        if (outside && record.offset < cutAt)
            return ERecords::Outside;
        m_file.Seek(int64_t(length), CTQFile::SeekCurrent);
        remaining -= length;
        records.push_back(record);
    }
    return ERecords::Good;
}

// The saved bytes go back in the order they were saved; the file length saved first
// (the oldest length) is restored after all of them, so a replay never leaves the
// file longer than it was; ranges behind that length are not written at all.
void CJournalFile::Replay(CTQFile& database, const std::vector<SRecord>& records) {
    const SRecord* cut = nullptr;
    std::vector<uint8_t> bytes;
    for (const SRecord& record : records) {
        if (record.length == 0) {
            if (!cut)
                cut = &record;
            continue;
        }
        if (cut && record.offset >= cut->offset)
            continue;
        bytes.resize(record.length);
        m_file.Seek(record.saved, CTQFile::SeekBegin);
        m_file.Read(bytes.data(), record.length);
        PutBack(database, record.offset, bytes.data(), record.length);
    }
    if (cut) {
        database.Seek(int64_t(cut->offset), CTQFile::SeekBegin);
        database.SetEndOfFile();
    }
    // The restored bytes reach the disk before the journal that holds them goes.
    database.Flush();
}

void CJournalFile::Restore(const QString& name, CTQFile& database) {
    int64_t position = 0;
    database.GetFilePosition(position);
    LogWarning(u"Restoring journal file");
    try {
        m_file.Open(name, false, false);
        uint8_t header[kHeaderSize] = {};
        // A journal cut short before its header was complete saved nothing yet.
        const bool complete = m_file.GetFileSize() >= int64_t(kHeaderSize);
        if (complete) {
            m_file.Read(header, kHeaderSize);
            if (!IsOurs(header)) {
                SetAside(u"Journal file of unknown format set aside as ");
                database.Seek(position, CTQFile::SeekBegin);
                return;
            }
        }
        std::vector<SRecord> records;
        const ERecords read = complete && header[kValidOffset] != 0
                                  ? ReadRecords(database.GetFileSize(), records)
                                  : ERecords::Good;
        if (read == ERecords::Outside) {
            SetAside(u"Journal file naming ranges outside the database set aside as ");
            database.Seek(position, CTQFile::SeekBegin);
            return;
        }
        // Records before a damaged one are written back, as they were saved.
        if (records.empty())
            LogWarning(u"Nothing to restore");
        else
            Replay(database, records);
        if (read == ERecords::Damaged)
            TQ_THROW(TQErrDB::BadJournal, 0);
        m_file.Close();
        CTQFile::DeleteFileW(name, true);
        LogWarning(u"Done");
        database.Seek(position, CTQFile::SeekBegin);
    } catch (...) {
        try {
            database.Seek(position, CTQFile::SeekBegin);
        } catch (...) {
            // The original failure is what the caller needs to see.
        }
        LogErrorText(u"Error");
        Abandon();
        throw;
    }
}

void CJournalFile::ReadInto(const QString& name, const CTQFile& database, CBlobReplayView& view) {
    view.Clear();
    try {
        m_file.Open(name, true, false);
        uint8_t header[kHeaderSize] = {};
        std::vector<SRecord> records;
        ERecords read = ERecords::Good;
        if (m_file.GetFileSize() >= int64_t(kHeaderSize)) {
            m_file.Read(header, kHeaderSize);
            if (IsOurs(header) && header[kValidOffset] != 0)
                read = ReadRecords(database.GetFileSize(), records);
        }
        if (read == ERecords::Outside)
            records.clear();
        uint64_t cutAt = UINT64_MAX;
        for (const SRecord& record : records) {
            if (record.length == 0) {
                view.Cut(record.offset);
                cutAt = std::min(cutAt, record.offset);
                continue;
            }
            if (record.offset >= cutAt)
                continue;
            std::vector<uint8_t> bytes(record.length);
            m_file.ReadAt(record.saved, bytes.data(), record.length);
            view.Add(record.offset, std::move(bytes));
        }
        if (read == ERecords::Damaged)
            LogErrorText(u"Damaged journal record: the records before it are read");
        m_file.Close();
    } catch (...) {
        view.Clear();
        m_file.Abort();
        throw;
    }
}
