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
    try {
        SetValid(false);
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
        // The record is durable before it is declared valid, and declared valid before
        // the database is written.
        Sync();
        SetValid(true);
        Sync();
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

void CJournalFile::WriteImages(const std::vector<SImage>& images) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    TQLE::Put32(out.data(), kMagic);
    TQLE::Put16(out.data() + 4, kVersion);
    out[kValidOffset] = 1;
    uint8_t head[kRecordHeadSize] = {};
    TQLE::Put32(head, kRecordMagic);
    head[kCompleteOffset] = 1;
    for (const SImage& image : images) {
        TQLE::Put64(head + 4, image.offset);
        TQLE::Put32(head + 12, image.length);
        out.insert(out.end(), head, head + kRecordHeadSize);
        out.insert(out.end(), image.bytes, image.bytes + image.length);
    }
    // A replay reads records up to the end of the journal, so nothing may stand behind
    // the last one. What an earlier, longer operation left is cut off first; the header
    // then says "not valid", as it does between operations, so a stop right after the
    // cut replays nothing.
    if (m_length > int64_t(out.size())) {
        Invalidate();
        m_file.Seek(kHeaderSize, CTQFile::SeekBegin);
        m_file.SetEndOfFile();
        m_length = kHeaderSize;
    }
    m_valid = true;
    try {
        m_file.WriteAt(0, out.data(), uint32_t(out.size()));
    } catch (...) {
        // Part of the write may have landed: the next one cuts the journal first.
        m_length = INT64_MAX;
        throw;
    }
    m_length = std::max(m_length, int64_t(out.size()));
}

void CJournalFile::CreateForOperation(const QString& name) {
    m_file.Create(name, false, FILE_SHARE_READ);
    // A journal is never shorter than its header, which says "not valid" until the first
    // operation writes its images.
    m_valid = false;
    WriteHeader();
    m_length = kHeaderSize;
}

void CJournalFile::Invalidate() {
    if (!m_valid)
        return;
    const uint8_t notValid = 0;
    m_file.WriteAt(kValidOffset, &notValid, 1);
    m_valid = false;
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

// The records of a journal, read and checked before anything is written back. A record
// whose range does not lie inside the database as it is now was never saved by us: the
// journal is then not to be trusted at all. The last record may be incomplete (the
// process stopped while saving it); its region was never overwritten and it is left out.
CJournalFile::ERecords CJournalFile::ReadRecords(int64_t databaseSize,
                                                std::vector<SRecord>& records) {
    int64_t position = 0;
    m_file.GetFilePosition(position);
    int64_t remaining = m_file.GetFileSize() - position;
    while (remaining > 0) {
        uint8_t head[kRecordHeadSize];
        if (remaining < int64_t(kRecordHeadSize))
            return ERecords::Good;
        m_file.Read(head, kRecordHeadSize);
        remaining -= kRecordHeadSize;
        const uint32_t length = TQLE::Get32(head + 12);
        const bool last = remaining <= int64_t(length);
        if (head[kCompleteOffset] == 0 || length > remaining) {
            return last && TQLE::Get32(head) == kRecordMagic ? ERecords::Good : ERecords::Damaged;
        }
        if (TQLE::Get32(head) != kRecordMagic)
            return ERecords::Damaged;
        const SRecord record{TQLE::Get64(head + 4), length, m_file.GetFileSize() - remaining};
        if (record.offset > uint64_t(databaseSize) ||
            uint64_t(databaseSize) - record.offset < length)
            return ERecords::Outside;
        m_file.Seek(int64_t(length), CTQFile::SeekCurrent);
        remaining -= length;
        records.push_back(record);
    }
    return ERecords::Good;
}

// The saved bytes go back in the order they were saved; the file length saved first
// (the oldest length) is restored after all of them, so a replay never leaves the
// file longer than it was.
void CJournalFile::Replay(CTQFile& database, const std::vector<SRecord>& records) {
    const SRecord* cut = nullptr;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> current;
    for (const SRecord& record : records) {
        if (record.length == 0) {
            if (!cut)
                cut = &record;
            continue;
        }
        bytes.resize(record.length);
        m_file.Seek(record.saved, CTQFile::SeekBegin);
        m_file.Read(bytes.data(), record.length);
        // Only bytes that differ are written: a range the stopped write never reached
        // (zeros saved over space the file does not hold yet) needs no disk space, so a
        // full disk does not stop the replay.
        if (record.offset + record.length <= uint64_t(database.GetFileSize())) {
            current.resize(record.length);
            database.ReadAt(int64_t(record.offset), current.data(), record.length);
            if (current == bytes)
                continue;
        }
        database.Seek(int64_t(record.offset), CTQFile::SeekBegin);
        database.Write(bytes.data(), record.length);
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
        for (const SRecord& record : records) {
            if (record.length == 0) {
                view.Cut(record.offset);
                continue;
            }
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
