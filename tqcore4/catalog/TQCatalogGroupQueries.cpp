// Questions about the category tree: the listing of every category, sort data, who refers
// to whom, which categories hold a file, a category's files and the files in none.
#include "TQCatalog.h"

#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQPersistantSelection.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <algorithm>

namespace {
constexpr char16_t Source[] = u"tqcatalog";

bool RefersToUnassigned(const CTQGroup& group) {
    return std::any_of(group.FormulaTokens().begin(), group.FormulaTokens().end(),
                       [](const CTQGroup::SExpr& e) { return e.Type == CTQGroup::TokUnassigned; });
}
} // namespace

// A parent "@All" in memory stands for none, as the stored record has it.
bool CTQCatalog::IsRootGroup(const CTQGroup& group) const {
    return group.Parent() == 0 || (group.Parent() == AllGroupOid && group.Oid() != AllGroupOid);
}

uint32_t CTQCatalog::GetGroupSortInfo(uint32_t oid, int32_t& sequence, QString& name) const {
    const auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return TQErr::NotFound;
    sequence = it->second.SortSequence();
    name = it->second.Name();
    return TQErr::Ok;
}

// Children in list order, each followed by its own; ids without record and categories
// listed already are passed over.
void CTQCatalog::ListSubtree(uint32_t oid, std::vector<uint32_t>& oids,
                             std::unordered_set<uint32_t>& listed) const {
    const auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return;
    for (uint32_t child : it->second.Children()) {
        if (!m_groups.contains(child) || !listed.insert(child).second)
            continue;
        oids.push_back(child);
        ListSubtree(child, oids, listed);
    }
}

