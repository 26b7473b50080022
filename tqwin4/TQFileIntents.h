#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CTQSQLite;

// The file operations that change the disk and a catalog record together. Each is
// written down and committed before its disk step, and struck off in the transaction of
// its record step, so that the open after a crash finds every operation that was under
// way and can tell from the disk how far it got. The rows live in a table of their own
// beside the stored layouts, made when first needed; a reader that does not know the
// table never looks at it.
class CTQFileIntents {
public:
    enum EOperation : int32_t { Move = 1, Rename = 2, Delete = 3, Copy = 4 };
    struct SIntent {
        int64_t Id = 0;
        EOperation Operation = Move;
        // The file's record; for a copy, the source's.
        uint32_t Oid = 0;
        // The file's address before the operation and after it (empty for a delete).
        QString OldAddress;
        QString NewAddress;
        // The record step's arguments: the target folder and name of a move or copy, the
        // new name of a rename.
        uint32_t TargetFolder = 0;
        QString NewName;
        // Take-over of a move or copy, the trash of a delete.
        bool Flag = false;
    };

    explicit CTQFileIntents(CTQSQLite* db) : m_db(db) {}

    // Writes the intent and commits it; it then carries its id. SQLite's result code; a
    // caller inside a transaction of its own gets SQLITE_MISUSE, since its intent could
    // not be committed before the disk step.
    int Add(SIntent& intent);
    // Strikes the intent off, inside the caller's transaction when there is one.
    int Remove(int64_t id);
    // Every intent in the order written; none when the table was never made.
    int All(std::vector<SIntent>& intents);

private:
    int MakeTable();

    CTQSQLite* m_db;
};
