// Loading, storing, adding, changing and removing categories, and the two built-in ones.
#include "TQCatalog.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQCoreStrings.h"
#include "TQFormat.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

namespace {
constexpr char16_t Source[] = u"tqcatalog";
constexpr uint32_t GroupStreamSize = 4096;
constexpr uint32_t InteractiveFlags = CTQGroup::GroupSystem | CTQGroup::GroupSealed;
} // namespace

// Fills m_groups from the store, then makes sure that the two built-in categories exist. They are
// looked at only after a successful load, since a failed one says nothing about what is stored.
// The closing notifications are sent in either case.
uint32_t CTQCatalog::LoadGroups() {
    Info(u"+ CTQCatalog::LoadGroups", 2);
    Notify(CTQEngine::CBLoadGroups);
    Notify(CTQEngine::CBLoadProgress, 0);
    m_groups.clear();
    std::vector<uint32_t> invalid;
    // LoadStore only collects the keys of records it could not read; deleting them is decided
    // here, and an engine opened read-only keeps them.
    uint32_t result = LoadStore<CTQGroup>(StoreGroups, m_groups, invalid);
    if (result == TQErr::Ok) {
        // The interactive category is recognized by its name, and its OID is remembered for the
        // steps below.
        for (const auto& [oid, group] : m_groups)
            if (group.Name() == TQCoreString::Text(TQCoreString::InteractiveName))
                m_interactiveGroup = oid;
        if (!EngineReadOnly() && !invalid.empty()) {
            if (CQDLLogfile* log = Log())
                log->AddError(TQFormat(u"Removing %ld invalid categories", int32_t(invalid.size())),
                              __LINE__, Source);
            for (uint32_t oid : invalid)
                m_stores[StoreGroups].Delete(oid);
        }
        if (!m_groups.contains(AllGroupOid)) {
            CTQGroup all(AllGroupOid);
            all.Name() = TQCoreString::Text(TQCoreString::AllGroupName);
            all.Description() = TQCoreString::Text(TQCoreString::AllGroupDescription);
            result = AddGroup(all);
        }
        // A known category with a record is sealed, and an unknown one is created. A remembered
        // OID without a record leads to neither.
        if (m_interactiveGroup != 0 && m_groups.contains(m_interactiveGroup))
            SealInteractiveGroup();
        else if (m_interactiveGroup == 0)
            CreateInteractiveGroup();
    }
    Notify(CTQEngine::CBLoadProgress, 100);
    Notify(CTQEngine::CBLoadPhaseEnd);
    if (result != TQErr::Ok)
        Error(result, u"", __LINE__);
    Info(u"- CTQCatalog::LoadGroups", 2);
    return result;
}

void CTQCatalog::CreateInteractiveGroup() {
    // OID 0 means that no key could be had, and nothing is created.
    CTQGroup interactive(GenerateGroupOID());
    if (interactive.Oid() == 0)
        return;
    interactive.Name() = TQCoreString::Text(TQCoreString::InteractiveName);
    interactive.Description() = TQCoreString::Text(TQCoreString::InteractiveDescription);
    interactive.Flags() = InteractiveFlags;
    // Being negative, this sequence takes no part in the manual order among the siblings.
    interactive.SortSequence() = -2;
    m_interactiveGroup = interactive.Oid();
    AddGroup(interactive);
}

// "@Interactive" holds what the category builder shows: it never keeps a formula and is
// always a sealed system category.
void CTQCatalog::SealInteractiveGroup() {
    CTQGroup interactive;
    if (LookupGroup(m_interactiveGroup, interactive) != TQErr::Ok)
        return;
    // Nothing is written when the category is already as it should be, so an ordinary load costs
    // no store. Additional flags do not count as a difference here, but the assignment below would
    // drop them.
    if (interactive.FormulaTokens().empty() && (interactive.Flags() & InteractiveFlags) == InteractiveFlags)
        return;
    // The changes are made to a copy; UpdateGroup carries them into m_groups and the store.
    interactive.SetExpression(this, QString());
    interactive.Flags() = InteractiveFlags;
    UpdateGroup(interactive);
}

