#pragma once

#include "TQEXIF.h"
#include "TQEXIFEditor.h"
#include "editors/exif/DlgEXIFEditor.h"

#include <array>
#include <set>

// What the viewer's run decided, for every file of the walk: the tags changed, the force
// flag of the refresh, how each date was edited and the shown file's edited values.
struct CTQEXIFEditor::SEdits {
    std::set<uint32_t> changed;
    bool edited = false;
    std::array<tqeditors::CDlgEXIFEditor::SDateEdit, 3> dates;
    std::array<CTQEXIF::SField, 3> dateFields;
    CTQEXIF::SField orientation;

    static constexpr std::array<uint32_t, 3> DateTags = {tqeditors::CDlgEXIFEditor::TagDateTime,
                                                          tqeditors::CDlgEXIFEditor::TagDateTimeOriginal,
                                                          tqeditors::CDlgEXIFEditor::TagDateTimeDigitized};

    static SEdits From(const tqeditors::CDlgEXIFEditor& viewer, const CTQEXIF& exif) {
        SEdits edits;
        edits.changed = viewer.ChangedTags();
        edits.edited = viewer.IsEdited();
        for (size_t i = 0; i < DateTags.size(); ++i) {
            edits.dates[i] = *viewer.DateEdit(DateTags[i]);
            exif.GetField(DateTags[i], edits.dateFields[i]);
        }
        exif.GetField(tqeditors::CDlgEXIFEditor::TagOrientation, edits.orientation);
        return edits;
    }
    bool Changed(uint32_t tag) const { return changed.count(tag) != 0; }
    bool DateChanged() const {
        return Changed(DateTags[0]) || Changed(DateTags[1]) || Changed(DateTags[2]);
    }
};
