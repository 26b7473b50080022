/*
 * Resets, reads and writes the result limits of a search. Load also corrects MaxResults, so that
 * after loading it lies between 1 and MaxResultsLimit.
 */
#include "SelLimits.h"

#include "TQFile.h"

#include <algorithm>

void SSelLimits::Reset() {
    SSelCoreData::Reset();
    IdenticalOnly = 0;
    LimitMode = 1;
    MinScore = 75;
    MinResults = 50;
    MaxResults = 500;
    OnlyWithMatches = 0;
    PropertyMatchAny = 0;
}

void SSelLimits::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> IdenticalOnly >> LimitMode >> MinScore >> MinResults >> MaxResults >>
        OnlyWithMatches;
    PropertyMatchAny = 0;
    if (version >= 2)
        *stream >> PropertyMatchAny;
    // Caps the upper end first: a stored value above MaxResultsLimit becomes that limit.
    MaxResults = std::min(MaxResults, MaxResultsLimit);
    // Builds that wrote version 2 stored 1 for "no limit chosen".
    if (version == 2 && MaxResults == 1)
        MaxResults = 500;
    // Has to stay after the version 2 test: a stored 0 becomes 1 here, and raised earlier it would
    // be taken for the marker and turned into 500.
    MaxResults = std::max(MaxResults, 1);
}

void SSelLimits::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SLM");
    *stream << IdenticalOnly << LimitMode << MinScore << MinResults << MaxResults
            << OnlyWithMatches << PropertyMatchAny;
}
