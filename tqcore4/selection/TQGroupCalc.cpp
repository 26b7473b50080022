// A category's file set: its own files, its formula's result and its descendants' sets,
// combined as bit vectors; and the dependency test between categories.
#include "TQGroup.h"

#include "TQCatalog.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"

#include <algorithm>

namespace {

using G = CTQGroup;

bool IsOperator(int32_t type) {
    return type == G::TokAnd || type == G::TokOr || type == G::TokNot;
}

// Needs at least one bit inside the operand mask and none outside it, so a type mixing both is
// refused.
bool IsOperand(int32_t type) {
    return (type & G::TokOperandMask) != 0 && (type & ~G::TokOperandMask) == 0;
}

// left := left AND right, left OR right, or left without right.
void Combine(CBitVector& left, const CBitVector& right, int32_t op) {
    if (op == G::TokAnd) {
        left &= right;
    } else if (op == G::TokOr) {
        left |= right;
    } else {
        // Only the common files are flipped out. For left {1,2,3} and right {2,5}, both is {2} and
        // left becomes {1,3}; an XOR with right itself would have added 5.
        CBitVector both(left);
        both &= right;
        left ^= both;
    }
}

bool Contains(const std::vector<uint32_t>& list, uint32_t oid) {
    return std::find(list.begin(), list.end(), oid) != list.end();
}

} // namespace

// A category already in error returns with files untouched. Otherwise files receives whatever was
// gathered, even with a failure code, so callers must check the code.
uint32_t CTQGroup::Calculate(CTQCatalog* catalog, std::vector<uint32_t>& files) const {
    if (m_inError)
        return TQFormulaErr::Circular;
    CBitVector set;
    const uint32_t code = Calculate(catalog, set);
    set.Convert(files);
    return code;
}

uint32_t CTQGroup::Calculate(CTQCatalog* catalog, CBitVector& files) const {
    if (m_inError)
        return TQFormulaErr::Circular;
    uint32_t code = TQErr::Ok;
    try {
        // Each outer call starts with an empty path; the nested calls pass the same one on to
        // recognise loops.
        CBitVector visited;
        code = Calc(catalog, visited, files);
    } catch (...) {
        // An exception marks the category as well, so later calls fail at once instead of
        // repeating the work.
        MarkError(catalog);
        return TQErr::Error;
    }
    if (code == TQFormulaErr::Circular)
        MarkError(catalog);
    return code;
}

// Calculates the whole category on each call and drops the code, so after a failure it tests
// whatever was gathered. To test many files, calculate once and query the set.
bool CTQGroup::HasImage(CTQCatalog* catalog, uint32_t file) {
    CBitVector set;
    Calculate(catalog, set);
    return set.Test(file);
}

uint32_t CTQGroup::Calc(CTQCatalog* catalog, CBitVector& visited, std::vector<uint32_t>& files) const {
    files.clear();
    CBitVector set;
    const uint32_t code = Calc(catalog, visited, set);
    set.Convert(files);
    return code;
}

uint32_t CTQGroup::Calc(CTQCatalog* catalog, CBitVector& visited, CBitVector& files) const {
    return InnerCalculate_(*this, visited, catalog, files);
}

// Callable from const methods, as the mark is a remembered result. The catalog is told by Oid
// because this object may be a copy of its record.
void CTQGroup::MarkError(CTQCatalog* catalog) const {
    m_inError = true;
    if (catalog)
        catalog->SetGroupError(Oid(), true);
}

uint32_t CTQGroup::InnerCalculate_(const CTQGroup& g, CBitVector& visited, CTQCatalog* catalog,
                                   CBitVector& out) const {
    // AddCalculated only adds to out, so the clearing has to happen here, once, before the
    // recursion.
    out.Clear();
    return AddCalculated(g, visited, catalog, out);
}

