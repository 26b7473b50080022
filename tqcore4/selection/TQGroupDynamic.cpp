// Refreshing a data-driven category: its set is every file with a value of its XMP tag,
// and it gets one child per distinct value, named after the value.
#include "TQGroup.h"

#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQResultCodes.h"

#include <QHash>
#include <QSet>

namespace {
constexpr uint32_t TooManyChildren = 15101;
// New children start without a set; the flag makes their first calculation query the XMP index.
constexpr uint32_t ChildFlags = CTQGroup::GroupSystem | CTQGroup::GroupNeedsRecalc;
constexpr char16_t Source[] = u"TQGroup";
} // namespace

// Works on the catalog's record of root and leaves this object alone. The root's set is refreshed
// first, then the children are matched to the values, and last their sets are calculated if asked
// for.
uint32_t CTQGroup::BuildDynamicChildren(uint32_t root, CTQCatalog* catalog, bool recalc,
                                        bool recalcChildren) const {
    if (!catalog)
        return TQErr::NotFound;
    CTQGroup work;
    if (const uint32_t code = catalog->LookupGroup(root, work); code != TQErr::Ok)
        return code;
    const bool recalculated = work.NeedsRecalc() || recalc;
    if (recalculated) {
        // Needed when recalc forces the refresh: without the flag AddDataDriven would answer from
        // the stored set.
        work.Flags() |= GroupNeedsRecalc;
        CBitVector set;
        if (const uint32_t code = work.AddDataDriven(work, catalog, set); code != TQErr::Ok)
            return code;
        work.Images() = std::move(set);
    }
    work.Flags() = (work.Flags() & ~uint32_t(GroupNeedsRecalc)) | GroupSealed;
    if (const uint32_t code = catalog->UpdateGroup(work); code != TQErr::Ok)
        return code;
    uint32_t result = TQErr::Ok;
    if (recalculated) {
        std::vector<QString> values;
        if (const uint32_t code = catalog->GroupXMPValues(work.FTITag(), values, work.FTISubStrStart(),
                                                          work.FTISubStrLen(), work.FTIFlags());
            code != TQErr::Ok)
            return code;
        // Grows with the children created below, while existing keeps only those found at the
        // start. The difference tells which ones this run added.
        QHash<QString, uint32_t> byName;
        std::vector<uint32_t> existing;
        for (uint32_t child : work.Children()) {
            const auto it = catalog->Groups().find(child);
            if (it == catalog->Groups().end())
                continue;
            existing.push_back(child);
            byName.insert(it->second.Name(), child);
        }
        // Collected before the loop, so the sweep for outdated children knows all values even if
        // the loop stops at the limit.
        QSet<QString> names;
        for (const QString& value : values)
            names.insert(CleanName(value));
        std::vector<uint32_t> removal;
        uint32_t count = 0;
        for (const QString& value : values) {
            const QString name = CleanName(value);
            ++count;
            if (const auto found = byName.constFind(name); found != byName.constEnd()) {
                CTQGroup child;
                // An existing child is kept with its Oid and only flagged for recalculation.
                // Values that clean to the same name share the child made for the first.
                if (recalc && catalog->LookupGroup(*found, child) == TQErr::Ok && !child.NeedsRecalc()) {
                    child.Flags() |= GroupNeedsRecalc;
                    catalog->UpdateGroup(child);
                }
                continue;
            }
            // count includes values that already have a child, but the limit is tested only when a
            // new one is needed. With a limit of 100, 150 values with existing children pass,
            // while a missing child at value 101 fails.
            if (count > ChildCategoryLimit) {
                // The children of this run go again; the root keeps its error.
                CTQGroup current;
                catalog->LookupGroup(root, current);
                current.SetInError(true);
                catalog->UpdateGroup(current);
                if (CTQEngine* engine = catalog->GetEngine(); engine && engine->LogFile())
                    engine->LogFile()->AddError(TooManyChildren, __LINE__, Source);
                for (uint32_t child : byName)
                    if (std::find(existing.begin(), existing.end(), child) == existing.end())
                        removal.push_back(child);
                result = TooManyChildren;
                break;
            }
            CTQGroup child(catalog->GenerateGroupOID());
            child.Name() = name;
            child.Parent() = root;
            child.Flags() = ChildFlags;
            // The pattern keeps the raw value because the index is searched for it; the cleaned
            // name would miss values with replaced characters.
            child.FTIPattern() = value;
            child.FTITag() = work.FTITag();
            child.FTISubStrStart() = work.FTISubStrStart();
            child.FTISubStrLen() = work.FTISubStrLen();
            child.FTIFlags() = work.FTIFlags();
            const uint32_t code = catalog->AddGroup(child);
            // A failed add does not stop the loop; the first error is kept and returned at the
            // end.
            if (code == TQErr::Ok)
                byName.insert(name, child.Oid());
            else if (result == TQErr::Ok)
                result = code;
        }
        // Value children whose value no longer occurs; categories made by hand stay.
        for (uint32_t child : existing) {
            const auto it = catalog->Groups().find(child);
            if (it != catalog->Groups().end() && it->second.IsFTIChild() && !names.contains(it->second.Name()))
                removal.push_back(child);
        }
        // Removal waits until both loops are done, and goes on after a failure so that one child
        // does not hold back the rest.
        for (uint32_t child : removal)
            if (const uint32_t code = catalog->RemoveGroup(child); code != TQErr::Ok && result == TQErr::Ok)
                result = code;
    }
    if (recalcChildren && result == TQErr::Ok) {
        CTQGroup current;
        // Read again from the catalog, since work was loaded before children were added and
        // removed.
        catalog->LookupGroup(root, current);
        for (uint32_t child : current.Children()) {
            CTQGroup record;
            CBitVector set;
            // The set is thrown away: the call matters because a stale value child stores its
            // fresh set in the catalog on the way. Failures of single children do not change the
            // result.
            if (catalog->LookupGroup(child, record) == TQErr::Ok)
                record.Calculate(catalog, set);
        }
    }
    return result;
}
