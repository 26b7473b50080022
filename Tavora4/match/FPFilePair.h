#pragma once

#include "match/FPFile.h"

#include <QString>
#include <cstdint>

// One unit of work of the file processor: a source and the target it goes to (an empty
// target for a delete).
struct SFPFilePair {
    enum EState : int32_t {
        FPS_DONE = 0,
        FPS_PENDING = 1,
        FPS_SKIPPED = 2,
        FPS_SOURCEDELETED = 3,
        FPS_FAILED = 4,
    };

    // The texts the conflict dialog and the processor show for the two files: a remote
    // address with one trailing separator dropped, a local file as its file-system path.
    QString GetSourcePath() const { return DisplayPath(Source.URI); }
    QString GetTargetPath() const { return DisplayPath(Target.URI); }
    static QString DisplayPath(const CTQURI& uri);
    // The order of a run, by the sources only: medium by medium, then by address, so that
    // the files of one medium are handled together.
    bool operator<(const SFPFilePair& other) const;

    SFPFile Source;
    SFPFile Target;
    int32_t State = FPS_PENDING;
    // Whether the target takes over the replaced file's properties, as the conflict
    // dialog's keep box says.
    uint8_t KeepData = 0;
    // The conflict dialog gave the target another name.
    uint8_t NameChanged = 0;
};