// The sets are united into out as they come, so a category and its descendants cost one
// pass over each set and no copies.
uint32_t CTQGroup::AddCalculated(const CTQGroup& g, CBitVector& visited, CTQCatalog* catalog,
                                 CBitVector& out) const {
    // For children the recursion keeps this object and changes only g, so the mark tested, and set
    // further down, is that of the category the walk began on.
    if (m_inError)
        return TQFormulaErr::Circular;
    if (!catalog)
        return TQErr::NotFound;
    if (g.Oid() == AllGroupOid) {
        out |= catalog->FileSet();
        return TQErr::Ok;
    }
    if (g.IsFTI())
        return AddDataDriven(g, catalog, out);
    // visited holds the path being calculated, not everything seen. Meeting g again on its own
    // path is a loop.
    if (visited.Test(g.Oid())) {
        MarkError(catalog);
        return TQFormulaErr::Circular;
    }
    visited.Set(g.Oid());
    out |= g.Images();
    uint32_t code = TQErr::Ok;
    if (!m_formulaStack.empty() || !(m_flags & GroupOwnFilesOnly)) {
        // Evaluate clears its output, so the formula needs a set of its own; handing it out would
        // lose the files gathered so far.
        CBitVector formula;
        code = g.Evaluate(catalog, visited, formula);
        if (code != TQErr::Ok)
            MarkError(catalog);
        else
            out |= formula;
        for (auto child = g.Children().begin(); code == TQErr::Ok && child != g.Children().end(); ++child) {
            const auto it = catalog->Groups().find(*child);
            // A child missing from the catalog fails the whole calculation, and the loop ends at
            // the first failure.
            code = it == catalog->Groups().end() ? TQErr::NotFound : AddCalculated(it->second, visited, catalog, out);
        }
    }
    // Taken off the path again, so that a category reached through two branches is calculated
    // twice instead of being reported as circular.
    visited.Clear(g.Oid());
    return code;
}

// A stale data-driven category asks the XMP index for the files with its value (any
// value for a root) and stores the answer; a current one answers from its stored set.
uint32_t CTQGroup::AddDataDriven(const CTQGroup& g, CTQCatalog* catalog, CBitVector& out) const {
    if (!g.NeedsRecalc()) {
        CBitVector current(g.Images());
        // Drops files that have left the catalog since the set was stored.
        current &= catalog->FileSet();
        out |= current;
        return TQErr::Ok;
    }
    QString value;
    // The value is quoted and its inner quotes doubled: 5" pipe becomes "5"" pipe". A root has no
    // pattern and sends an empty query.
    if (!g.FTIPattern().isEmpty())
        value = u'"' + QString(g.FTIPattern()).replace(QChar(u'"'), QStringLiteral("\"\"")) + u'"';
    std::vector<uint32_t> oids;
    const uint32_t code = catalog->FindXMPFiles(g.FTITag(), value, g.FTISubStrStart(), g.FTISubStrLen(),
                                                g.FTIFlags(), oids);
    if (code != TQErr::Ok)
        return code;
    CBitVector found(oids);
    found &= catalog->FileSet();
    out |= found;
    // g is const, so a copy is stored with the flag cleared. out has to be filled before found is
    // moved into the copy. The update's code is ignored, since the answer holds even when it could
    // not be stored.
    CTQGroup refreshed(g);
    refreshed.Flags() &= ~uint32_t(GroupNeedsRecalc);
    refreshed.Images() = std::move(found);
    catalog->UpdateGroup(refreshed);
    return code;
}

uint32_t CTQGroup::Evaluate(CTQCatalog* catalog, CBitVector& visited, CBitVector& out) const {
    out.Clear();
    if (m_formulaStack.empty())
        return TQErr::Ok;
    std::vector<SStackEntry> entries;
    entries.reserve(m_formulaStack.size());
    for (const SExpr& e : m_formulaStack)
        if (e.Type != TokSpace)
            entries.push_back({e.Type, e.Flags, e.Oid, e.Label, {}});
    // An operand that depends on this category would calculate it again. Each operand is
    // asked once: the answer does not change while the formula is evaluated.
    for (const SStackEntry& entry : entries) {
        if (entry.Type != TokCategory)
            continue;
        bool depends = false;
        // A failed dependency query is treated like a dependency: the category is marked and the
        // formula refused.
        if (catalog->GroupDependsOn(entry.Oid, Oid(), depends) != TQErr::Ok || depends) {
            MarkError(catalog);
            return TQFormulaErr::Circular;
        }
    }
    if (entries.size() == 1) {
        // A lone operator yields an empty set and Ok, not a syntax error.
        if (!IsOperand(entries.front().Type))
            return TQErr::Ok;
        const uint32_t code = Fill(catalog, entries.front(), visited);
        if (code == TQErr::Ok)
            out = std::move(entries.front().Set);
        return code;
    }
    // The formula is in postfix order. For A B C AND OR, the first round joins B and C into B's
    // entry, leaving A B OR; the second joins A with that result. Two entries can no longer form
    // an operation and end as a syntax error.
    while (entries.size() > 2) {
        const auto op = std::find_if(entries.begin(), entries.end(),
                                     [](const SStackEntry& e) { return IsOperator(e.Type); });
        if (op == entries.end())
            return TQFormulaErr::Syntax;
        if (op - entries.begin() < 2)
            return TQFormulaErr::ObjectNotFound;
        SStackEntry& left = *(op - 2);
        SStackEntry& right = *(op - 1);
        if (Fill(catalog, left, visited) != TQErr::Ok || Fill(catalog, right, visited) != TQErr::Ok)
            return TQFormulaErr::ObjectNotFound;
        Combine(left.Set, right.Set, op->Type);
        // Marks the entry as finished, so that Fill keeps the set in later rounds instead of
        // clearing it.
        left.Type = TokComputed;
        // Removes the right operand and the operator; the end of the range is exclusive. The
        // references into the vector must not be used after this.
        entries.erase(op - 1, op + 1);
    }
    if (entries.size() == 1 && entries.front().Type == TokComputed) {
        out = std::move(entries.front().Set);
        return TQErr::Ok;
    }
    return TQFormulaErr::Syntax;
}

