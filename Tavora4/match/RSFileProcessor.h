#pragma once

#include "TQURI.h"
#include "match/FPFilePair.h"

#include <QString>
#include <cstdint>
#include <vector>

// One run of the document's file processor as the originals list's commands drive it: the
// files (with a target folder for a copy or move), the pairs of a replace, the question
// whether a target folder joins the database, the run and its error text.
class IRSFileProcessor {
public:
    virtual ~IRSFileProcessor() = default;

    // The files copied or moved into the folder; false when they cannot be taken.
    virtual bool SetFilesAndTarget(const std::vector<SFPFile>& files, const QString& targetFolder) = 0;
    // The files deleted; false when they cannot be taken.
    virtual bool SetFiles(const std::vector<SFPFile>& files) = 0;
    // Whether a folder the database does not index may be added to it; true also for a
    // folder it indexes.
    virtual bool ConfirmTargetFolder(const CTQURI& folder) = 0;
    virtual std::vector<SFPFilePair>& GetPairs() = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    // True when something was done.
    virtual bool Run() = 0;
    // The system's text of the last error; empty without one.
    virtual QString GetErrorText() const = 0;
};
