#include "document/TavoraDoc.h"

#include "SelColor.h"
#include "SelDimensions.h"
#include "SelFileDateTime.h"
#include "SelFileFormat.h"
#include "SelFileSize.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQMemFile.h"
#include "document/SelectorFeature.h"

#include <array>

namespace {

enum : uint32_t {
    IdFileName = 34210,
    IdXMP = 35377,
    IdProperties = 34211,
    IdFileFormat = 34214,
    IdDateTime = 34215,
    IdDimensions = 34216,
    IdFileSize = 34217,
    IdIdentical = 34218,
    IdDuplicates = 34219,
    IdColours = 34220,
    IdSimilar = 34221,
    IdSketch = 34222,
};
constexpr uint32_t RunGivenSelector = 2;

// The limits of one search, in the order the search table gives them.
struct SLimitValues {
    int32_t Mode, SameCrc, Threshold, Minimum, Maximum, HideOriginals, AnyProperty;
};

struct SSearch {
    uint32_t Command;
    SLimitValues Limits;
    bool NeedsOriginals;
};

constexpr SLimitValues Broad = {1, 0, 75, 100, 32000, 1, 1};
constexpr std::array<SSearch, 9> SearchTable = {{
    {IdFileFormat, Broad, false},
    {IdDateTime, Broad, false},
    {IdDimensions, Broad, false},
    {IdFileSize, Broad, false},
    {IdIdentical, {1, 1, 100, 0, 5000, 1, 0}, true},
    {IdDuplicates, {1, 0, 95, 100, 1000, 1, 1}, true},
    {IdColours, {1, 0, 75, 100, 1000, 1, 1}, true},
    {IdSimilar, {1, 0, 85, 100, 1000, 1, 1}, true},
    {IdSketch, {1, 0, 75, 100, 1000, 1, 1}, false},
}};

const SSearch* FindSearch(uint32_t command) {
    for (const SSearch& search : SearchTable)
        if (search.Command == command)
            return &search;
    return nullptr;
}

// Each record starts from its reset values and is switched on.
template <class Record> Record Enabled() {
    Record record;
    record.Reset();
    record.Active = true;
    return record;
}

void PutLimits(CTQSelector& selector, CTQMemFile& stream, const SLimitValues& values) {
    SSelLimits limits = Enabled<SSelLimits>();
    limits.LimitMode = values.Mode;
    limits.IdenticalOnly = values.SameCrc;
    limits.MinScore = values.Threshold;
    limits.MinResults = values.Minimum;
    limits.MaxResults = values.Maximum;
    limits.OnlyWithMatches = values.HideOriginals;
    limits.PropertyMatchAny = values.AnyProperty;
    PutSelectorFeature(selector, stream, limits);
}

// The size test against the original that the similarity searches share: any size, the
// original's orientation.
void PutOriginalDimensions(CTQSelector& selector, CTQMemFile& stream) {
    SSelDimensions dimensions = Enabled<SSelDimensions>();
    dimensions.NeedsOriginals = true;
    dimensions.Tolerance = 1000;
    dimensions.Mode = 0;
    dimensions.Orientation = 1;
    dimensions.Sides = 0;
    PutSelectorFeature(selector, stream, dimensions);
}

void PutMatch(CTQSelector& selector, CTQMemFile& stream, int32_t kind) {
    SSelMatch match = Enabled<SSelMatch>();
    match.Algorithm = kind;
    match.NeedsOriginals = kind == 1;
    match.InterActive = kind == 2;
    PutSelectorFeature(selector, stream, match);
}

void PutFurtherFeatures(uint32_t command, CTQSelector& selector, CTQMemFile& stream) {
    switch (command) {
    case IdFileFormat: {
        SSelFileFormat format = Enabled<SSelFileFormat>();
        format.InterActive = true;
        format.Mode = 1;
        format.ColorFormatRule = 2;
        PutSelectorFeature(selector, stream, format);
        break;
    }
    case IdDateTime: {
        SSelFileDateTime date = Enabled<SSelFileDateTime>();
        date.InterActive = true;
        date.Relation = 0;
        date.Mode = 1;
        PutSelectorFeature(selector, stream, date);
        break;
    }
    case IdDimensions: {
        SSelDimensions dimensions = Enabled<SSelDimensions>();
        dimensions.InterActive = true;
        dimensions.Mode = 1;
        dimensions.Sides = 0;
        PutSelectorFeature(selector, stream, dimensions);
        break;
    }
    case IdFileSize: {
        SSelFileSize size = Enabled<SSelFileSize>();
        size.InterActive = true;
        size.Mode = 1;
        PutSelectorFeature(selector, stream, size);
        break;
    }
    case IdDuplicates:
        PutMatch(selector, stream, 0);
        PutOriginalDimensions(selector, stream);
        break;
    case IdColours:
        PutMatch(selector, stream, 1);
        break;
    case IdSimilar:
        PutMatch(selector, stream, 2);
        PutOriginalDimensions(selector, stream);
        break;
    case IdSketch: {
        SSelColor colour = Enabled<SSelColor>();
        colour.InterActive = true;
        colour.NeedsOriginals = false;
        colour.Mode = 0;
        PutSelectorFeature(selector, stream, colour);
        break;
    }
    default:
        break;
    }
}

} // namespace

CTQSelector CTavoraDoc::BuildSearchSelector(uint32_t command) {
    CTQSelector selector;
    const SSearch* search = FindSearch(command);
    if (!search)
        return selector;
    CTQMemFile stream(false, 4096, 4096);
    PutLimits(selector, stream, search->Limits);
    PutFurtherFeatures(command, selector, stream);
    selector.Properties().NeedsOriginals = search->NeedsOriginals;
    return selector;
}

// The built searches start from the selected files; the dialog searches run what their
// dialog filled on no originals.
bool CTavoraDoc::OnSearchCommand(uint32_t id) {
    if (FindSearch(id)) {
        SSelectionRequest request;
        request.Flags = RunGivenSelector;
        request.Selector = BuildSearchSelector(id);
        GetSelectedFiles(request.Files, false, true);
        HandleSelectionForFiles(request);
        return true;
    }
    if (id != IdFileName && id != IdXMP && id != IdProperties)
        return false;
    const auto& dialog = Services().RunSearchDialog;
    CTQSelector selector;
    try {
        if (!dialog || !dialog(*this, id, selector))
            return true;
    } catch (...) {
        LogFailure(u"CTavoraDoc::OnSearchCommand"_qs, __LINE__, false);
        return true;
    }
    HandleSelection({}, RunGivenSelector, 0, &selector);
    return true;
}
