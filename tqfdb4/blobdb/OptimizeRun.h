#pragma once

#include "qdlblobdb.h"

#include <QString>
#include <chrono>
#include <vector>

// One run of Optimize: the records to keep, the new file and its index scratch file.
struct CQDLBlobDB::SOptimizeRun {
    SOptimizeRun(CQDLBlobDB& owner, bool fullScan, bool keepOriginal)
        : db(owner), fullTableScan(fullScan), keepOldFile(keepOriginal) {}

    uint32_t Run(const QString& newName, CBProgress callback, uintptr_t callbackData);

    // The repair of a damaged database by a full table scan, with a temporary new file
    // beside it; the damaged original is kept as D.old.
    // Keys of the index that the rewrite left out are added to leftOut when given.
    static uint32_t Repair(CQDLBlobDB& db, std::vector<SSelector>* leftOut = nullptr);
    static bool RepairInPlace(CQDLBlobDB& db);
    static bool RepairPrivateCopy(CQDLBlobDB& db);
    static bool Busy();

private:
    void Step();
    void Progress(uint64_t done, uint64_t total, bool force = false);
    void Statistics();
    void OpenOld();
    void Collect();
    void TableScan();
    void IndexScan();
    bool Plausible(SDBRecordHeader& header, uint64_t offset) const;
    bool Walkable(const SDBRecordHeader& header, uint64_t offset) const;
    uint64_t NextMagic(uint64_t from) const;
    void ConfirmedFromIndex();
    void LeaveOut(const SSelector& key);
    void SortAndDropDuplicates();
    void WriteNewFile();
    void WriteBatch(size_t first, size_t count, std::vector<uint8_t>& page,
                    std::vector<uint8_t>& pending);
    void FlushPending(std::vector<uint8_t>& pending);
    void CopyPages();
    void LeaveNote();
    void DropNote();
    void CheckNewFile();
    void Replace();
    void Rewrite();
    void Discard();

    CQDLBlobDB& db;
    bool fullTableScan;
    bool keepOldFile;
    QString databaseName;
    QString newFile;
    QString scratchFile;
    bool headerDamaged = false;
    bool renamed = false;
    uint64_t oldLength = 0;
    uint64_t scanEnd = 0;
    struct SKeptRecord {
        SDBRecordHeader header;
        uint64_t offset = 0;
        bool confirmed = false; // its slot in the index agrees with it
    };
    std::vector<SKeptRecord> records;
    std::vector<SSelector> leftOut;
    CTQFile out;
    CTQFile scratch;
    SDBHeader header;
    std::vector<uint8_t> copyBuffer;
    int step = 0;
    std::chrono::steady_clock::time_point lastProgress;
};
