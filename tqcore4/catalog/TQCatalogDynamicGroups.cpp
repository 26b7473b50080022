// Data-driven categories: marking them stale when XMP data change, refreshing them from
// the XMP full-text index, and turning one back into a plain category. Each operation
// runs in one transaction, so a refresh that fails half way leaves the tables as before.
#include "TQCatalog.h"

#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQXMPDB.h"

namespace {
constexpr uint32_t TooManyChildren = 15101;
} // namespace

template <class Op> uint32_t CTQCatalog::RunDynamic(Op op) {
    CWriteScope scope(*this);
    // Stale categories must not pass for refreshed: no transaction, no work.
    if (!scope.Began())
        return scope.Abort(TQErr::Unknown);
    uint32_t code = TQErr::Ok;
    try {
        code = op();
    } catch (...) {
        scope.Abort(TQErr::Ok);
        throw;
    }
    return code == TQErr::Ok ? scope.End(code) : scope.Abort(code);
}

uint32_t CTQCatalog::InvalidateDynamicGroups(uint32_t oid, const QString* tag) {
    return RunDynamic([&] {
        const QString wanted = tag ? tag->toUpper() : QString();
        std::vector<uint32_t> stale;
        for (const auto& [id, group] : m_groups) {
            if (!group.IsFTI() || group.NeedsRecalc() || (oid != 0 && id != oid))
                continue;
            if (!tag || group.FTITag().toUpper().contains(wanted))
                stale.push_back(id);
        }
        MarkStale(stale);
        return TQErr::Ok;
    });
}

void CTQCatalog::MarkStale(const std::vector<uint32_t>& oids) {
    for (uint32_t oid : oids) {
        CTQGroup group;
        if (LookupGroup(oid, group) != TQErr::Ok)
            continue;
        group.Flags() |= CTQGroup::GroupNeedsRecalc;
        UpdateGroup(group);
    }
}

uint32_t CTQCatalog::UpdateDynamicGroups(uint32_t oid, bool recalc, bool recalcChildren) {
    uint32_t failedRoot = 0;
    const uint32_t result =
        RunDynamic([&] { return UpdateDynamicChecked(oid, recalc, recalcChildren, failedRoot); });
    // The rollback read the root back as stored; its error stays in memory.
    if (result == TooManyChildren)
        SetGroupError(failedRoot, true);
    return result;
}

uint32_t CTQCatalog::UpdateDynamicChecked(uint32_t oid, bool recalc, bool recalcChildren,
                                          uint32_t& failedRoot) {
    std::vector<uint32_t> roots;
    std::vector<uint32_t> children;
    for (const auto& [id, group] : m_groups) {
        if (!group.IsFTI() || (oid != 0 && id != oid))
            continue;
        if (!group.FTIPattern().isEmpty()) {
            if (recalc)
                children.push_back(id);
        } else if (recalc || group.NeedsRecalc()) {
            roots.push_back(id);
        }
    }
    MarkStale(children);
    uint32_t result = TQErr::Ok;
    for (uint32_t root : roots) {
        result = CTQGroup().BuildDynamicChildren(root, this, recalc, recalcChildren);
        if (result != TQErr::Ok) {
            failedRoot = root;
            break;
        }
    }
    return result;
}

uint32_t CTQCatalog::ClearDynamicGroup(uint32_t oid) {
    CTQGroup group;
    if (const uint32_t code = LookupGroup(oid, group); code != TQErr::Ok)
        return code;
    return RunDynamic([&] {
        group.FTIPattern().clear();
        group.FTITag().clear();
        group.FTIType() = 0;
        group.Images().Reset();
        uint32_t code = UpdateGroup(group);
        for (uint32_t child : group.Children()) {
            if (code != TQErr::Ok)
                break;
            const auto it = m_groups.find(child);
            if (it != m_groups.end() && it->second.IsFTIChild())
                code = RemoveGroup(child);
        }
        return code;
    });
}

uint32_t CTQCatalog::FindXMPFiles(const QString& tag, const QString& value, int32_t start,
                                  int32_t length, uint32_t flags, std::vector<uint32_t>& oids) const {
    oids.clear();
    CTQXMPDB* xmp = m_engine ? m_engine->XMPDB() : nullptr;
    if (!xmp || xmp->FTIQuery(tag, value, false, oids, start, length, flags) != 0)
        return TQErr::NotFound;
    return TQErr::Ok;
}

uint32_t CTQCatalog::GroupXMPValues(const QString& tag, std::vector<QString>& values, int32_t start,
                                    int32_t length, uint32_t flags) const {
    values.clear();
    CTQXMPDB* xmp = m_engine ? m_engine->XMPDB() : nullptr;
    if (!xmp || xmp->FTIGroupTags(tag, values, start, length, flags) != 0)
        return TQErr::NotFound;
    return TQErr::Ok;
}