uint32_t CTQCatalog::GetGroups(std::vector<uint32_t>& oids) const {
    oids.clear();
    std::unordered_set<uint32_t> listed;
    for (const auto& [oid, group] : m_groups) {
        if (!IsRootGroup(group) || !listed.insert(oid).second)
            continue;
        oids.push_back(oid);
        ListSubtree(oid, oids, listed);
    }
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetDynamicGroups(std::vector<uint32_t>& oids) const {
    oids.clear();
    for (const auto& [oid, group] : m_groups)
        if (group.IsFTIRoot())
            oids.push_back(oid);
    return TQErr::Ok;
}

// The object must exist as what the reference type names: a category, a folder or a
// persistent selection.
uint32_t CTQCatalog::GetGroupReferrers(uint32_t oid, CTQGroup::ERefType type,
                                       std::vector<uint32_t>& oids) const {
    oids.clear();
    try {
        bool exists = false;
        if (type == CTQGroup::RefCategory) {
            exists = m_groups.contains(oid);
        } else if (type == CTQGroup::RefFolder) {
            exists = m_folders.Contains(oid);
        } else {
            CTQPersistantSelection selection(oid);
            exists = const_cast<CTQCatalog*>(this)->GetPersSel(selection) == TQErr::Ok;
        }
        if (!exists)
            return TQErr::NotFound;
        for (const auto& [other, group] : m_groups)
            if ((type != CTQGroup::RefCategory || other != oid) && group.HasReference(oid, type))
                oids.push_back(other);
        return TQErr::Ok;
    } catch (...) {
        const uint32_t code = TQCurrentExceptionCode();
        Error(code, u"", __LINE__);
        return code;
    }
}

uint32_t CTQCatalog::GroupDependsOn(uint32_t a, uint32_t b, bool& depends) const {
    uint32_t code = TQErr::Ok;
    depends = DependsOn(a, b, code);
    return code;
}

// b is below a, or below a category below a, or a's formula reaches it.
bool CTQCatalog::DependsOn(uint32_t a, uint32_t b, uint32_t& code) const {
    std::vector<uint32_t> descendants;
    if (const uint32_t walk = GetGroupChildrenRecursive(a, descendants); walk != TQErr::Ok) {
        code = walk;
        return false;
    }
    if (std::find(descendants.begin(), descendants.end(), b) != descendants.end())
        return true;
    for (uint32_t d : descendants) {
        if (DependsOn(d, b, code))
            return true;
        if (code != TQErr::Ok)
            return false;
    }
    const auto it = m_groups.find(a);
    return it != m_groups.end() && it->second.HasGroupReference(this, b);
}

uint32_t CTQCatalog::GetFileGroups(uint32_t file, std::vector<uint32_t>& groups, bool tree) const {
    return GetFileGroups(std::vector<uint32_t>{file}, groups, tree);
}

// The tree form calculates each category with its own files only (unless it has a
// formula), children before their parents; a category met again is passed over.
uint32_t CTQCatalog::GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups,
                                   bool tree) const {
    groups.clear();
    // A selection of 100,000 files is not tested file by file against each of 10,000
    // categories: when the files outnumber the set's words, the set's own bits are walked
    // against the files as a set, which stops at the first shared file.
    const CBitVector fileSet = files.size() > 64 ? CBitVector(files) : CBitVector();
    auto holdsAny = [&files, &fileSet](const CBitVector& set) {
        if (files.size() <= 64 || files.size() <= size_t(set.Size() / 64))
            return std::any_of(files.begin(), files.end(), [&set](uint32_t file) { return set.Test(file); });
        for (uint32_t i = set.NextSet(0); i != CBitVector::npos; i = set.NextSet(i + 1))
            if (fileSet.Test(i))
                return true;
        return false;
    };
    if (!tree) {
        for (const auto& [oid, group] : m_groups)
            if (holdsAny(group.Images()))
                groups.push_back(oid);
        return TQErr::Ok;
    }
    std::vector<uint32_t> walk;
    std::unordered_set<uint32_t> listed;
    for (const auto& [oid, group] : m_groups) {
        if (oid == AllGroupOid || !IsRootGroup(group) || !listed.insert(oid).second)
            continue;
        const size_t start = walk.size();
        walk.push_back(oid);
        ListSubtree(oid, walk, listed);
        std::reverse(walk.begin() + ptrdiff_t(start), walk.end());
    }
    CTQCatalog* self = const_cast<CTQCatalog*>(this);
    for (uint32_t oid : walk) {
        const auto it = m_groups.find(oid);
        if (it == m_groups.end())
            continue;
        // Without formula and XMP tag the set is the category's own files.
        if (it->second.FormulaStack().empty() && !it->second.IsFTI()) {
            if (holdsAny(it->second.Images()))
                groups.push_back(oid);
            continue;
        }
        CTQGroup copy(it->second);
        copy.Flags() |= CTQGroup::GroupOwnFilesOnly;
        CBitVector set;
        copy.Calculate(self, set);
        if (holdsAny(set))
            groups.push_back(oid);
    }
    std::sort(groups.begin(), groups.end());
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetGroupImages(uint32_t oid, std::vector<uint32_t>& files) {
    CTQGroup group;
    if (const uint32_t code = LookupGroup(oid, group); code != TQErr::Ok)
        return code;
    return group.Calculate(this, files);
}

uint32_t CTQCatalog::GetGroupImages(uint32_t oid, CBitVector& files) {
    CTQGroup group;
    if (const uint32_t code = LookupGroup(oid, group); code != TQErr::Ok)
        return code;
    return group.Calculate(this, files);
}

// The root categories' sets (those whose formula does not itself ask for the unassigned
// files, and not data-driven ones) are united and taken from all files. A calculation
// that comes back here answers 15014 and is passed over.
uint32_t CTQCatalog::GetUnassignedImages(CBitVector& files) {
    files.Clear();
    if (m_unassignedGuard)
        return TQFormulaErr::Circular;
    m_unassignedGuard = true;
    uint32_t result = TQErr::Ok;
    try {
        std::vector<uint32_t> roots;
        for (const auto& [oid, group] : m_groups)
            if (oid != AllGroupOid && IsRootGroup(group) && !group.IsFTIRoot() && !RefersToUnassigned(group))
                roots.push_back(oid);
        CBitVector assigned;
        for (uint32_t oid : roots) {
            const auto it = m_groups.find(oid);
            if (it == m_groups.end())
                continue;
            CTQGroup copy(it->second);
            copy.Flags() &= ~uint32_t(CTQGroup::GroupOwnFilesOnly);
            CBitVector set;
            const uint32_t code = copy.Calculate(this, set);
            if (code == TQFormulaErr::Circular)
                continue;
            if (code != TQErr::Ok) {
                if (CQDLLogfile* log = Log())
                    log->AddError(TQFormat(u"Failed to parse category %s with error %lu", copy.Name(), code),
                                  __LINE__, Source);
                result = code;
                break;
            }
            assigned |= set;
        }
        if (result == TQErr::Ok) {
            files = m_fileSet;
            CBitVector both(files);
            both &= assigned;
            files ^= both;
        }
    } catch (...) {
    }
    m_unassignedGuard = false;
    return result;
}
