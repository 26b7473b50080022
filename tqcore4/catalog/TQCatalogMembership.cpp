// Which categories hold a file, assigning files to categories, the walks over a
// category's descendants, and the folder of a file.
#include "TQCatalogRun.h"

#include "BitVector.h"
#include "TQCoreResultCodes.h"

namespace {
constexpr char16_t Source[] = u"tqcatalog";
constexpr uint32_t Cycle = 15014;
} // namespace

uint32_t CTQCatalog::SetFileGroups(uint32_t file, const std::vector<uint32_t>& groups, bool add) {
    auto warn = [this](uint32_t code) {
        Error(code, u"", __LINE__);
        if (CQDLLogfile* log = Log())
            log->AddWarning(u"Cannot update group!", 1, __LINE__, Source);
    };
    return Run(u"SetFileGroups", [&] {
        uint32_t lastRemoval = TQErr::Ok;
        if (!add) {
            for (auto& [oid, group] : m_groups) {
                if (!group.Images().Test(file))
                    continue;
                group.RemoveImage(file);
                lastRemoval = StoreGroup(oid);
                if (lastRemoval != TQErr::Ok) {
                    group.Images().Set(file);
                    warn(lastRemoval);
                }
            }
        }
        bool anyExists = false;
        for (uint32_t oid : groups) {
            auto it = m_groups.find(oid);
            if (it == m_groups.end())
                continue;
            anyExists = true;
            const bool held = it->second.Images().Test(file);
            it->second.AddImage(this, file);
            if (const uint32_t code = StoreGroup(oid); code != TQErr::Ok) {
                // Memory keeps what the table holds.
                if (!held)
                    it->second.Images().Clear(file);
                warn(code);
            }
        }
        return !anyExists && lastRemoval != TQErr::Ok ? lastRemoval : TQErr::Ok;
    });
}

std::vector<uint32_t> CTQCatalog::GroupScope(uint32_t root) const {
    std::vector<uint32_t> scope;
    if (root == 0) {
        for (const auto& [oid, group] : m_groups)
            scope.push_back(oid);
        return scope;
    }
    scope.push_back(root);
    GetGroupChildrenRecursive(root, scope);
    return scope;
}

uint32_t CTQCatalog::RemoveImageFromGroups(uint32_t file, uint32_t root) {
    for (uint32_t oid : GroupScope(root)) {
        auto it = m_groups.find(oid);
        if (it == m_groups.end() || !it->second.Images().Test(file))
            continue;
        it->second.RemoveImage(file);
        if (StoreGroup(oid) != TQErr::Ok)
            it->second.Images().Set(file);
    }
    return TQErr::Ok;
}

uint32_t CTQCatalog::RemoveImageFromGroups(const std::vector<uint32_t>& files, uint32_t root) {
    for (uint32_t oid : GroupScope(root))
        if (auto it = m_groups.find(oid); it != m_groups.end())
            it->second.RemoveImage(files);
    return TQErr::Ok;
}

uint32_t CTQCatalog::ChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids,
                                       std::unordered_set<uint32_t>& listed) const {
    auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return TQErr::NotFound;
    uint32_t result = TQErr::Ok;
    for (uint32_t child : it->second.Children()) {
        if (!listed.insert(child).second) {
            result = Cycle;
            continue;
        }
        oids.push_back(child);
        result = ChildrenRecursive(child, oids, listed);
        if (result != TQErr::Ok)
            return result;
    }
    return result;
}

uint32_t CTQCatalog::GetGroupChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids) const {
    try {
        std::unordered_set<uint32_t> listed(oids.begin(), oids.end());
        return ChildrenRecursive(oid, oids, listed);
    } catch (...) {
        const uint32_t code = TQCurrentExceptionCode();
        Error(code, u"", __LINE__);
        return code;
    }
}

// A category met again (a stored loop of children) is skipped with 15014.
uint32_t CTQCatalog::_RecurseGroup(uint32_t oid, CBitVector& set) const {
    auto it = m_groups.find(oid);
    if (it == m_groups.end())
        return TQErr::NotFound;
    uint32_t result = TQErr::Ok;
    for (uint32_t child : it->second.Children()) {
        if (set.Test(child)) {
            result = Cycle;
            continue;
        }
        set.Set(child);
        if ((result = _RecurseGroup(child, set)) != TQErr::Ok)
            return result;
    }
    return result;
}

uint32_t CTQCatalog::GetFileFolder(uint32_t file, uint32_t& folder) const {
    const CTQCatFile* record = m_files.Find(file);
    folder = record ? record->Properties().FolderOid : 0;
    return record ? TQErr::Ok : TQErr::NotFound;
}

uint32_t CTQCatalog::GetFolderThumb(uint32_t folder) const {
    if (const CTQFolder* record = m_folders.Find(folder))
        return record->Thumbnail();
    Error(TQErr::NotFound, u"", __LINE__);
    return 0;
}
