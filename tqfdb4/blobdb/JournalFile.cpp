#include "JournalFile.h"

#include "BlobFileOps.h"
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

bool CJournalFile::SetAside(const uint8_t* header) {
    if (TQLE::Get32(header) == kMagic && TQLE::Get16(header + 4) == kVersion)
        return false;
    const QString name = m_file.Name();
    const QString aside = name + QStringLiteral(".bad");
    m_file.Close();
    CTQFile::RenameFile(name, aside, false);
    LogWarning(QStringLiteral("Journal file of unknown format set aside as ") + aside);
    return true;
}

void CJournalFile::Replay(CTQFile& database) {
    int64_t position = 0;
    m_file.GetFilePosition(position);
    int64_t remaining = m_file.GetFileSize() - position;
    std::vector<uint8_t> bytes;
    while (remaining > 0) {
        uint8_t head[kRecordHeadSize];
        if (remaining < int64_t(kRecordHeadSize))
            TQ_THROW(TQErrDB::BadJournal, 0);
        m_file.Read(head, kRecordHeadSize);
        remaining -= kRecordHeadSize;
        if (TQLE::Get32(head) != kRecordMagic || head[kCompleteOffset] == 0)
            TQ_THROW(TQErrDB::BadJournal, 0);
        const auto offset = int64_t(TQLE::Get64(head + 4));
        const uint32_t length = TQLE::Get32(head + 12);
        if (length > remaining)
            TQ_THROW(TQErrDB::BadJournal, 0);
        database.Seek(offset, CTQFile::SeekBegin);
        if (length == 0) {
            database.SetEndOfFile();
            continue;
        }
        bytes.resize(length);
        m_file.Read(bytes.data(), length);
        remaining -= length;
        database.Write(bytes.data(), length);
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
            if (SetAside(header)) {
                database.Seek(position, CTQFile::SeekBegin);
                return;
            }
        }
        if (!complete || header[kValidOffset] == 0)
            LogWarning(u"Nothing to restore");
        else
            Replay(database);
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
