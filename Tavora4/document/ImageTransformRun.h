#pragma once

#include "SQLiteTransaction.h"
#include "TQIPTC.h"
#include "shell/ProgressScope.h"

#include <cstddef>

class CTQSQLite;

// One run of lossless turns over a list of image files: the IPTC store that keeps each
// file's record across its turn, made for the program's folders, the status bar's
// progress over the files, and the catalog's transaction that takes the renewed records of
// many files in one commit, all ended however the run ends. What the files done so far
// changed in the catalog is committed at the end, also when the run throws. When the files
// keep their dates, each file's records are committed as soon as it is done: a turned file
// whose new record a crash lost would look unchanged to every later folder check.
class CImageTransformRun {
public:
    CImageTransformRun(size_t files, CTQSQLite* database);
    ~CImageTransformRun();
    CImageTransformRun(const CImageTransformRun&) = delete;
    CImageTransformRun& operator=(const CImageTransformRun&) = delete;

    CIPTC& IPTC() { return m_iptc; }
    // The file at the index is done; its records are committed with those of the next files.
    void Done(size_t index);
    // Commits the records of the files done so far, before the run waits for the user; the
    // next file done begins the next transaction.
    void Commit();
    // The innermost run of the calling thread, for a step that asks the user about a failed
    // file from inside the run; null outside a run.
    static CImageTransformRun* Current();
    // The file-handling option that puts a turned file's access and modification times back.
    static bool KeepsFileDates();

private:
    CImageTransformRun* m_outer;
    CIPTC m_iptc;
    CProgressScope m_progress;
    CSQLiteTransaction m_transaction;
    size_t m_filesPerCommit;
    size_t m_uncommitted = 0;
};
