// Category changes, forwarded to the catalog engine and told to the window with exactly
// what changed: a category change carries a mask of the changed properties, and new files
// in a category that assigns exclusively change its parent and siblings too, which lost
// those files.
#include "TQWinEngine.h"

#include "SQLiteTransaction.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <utility>

namespace {

constexpr uint32_t ExclusiveFlags = 0x04 | 0x08;

// Equal as sets: a vector without a buffer and one with no bit set hold the same files.
bool SameFiles(const CBitVector& a, const CBitVector& b) {
    CBitVector difference = a;
    difference ^= b;
    return difference.Count() == 0;
}

// The bits of the properties that differ; the formula texts are compared as the catalog
// writes them back from their tokens.
uint32_t ChangedProperties(CTQCatalog& catalog, const CTQGroup& stored, const CTQGroup& group) {
    using G = CTQWinEngine;
    const bool sameFTI = stored.FTITag() == group.FTITag() && stored.FTIPattern() == group.FTIPattern() &&
                         stored.FTIType() == group.FTIType() &&
                         stored.FTISubStrStart() == group.FTISubStrStart() &&
                         stored.FTISubStrLen() == group.FTISubStrLen();
    const std::pair<bool, uint32_t> properties[] = {
        {stored.Name() == group.Name(), G::GroupName},
        {SameFiles(stored.Images(), group.Images()), G::GroupFiles},
        {stored.Children() == group.Children(), G::GroupChildren},
        {stored.Expression(&catalog) == group.Expression(&catalog), G::GroupFormula},
        {stored.SortSequence() == group.SortSequence(), G::GroupSortSequence},
        {stored.Parent() == group.Parent(), G::GroupParent},
        {stored.Description() == group.Description(), G::GroupDescription},
        {stored.Flags() == group.Flags(), G::GroupFlags},
        {stored.Color() == group.Color(), G::GroupColor},
        {stored.Shortcut() == group.Shortcut(), G::GroupShortcut},
        {sameFTI, G::GroupFTI},
    };
    uint32_t mask = G::GroupAll;
    for (const auto& [same, bit] : properties)
        if (same)
            mask &= ~bit;
    return mask;
}

} // namespace

void CTQWinEngine::NotifyGroupChanged(uint32_t id, uint32_t mask) {
    Notify(CBObjectChanged, CBGroupChanged, id, {}, &mask);
}

void CTQWinEngine::NotifyDynamicGroupsChanged() {
    std::vector<uint32_t> dynamic;
    m_engine.Catalog().GetDynamicGroups(dynamic);
    for (uint32_t id : dynamic)
        NotifyGroupChanged(id, GroupAll);
}

uint32_t CTQWinEngine::GetGroups(std::vector<uint32_t>& ids) const {
    return m_engine.GetGroups(ids);
}

uint32_t CTQWinEngine::GetGroupImages(uint32_t id, std::vector<uint32_t>& files) {
    return m_engine.GetGroupImages(id, files);
}

uint32_t CTQWinEngine::AddGroup(CTQGroup& group) {
    const uint32_t result = m_engine.AddGroup(group);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBGroupAdded, group.Oid());
    return result;
}

uint32_t CTQWinEngine::RemoveGroup(uint32_t id) {
    Notify(CBObjectChanged, CBGroupRemoving, id);
    CSQLiteTransaction transaction(m_engine.DB(), true);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    const uint32_t result = m_engine.RemoveGroup(id);
    Notify(CBObjectChanged, CBGroupRemoved, id);
    return result;
}

uint32_t CTQWinEngine::SetGroup(const CTQGroup& group) {
    CTQGroup stored;
    const bool wasStored = m_engine.GetGroup(group.Oid(), stored) == TQErr::Ok;
    const uint32_t result = m_engine.SetGroup(group);
    if (result != TQErr::Ok && result != TQErr::NotFound)
        return result;
    NotifyGroupChanged(group.Oid(), wasStored ? ChangedProperties(m_engine.Catalog(), stored, group) : GroupAll);
    CTQGroup changed;
    if (wasStored && m_engine.GetGroup(group.Oid(), changed) == TQErr::Ok)
        NotifyLosingSiblings(stored, changed);
    return result;
}

// Files new to a category that assigns exclusively left its parent and its siblings.
void CTQWinEngine::NotifyLosingSiblings(const CTQGroup& before, const CTQGroup& after) {
    CBitVector added = after.Images();
    added ^= before.Images();
    added &= after.Images();
    CTQGroup parent;
    if (added.Count() == 0 || (after.Flags() & ExclusiveFlags) == 0 || after.Parent() == 0 ||
        m_engine.GetGroup(after.Parent(), parent) != TQErr::Ok)
        return;
    NotifyGroupChanged(parent.Oid(), GroupAll);
    for (uint32_t sibling : parent.Children())
        if (sibling != after.Oid())
            NotifyGroupChanged(sibling, GroupAll);
}

uint32_t CTQWinEngine::ReorderGroup(uint32_t id, uint32_t target, bool before) {
    const uint32_t result = m_engine.ReorderGroup(id, target, before);
    // A reorder of the top categories is told to no one.
    RenewGroupsStamp();
    CTQGroup group;
    if (target != 0) {
        if (m_engine.GetGroup(id, group) == TQErr::Ok && group.Parent() != 0)
            NotifyGroupChanged(group.Parent(), GroupAll);
    } else if (id != AllGroupOid) {
        NotifyGroupChanged(id, GroupAll);
    }
    return result;
}

uint32_t CTQWinEngine::UpdateDynamicGroups(uint32_t id, bool recalc, bool recalcChildren) {
    const uint32_t result = m_engine.UpdateDynamicGroups(id, recalc, recalcChildren);
    if (id != 0)
        NotifyGroupChanged(id, GroupAll);
    else
        NotifyDynamicGroupsChanged();
    return result;
}

uint32_t CTQWinEngine::ClearDynamicGroup(uint32_t id) {
    const uint32_t result = m_engine.ClearDynamicGroup(id);
    NotifyGroupChanged(id, GroupAll);
    return result;
}
