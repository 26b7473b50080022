/*
 * Streams a choice in two binary forms, the longer one for files and the shorter one for archives.
 * Nothing but the order and width of the fields describes the data, so a writer and its reader
 * must change together.
 */
#include "foundation/TQSaveFormatChoice.h"

#include "Archive.h"
#include "TQFile.h"

CTQFile& operator<<(CTQFile& file, const SSaveFormatChoice& choice) {
    file << SSaveFormatChoice::kVersion << choice.Format << choice.Passes << choice.Quality
         << choice.ExtraFlags << choice.Action << choice.Page;
    return file;
}

CTQFile& operator>>(CTQFile& file, SSaveFormatChoice& choice) {
    uint16_t version = 0;
    file >> version >> choice.Format >> choice.Passes >> choice.Quality >> choice.ExtraFlags;
    // Set before the version is tested, since the target may hold an earlier choice and version 1
    // data would not overwrite these two.
    choice.Action = SSaveFormatChoice::ActionOverwrite;
    choice.Page = 0;
    if (version >= 2)
        file >> choice.Action >> choice.Page;
    // A page means nothing to an overwrite; older writers left one behind.
    if (choice.Action == SSaveFormatChoice::ActionOverwrite)
        choice.Page = 0;
    return file;
}

CArchive& operator<<(CArchive& archive, const SSaveFormatChoice& choice) {
    return archive << SSaveFormatChoice::kVersion << choice.Format << choice.Passes
                   << choice.Quality << choice.ExtraFlags;
}

CArchive& operator>>(CArchive& archive, SSaveFormatChoice& choice) {
    // Read to step past it; the fields that follow are the same for either version.
    uint16_t version = 0;
    return archive >> version >> choice.Format >> choice.Passes >> choice.Quality >> choice.ExtraFlags;
}
