#pragma once

#include "TQBase.h"
#include "TQFile.h"

#include <QString>
#include <cstdint>
#include <vector>

class CQDLLogfile;
class CBlobReplayView;

// The rollback journal of a blob database: before every write of an operation that
// changes the database in several dependent steps, the bytes about to be overwritten
// are saved here. A committed journal is deleted; a journal left behind by a stopped
// process is replayed into the database by the next read/write open. The short
// operations of an open database (Set, Remove) share one journal, appended to between
// two syncs of the database and cut back when the database is synced.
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
    // One range and the bytes it holds before an operation changes it.
    struct SImage {
        uint64_t offset = 0;
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
    };
    // The journal that the Sets and Removes of one open database share between two syncs
    // of the database (a group): created saying "not valid", it and its folder entry made
    // durable before the database is touched.
    void CreateForGroup(const QString& name);
    // Appends one record per image and makes them durable before the database is written
    // over: first written incomplete and synced, then marked complete (the header valid)
    // and synced. A power cut during the append leaves records that a replay stops at,
    // never a complete record whose bytes were lost. A group saves every range once, so
    // replaying the records in file order puts back the file of the last sync.
    void AppendImages(const std::vector<SImage>& images);
    // What the group's records guard is durable in the database: the journal says "not
    // valid" again, is cut back to its header and synced.
    void EndGroup();
    // Makes what was written to the journal durable.
    void Sync();
    // The shared journal goes: closed and deleted, without a sync.
    void Discard();
    // With commit, or when nothing valid was saved, the journal is deleted; otherwise it
    // stays for replay.
    void Close(bool commit);
    // A kept journal that the database no longer needs: it says "not valid", reaches the
    // disk so and is deleted.
    void Retire(const QString& name);
    // Writes saved bytes back into the database where they differ from what it holds: a
    // range a stopped write never reached (zeros saved over space the file does not hold
    // yet) needs no disk space, so a full disk does not stop a replay.
    static void PutBack(CTQFile& database, uint64_t offset, const uint8_t* bytes, uint32_t n);
    // Replays a kept journal into the database and deletes it. A file that is not a
    // journal of ours (wrong magic or version) is renamed aside with ".bad" appended and
    // nothing is replayed; so is a journal naming a range outside the database. An
    // incomplete last record is left out. Throws 10503 on a damaged record.
    void Restore(const QString& name, CTQFile& database);
    // What Restore would put back, read into a view without changing the database or
    // the journal (a database opened read-only). A journal that Restore would set aside
    // or not replay gives an empty view; one with a damaged record gives the records
    // before it. Throws when the journal cannot be read.
    void ReadInto(const QString& name, const CTQFile& database, CBlobReplayView& view);

private:
    void WriteHeader();
    void Abandon();
    struct SRecord {
        uint64_t offset = 0;
        uint32_t length = 0;
        int64_t saved = 0; // where the saved bytes stand in the journal
    };
    static bool IsOurs(const uint8_t* header);
    static bool IsOursOrLost(const uint8_t* head);
    void SetAside(QStringView why);
    enum class ERecords { Good, Outside, Damaged };
    ERecords ReadRecords(int64_t databaseSize, std::vector<SRecord>& records);
    void Replay(CTQFile& database, const std::vector<SRecord>& records);
    void LogWarning(QStringView text) const;
    void LogErrorText(QStringView text) const;
    void LogInfo(QStringView text, int level) const;

    CQDLLogfile* m_log = nullptr;
    CTQFile m_file;
    bool m_valid = false;
    // Length of the shared journal of short operations: the end of its last record.
    int64_t m_length = 0;
    // An append failed part way: bytes behind the last record are cut off first.
    bool m_cutFirst = false;
};