uint32_t CTQGroup::Fill(CTQCatalog* catalog, SStackEntry& entry, CBitVector& visited) const {
    if (entry.Type == TokComputed)
        return TQErr::Ok;
    entry.Set.Clear();
    switch (entry.Type) {
    case TokCategory: {
        const auto it = catalog->Groups().find(entry.Oid);
        if (it == catalog->Groups().end())
            return TQErr::NotFound;
        const CTQGroup& g = it->second;
        // Flag 1 takes only the files held by the category itself, without formula or children.
        if (entry.Flags == 1) {
            entry.Set = g.Images();
            return TQErr::Ok;
        }
        if (entry.Flags != 2)
            return g.InnerCalculate_(g, visited, catalog, entry.Set);
        // Distinct: the category's own files that no other category holds.
        entry.Set = g.Images();
        std::vector<uint32_t> all;
        catalog->GetGroups(all);
        for (uint32_t other : all) {
            // Once nothing is left, further subtraction cannot change the set.
            if (entry.Set.FirstSet() == CBitVector::npos)
                break;
            const auto o = catalog->Groups().find(other);
            // The category itself must be skipped, or it would subtract all its own files.
            if (other == entry.Oid || o == catalog->Groups().end() || o->second.Images().FirstSet() == CBitVector::npos)
                continue;
            Combine(entry.Set, o->second.Images(), TokNot);
        }
        return TQErr::Ok;
    }
    case TokFolder:
        return catalog->GetFolderFiles(entry.Oid, entry.Set, false);
    case TokFolderRecursive:
        return GetFolderFilesRecursive(catalog, entry.Oid, entry.Set);
    case TokPersSel: {
        CTQPersistantSelection selection(entry.Oid);
        const uint32_t code = catalog->GetPersSel(selection);
        if (code == TQErr::Ok)
            selection.GetAllResultImages(entry.Set);
        return code;
    }
    case TokUnassigned:
        return catalog->GetUnassignedImages(entry.Set);
    case TokRating:
        // The Oid field carries the rank here; the cast turns a stored 0xFFFFFFFF back into -1.
        return catalog->GetRank(int32_t(entry.Oid), entry.Set);
    case TokLabel:
        return catalog->GetLabel(&entry.Label, entry.Set);
    default:
        // Other types give an empty set without an error.
        return TQErr::Ok;
    }
}

uint32_t CTQGroup::GetFolderFilesRecursive(const CTQCatalog* catalog, uint32_t folder, CBitVector& out) {
    return catalog->GetFolderFiles(folder, out, true);
}

bool CTQGroup::HasGroupReference(const CTQCatalog* catalog, uint32_t oid) const {
    if (!catalog)
        return false;
    std::unordered_set<uint32_t> seen;
    return HasGroupReference(*catalog, oid, seen);
}

// Follows the tree below the category and the categories its formula names, and theirs,
// each category once: on a loop of formulas the answer is what the walk has seen.
bool CTQGroup::HasGroupReference(const CTQCatalog& catalog, uint32_t oid,
                                 std::unordered_set<uint32_t>& seen) const {
    // A category already walked answers false, which ends loops; seen is shared by the whole walk.
    if (IsAllGroup() || !seen.insert(Oid()).second)
        return false;
    std::vector<uint32_t> list;
    catalog.GetGroupChildrenRecursive(Oid(), list);
    if (Contains(list, oid))
        return true;
    if (Contains(list, Oid()))
        return false;
    for (const SExpr& e : m_formulaStack) {
        if (e.Type != TokCategory)
            continue;
        if (e.Oid == oid)
            return true;
        catalog.GetGroupChildrenRecursive(e.Oid, list);
        if (Contains(list, oid))
            return true;
        // The named category itself is followed too, so a chain of formulas is found.
        std::vector<uint32_t> next = list;
        // Without this only the formulas of the categories below it would be followed.
        next.push_back(e.Oid);
        for (uint32_t id : next) {
            if (id == Oid())
                continue;
            const auto it = catalog.Groups().find(id);
            // A number the catalog does not know answers true, the same as a reference found.
            if (it == catalog.Groups().end() || it->second.HasGroupReference(catalog, oid, seen))
                return true;
        }
    }
    return false;
}
