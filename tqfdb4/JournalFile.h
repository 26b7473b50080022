#pragma once

#include "TQBase.h"
#include "TQFile.h"

#include <QString>
#include <cstdint>

class CQDLLogfile;

// The rollback journal of a blob database: before every write of an operation that
// changes the database in several dependent steps, the bytes about to be overwritten
// are saved here. A committed journal is deleted; a journal left behind by a stopped
// process is replayed into the database by the next read/write open.
class CJournalFile : public CTQBase {
public:
    static constexpr uint32_t kMagic = 0x00FEFEFF;
    static constexpr uint16_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 263;
    static constexpr uint32_t kRecordMagic = 0x44332211;
    static constexpr uint32_t kRecordHeadSize = 49;

    explicit CJournalFile(CQDLLogfile* log);
    ~CJournalFile() override;
    CJournalFile(const CJournalFile&) = delete;
    CJournalFile& operator=(const CJournalFile&) = delete;

    static QString GetJournalName(const QString& databaseName);

    // Creates the journal (replacing one of the same name) and makes it and its folder
    // entry durable before the database is touched. Throws on failure.
    void Create(const QString& name);
    // Appends the current contents of [position, position + length) of the database,
    // cut at its end (a record of length 0 when the position is at or past the end),
    // and makes the record durable. The database's position is kept. Throws on failure.
    void SaveBeforeImage(uint32_t length, CTQFile& database);
    void SetValid(bool valid);
    // With commit, or when nothing valid was saved, the journal is deleted; otherwise it
    // stays for replay.
    void Close(bool commit);
    // Replays a kept journal into the database and deletes it. A file that is not a
    // journal of ours (wrong magic or version) is renamed aside with ".bad" appended and
    // nothing is replayed. Throws 10503 on a damaged record.
    void Restore(const QString& name, CTQFile& database);

private:
    void WriteHeader();
    void Abandon();
    void Sync();
    bool SetAside(const uint8_t* header);
    void Replay(CTQFile& database);
    void LogWarning(QStringView text) const;
    void LogErrorText(QStringView text) const;
    void LogInfo(QStringView text, int level) const;

    CQDLLogfile* m_log = nullptr;
    CTQFile m_file;
    bool m_valid = false;
};
