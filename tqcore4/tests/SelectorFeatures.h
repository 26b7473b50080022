#pragma once

#include "SelLimits.h"
#include "SelMatch.h"
#include "TQMemFile.h"
#include "TQSelector.h"

// Writes the feature record into the selector under its key, switched on.
template <class Record> void PutFeature(CTQSelector& selector, Record& record) {
    record.Active = true;
    CTQMemFile stream(false, 4096, 4096);
    record.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(Record::Key), stream);
}

// A shape match of every file against the originals, cut at maxResults matches.
inline CTQSelector QuickMatchSelector(int32_t maxResults) {
    CTQSelector selector;
    SSelMatch match;
    match.Reset();
    match.Algorithm = 2;
    PutFeature(selector, match);
    SSelLimits limits;
    limits.Reset();
    limits.MaxResults = maxResults;
    PutFeature(selector, limits);
    selector.Properties().NeedsOriginals = true;
    return selector;
}