// Reads the stored record into the caller's object and leaves m_groups alone. An exception from a
// damaged stream becomes a result code.
uint32_t CTQCatalog::LoadGroup(uint32_t oid, CTQGroup& group) {
    uint32_t code = TQErr::Ok;
    try {
        CTQMemFile mem(false, GroupStreamSize, GroupStreamSize);
        code = CTQSQLite::MapTQERR(m_stores[StoreGroups].Get(oid, mem));
        if (code == TQErr::Ok)
            mem >> group;
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

// Writes the record as m_groups holds it, so changes must be made there first. Unlike UpdateGroup,
// it does not turn a parent "@All" into 0.
uint32_t CTQCatalog::StoreGroup(uint32_t oid) {
    auto it = m_groups.find(oid);
    if (it == m_groups.end()) {
        Error(TQErr::NotFound, u"", __LINE__);
        return TQErr::NotFound;
    }
    return StoreRecord(StoreGroups, oid, it->second, GroupStreamSize);
}

// Hands out a copy, and leaves group untouched when the OID is unknown.
uint32_t CTQCatalog::LookupGroup(uint32_t oid, CTQGroup& group) const {
    auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return TQErr::NotFound;
    group = it->second;
    return TQErr::Ok;
}

// Counts only the category's own files, without formula or children: own files 2, 5, 9 against 5,
// 9, 11 give 2.
uint32_t CTQCatalog::CountGroupImages(uint32_t oid, const CBitVector& files, uint32_t& count) const {
    const auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return TQErr::NotFound;
    count = it->second.Images().CountCommon(files);
    return TQErr::Ok;
}

// Changes the mark in memory only, without a store; an unknown OID is ignored.
void CTQCatalog::SetGroupError(uint32_t oid, bool error) {
    if (auto it = m_groups.find(oid); it != m_groups.end())
        it->second.SetInError(error);
}

uint32_t CTQCatalog::AddGroup(const CTQGroup& group) {
    if (group.Oid() == 0)
        return TQErr::NotFound;
    uint32_t result = TQErr::Ok;
    Info(u"+ CTQCatalog::AddGroup", 3);
    try {
        // The record and its parent's child list are stored together or not at all.
        CWriteScope scope(*this);
        result = scope.End(AddGroupChecked(group));
    } catch (...) {
        result = TQCurrentExceptionCode();
        Error(result, u"", __LINE__);
    }
    if (result != TQErr::Ok)
        Error(result, u"", __LINE__);
    Info(u"- CTQCatalog::AddGroup", 3);
    return result;
}

// Stores the new record first and enters it in its parent's list second, because the parent must
// not list a child that failed to store. Expects the caller to have opened the write scope.
uint32_t CTQCatalog::AddGroupChecked(const CTQGroup& group) {
    CTQGroup copy(group);
    if (copy.Parent() == AllGroupOid)
        copy.Parent() = 0;
    Info(copy.Name(), 4);
    const uint32_t oid = copy.Oid();
    if (m_groups.contains(oid))
        return TQCoreErr::DuplicateOid;
    // Read now, because the move in the next line takes the contents of copy.
    const uint32_t parentOid = copy.Parent();
    m_groups.emplace(oid, std::move(copy));
    // A category that did not reach the store must not stay in memory either.
    if (const uint32_t code = StoreGroup(oid); code != TQErr::Ok) {
        m_groups.erase(oid);
        return code;
    }
    if (parentOid == 0)
        return TQErr::Ok;
    // The child is added to a copy of the parent, so a refusal by AddChild leaves the parent in
    // m_groups as it was.
    CTQGroup parent;
    uint32_t code = LookupGroup(parentOid, parent);
    if (code == TQErr::Ok)
        code = parent.AddChild(oid);
    if (code == TQErr::Ok)
        code = UpdateGroup(parent);
    // Without its place in the parent's list the new category is taken out again; the caller gets
    // the code of the first failure.
    if (code != TQErr::Ok) {
        std::unordered_set<uint32_t> removing;
        RemoveGroupChecked(oid, removing);
    }
    return code;
}

// Replaces an existing record in memory and in the store; it never adds one. With a read-only
// engine it changes neither and still answers Ok.
uint32_t CTQCatalog::UpdateGroup(const CTQGroup& group) {
    Info(u"+ CTQCatalog::UpdateGroup", 3);
    Info(group.Name(), 4);
    uint32_t result = TQErr::Ok;
    if (!EngineReadOnly()) {
        auto it = m_groups.find(group.Oid());
        if (it == m_groups.end()) {
            result = TQErr::NotFound;
        } else {
            // Memory keeps the parent as given, while the stored copy has 0 in place of "@All".
            // IsRootGroup treats both as a root.
            it->second = group;
            CTQGroup stored(group);
            if (stored.Parent() == AllGroupOid)
                stored.Parent() = 0;
            result = StoreRecord(StoreGroups, group.Oid(), stored, GroupStreamSize);
        }
    }
    if (result != TQErr::Ok)
        Error(result, u"", __LINE__);
    Info(u"- CTQCatalog::UpdateGroup", 3);
    return result;
}

// One scope spans the whole subtree; the recursion goes through RemoveGroupChecked and opens no
// further ones.
uint32_t CTQCatalog::RemoveGroup(uint32_t oid) {
    CWriteScope scope(*this);
    std::unordered_set<uint32_t> removing;
    return scope.End(RemoveGroupChecked(oid, removing));
}

// A category met again below itself (a stored loop of children) is passed over: it is
// being removed already.
uint32_t CTQCatalog::RemoveGroupChecked(uint32_t oid, std::unordered_set<uint32_t>& removing) {
    Info(u"+ CTQCatalog::RemoveGroup", 3);
    auto it = m_groups.find(oid);
    if (it == m_groups.end()) {
        Error(TQErr::NotFound, u"", __LINE__);
        return TQErr::NotFound;
    }
    // Marked before the descent: with 5 listing 8 and 8 listing 5, the removal of 8 finds 5 marked
    // and does not start it again.
    removing.insert(oid);
    // A copy, because each removed child takes itself out of this category's list while the loop
    // runs.
    const std::vector<uint32_t> children = it->second.Children();
    for (uint32_t child : children) {
        if (removing.contains(child))
            continue;
        if (const uint32_t code = RemoveGroupChecked(child, removing); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            StoreGroup(oid);
            return code;
        }
    }
    // The recursion has erased entries from m_groups, so the category is looked up anew.
    it = m_groups.find(oid);
    if (it == m_groups.end()) {
        if (CQDLLogfile* log = Log(); log && log->GetLogLevel() > 3)
            log->AddError(u"ASSERT failed", __LINE__, Source);
        return TQErr::NotFound;
    }
    if (auto parent = m_groups.find(it->second.Parent()); parent != m_groups.end()) {
        parent->second.RemoveChild(oid);
        StoreGroup(parent->first);
    }
    // A failed delete leaves as an exception, not as a return code. AddGroup turns it into a
    // result; RemoveGroup passes it on to its caller.
    if (const uint32_t code = DeleteRecord(StoreGroups, oid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        TQ_THROW(code, 0);
    }
    m_groups.erase(oid);
    Info(u"- CTQCatalog::RemoveGroup", 3);
    return TQErr::Ok;
}
