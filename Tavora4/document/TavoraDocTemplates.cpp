/*
 * Builds the default selection templates and hands them one at a time to the database engine. One
 * set of records holds the feature values: the code changes a record, writes it into a shared
 * selector with PutSelectorFeature, and the add step names the selector, stores it and empties it
 * again. Because the selector is emptied but the records are not, each template has to put every
 * feature it wants, even an unchanged one. Order matters, since later blocks rely on values that
 * earlier ones left in the records.
 */
#include "document/TavoraDoc.h"

#include "SelDimensions.h"
#include "SelFileName.h"
#include "SelFileSize.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQSelector.h"
#include "document/SelectorFeature.h"
#include "document/TavoraDocText.h"

namespace {

// The engine reports success as 10001, not 0, so its codes must be compared with this value; a
// test for nonzero would not tell success from failure.
constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;

// The records keep their values from one template to the next: each step below changes
// only what differs from the template before it.
struct STemplateRecords {
    SSelLimits Limits;
    SSelMatch Match;
    SSelDimensions Dimensions;
    SSelFileSize FileSize;
    SSelFileName FileName;

    // Every record is reset first because the setters do not write every field; SetLimits, for
    // one, leaves InterActive as it finds it.
    STemplateRecords() {
        Limits.Reset();
        Match.Reset();
        Dimensions.Reset();
        FileSize.Reset();
        FileName.Reset();
    }
    void SetLimits(bool active, int32_t identical, int32_t score, int32_t minimum, int32_t maximum) {
        Limits.Active = active;
        Limits.LimitMode = 1;
        Limits.IdenticalOnly = identical;
        Limits.MinScore = score;
        Limits.MinResults = minimum;
        Limits.MaxResults = maximum;
        Limits.OnlyWithMatches = 1;
        Limits.PropertyMatchAny = 0;
    }
    // The parameters fill fields of other names: fuzzy goes to ShapeMode, shape to IntensityWeight
    // and colour to ColorWeight. SetMatch(1, 0, 30, 25) thus gives algorithm 1, shape mode 0,
    // intensity weight 30 and colour weight 25.
    void SetMatch(int32_t algorithm, int32_t fuzzy, int32_t shape, int32_t colour) {
        Match.Active = true;
        Match.NeedsOriginals = true;
        Match.Algorithm = algorithm;
        Match.ShapeMode = fuzzy;
        Match.Weighting = 0;
        Match.IntensityWeight = shape;
        Match.ColorWeight = colour;
        Match.FindMirrored = 0;
        Match.HalfSampling = 0;
    }
    void SetDimensions() {
        Dimensions.Active = true;
        Dimensions.NeedsOriginals = true;
        Dimensions.Mode = 0;
        Dimensions.Sides = 0;
        Dimensions.Tolerance = 1000;
        Dimensions.MinHeight = 0;
        Dimensions.MaxHeight = 32767;
        Dimensions.MinWidth = 0;
        Dimensions.MaxWidth = 32767;
        Dimensions.Orientation = 1;
    }
};

} // namespace

// Fills one selector per template in the order the selection list shows them; the first
// template the engine refuses ends the list, and the database is usable without the rest.
bool CTavoraDoc::CreateDefaultSelectionTemplates() {
    try {
        STemplateRecords r;
        CTQSelector selector;
        CTQMemFile stream(false, 4096, 4096);
        const auto add = [&](uint32_t name, bool originals) {
            selector.Properties().Name = TavoraDocText::String(name);
            selector.Properties().NeedsOriginals = originals;
            const uint32_t code = m_WinEngine.AddSelectionTemplate(selector);
            // Emptied before the code is looked at, so that a refused template leaves no features
            // behind either, and the next template starts from an empty selector.
            selector.Clear();
            if (code != Success) {
                TavoraDocText::Error(TQFormat(u"Failed to add the default selection template %lu: %lu",
                                              name, code),
                                     __LINE__);
                TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONWARNING, ErrorHelpId);
            }
            return code == Success;
        };

        r.SetLimits(true, 0, 75, 50, 1000);
        PutSelectorFeature(selector, stream, r.Limits);
        r.SetMatch(1, 0, 30, 25);
        PutSelectorFeature(selector, stream, r.Match);
        if (!add(350, true))
            return true;

        // Limits still holds score 75 and 50 to 1000 results from the first template; it is put
        // again because add emptied the selector.
        PutSelectorFeature(selector, stream, r.Limits);
        r.SetDimensions();
        PutSelectorFeature(selector, stream, r.Dimensions);
        r.SetMatch(2, 0, 45, 40);
        PutSelectorFeature(selector, stream, r.Match);
        if (!add(351, true))
            return true;

        // Minimum and maximum are both 50 here, and the dimensions that follow go in just as
        // template 351 set them.
        r.SetLimits(true, 0, 95, 50, 50);
        PutSelectorFeature(selector, stream, r.Limits);
        PutSelectorFeature(selector, stream, r.Dimensions);
        r.SetMatch(0, 0, 0, 0);
        PutSelectorFeature(selector, stream, r.Match);
        if (!add(352, true))
            return true;

        r.SetLimits(true, 1, 100, 50, 32000);
        PutSelectorFeature(selector, stream, r.Limits);
        if (!add(354, true))
            return true;

        r.SetLimits(false, 0, 75, 50, 200);
        PutSelectorFeature(selector, stream, r.Limits);
        r.SetMatch(2, 1, 45, 35);
        PutSelectorFeature(selector, stream, r.Match);
        if (!add(355, true))
            return true;

        r.SetLimits(false, 0, 100, 10, 32000);
        PutSelectorFeature(selector, stream, r.Limits);
        r.FileSize.Active = true;
        r.FileSize.Mode = 1;
        r.FileSize.MinSizeKB = 0;
        r.FileSize.MaxSizeKB = 100;
        r.FileSize.Tolerance = 10;
        PutSelectorFeature(selector, stream, r.FileSize);
        if (!add(353, false))
            return true;

        r.SetLimits(true, 0, 75, 50, 32000);
        // SetLimits would not take this flag back, so a template added after this one would
        // inherit it unless it cleared the flag itself.
        r.Limits.InterActive = true;
        PutSelectorFeature(selector, stream, r.Limits);
        r.FileName.Active = true;
        r.FileName.InterActive = true;
        r.FileName.Mode = 2;
        r.FileName.Pattern.clear();
        r.FileName.Negate = 0;
        PutSelectorFeature(selector, stream, r.FileName);
        // The result is not needed: no template follows, and a refusal has already been logged and
        // shown by add.
        add(357, false);
    } catch (const CTQException& e) {
        TavoraDocText::Error(TQFormat(u"Default selection templates: %lu", e.GetCode()), __LINE__);
    } catch (const std::exception&) {
        LogFailure(QString(), __LINE__, true);
    } catch (...) {
        TavoraDocText::Error(TQFormat(u"Default selection templates: %lu", uint32_t(10002)), __LINE__);
    }
    // Every way out returns true, after a refusal or an exception too, so a caller learns of a
    // failure from the log or the message box and not from the result.
    return true;
}
