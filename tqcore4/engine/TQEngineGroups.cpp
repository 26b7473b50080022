// The engine's category operations: each takes the engine lock, checks what a write must,
// forwards to the catalog and turns exceptions into result codes.
#include "TQEngineFrame.h"

#include "QDLLogfile.h"

// Changes, reads and combines category records through m_catalog. Changes to a record go through
// Write, lookups through Read, and work on dynamic groups through StoreForm, which logs an
// exception itself. A category's files can be had as a list of OIDs or, for SelectCategories, as
// bit vectors that are merged across categories. SetUpdated is called inside the Write lambdas, so
// it runs under the engine lock and not when Write refuses the operation.
uint32_t CTQEngine::AddGroup(CTQGroup& group) {
    return FinalLog(Write(true, false, [&] {
                        group.Oid() = m_catalog.GenerateGroupOID();
                        // An OID of 0 means none could be generated, so nothing is added.
                        // Generating and adding happen under one hold of the lock.
                        if (group.Oid() == 0)
                            return TQCoreErr::OidsExhausted;
                        const uint32_t code = m_catalog.AddGroup(group);
                        // Only a successful add marks the database as updated. After a failed one,
                        // group still carries the OID assigned above.
                        if (code == TQErr::Ok)
                            SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RemoveGroup(uint32_t oid) {
    // Without the space check, a category can be removed even when DiskSpaceCheck would refuse.
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        return m_catalog.RemoveGroup(oid);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::SetGroup(const CTQGroup& group) {
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        return m_catalog.UpdateGroup(group);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::ReorderGroup(uint32_t oid, uint32_t otherOid, bool before) {
    return FinalLog(Read([&] { return m_catalog.ReorderGroup(oid, otherOid, before); }), __LINE__);
}

uint32_t CTQEngine::GetFileGroups(uint32_t file, std::vector<uint32_t>& groups, bool tree) const {
    return FinalLog(Read([&] { return m_catalog.GetFileGroups(file, groups, tree); }), __LINE__);
}

uint32_t CTQEngine::GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups,
                                  bool tree) const {
    return FinalLog(Read([&] { return m_catalog.GetFileGroups(files, groups, tree); }), __LINE__);
}

uint32_t CTQEngine::GetGroupImages(uint32_t oid, std::vector<uint32_t>& files) {
    const uint32_t result = Read([&] { return m_catalog.GetGroupImages(oid, files); });
    // A missing category is returned without going through FinalLog, while other codes do.
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

uint32_t CTQEngine::GetGroups(std::vector<uint32_t>& oids) const {
    return Read([&] { return m_catalog.GetGroups(oids); });
}

uint32_t CTQEngine::GetGroupChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids) const {
    return Read([&] {
        // Emptied first, so no OIDs from an earlier call are left in the caller's list.
        oids.clear();
        return m_catalog.GetGroupChildrenRecursive(oid, oids);
    });
}

uint32_t CTQEngine::GetFullGroupName(uint32_t oid, QString& name) const {
    return Read([&] { return m_catalog.GetFullGroupName(oid, name); });
}

uint32_t CTQEngine::GetGroupReferrers(uint32_t oid, CTQGroup::ERefType type, std::vector<uint32_t>& oids) const {
    return Read([&] { return m_catalog.GetGroupReferrers(oid, type, oids); });
}

uint32_t CTQEngine::GetGroupSortInfo(uint32_t oid, int32_t& sequence, QString& name) const {
    Lock lock(m_lock);
    return m_catalog.GetGroupSortInfo(oid, sequence, name);
}

// Tells whether oid depends on at least one of the candidates. With no candidates, depends is
// false and the result is Ok.
uint32_t CTQEngine::GroupDependsOn(uint32_t oid, const std::vector<uint32_t>& candidates,
                                   bool& depends) const {
    return Read([&] {
        depends = false;
        for (uint32_t candidate : candidates) {
            const uint32_t code = m_catalog.GroupDependsOn(oid, candidate, depends);
            // The first hit or the first error ends the loop. With candidates 4, 9, 12 and a
            // dependency on 9, the catalog is never asked about 12. Read depends only when the
            // code is Ok.
            if (code != TQErr::Ok || depends)
                return code;
        }
        return TQErr::Ok;
    });
}

uint32_t CTQEngine::UpdateDynamicGroups(uint32_t oid, bool recalc, bool recalcChildren) {
    Info(u"+ TQEngine::UpdateDynamicGroups", 4);
    const uint32_t result = StoreForm([&] {
        // On a read-only engine this is a successful no-op, not a ReadOnly error, so callers can
        // ask for an update without checking first.
        return IsReadOnly() ? TQErr::Ok : m_catalog.UpdateDynamicGroups(oid, recalc, recalcChildren);
    });
    // Reached even when the catalog throws, because StoreForm turns the exception into a code; the
    // two log lines stay paired.
    Info(u"- TQEngine::UpdateDynamicGroups", 4);
    return result;
}

uint32_t CTQEngine::ClearDynamicGroup(uint32_t oid) {
    return StoreForm([&] { return IsReadOnly() ? TQErr::Ok : m_catalog.ClearDynamicGroup(oid); });
}

// Each category's set is calculated as a bit vector and combined word by word.
uint32_t CTQEngine::SelectCategories(const std::vector<uint32_t>& groups, ESelectOp op, CBitVector& out) {
    return FinalLog(Read([&] {
        out.Clear();
        if (!IsOpen())
            return TQCoreErr::NotOpen;
        bool first = true;
        for (uint32_t oid : groups) {
            CBitVector set;
            // An error in one category ends the call, with out holding what was combined so far.
            if (const uint32_t code = m_catalog.GetGroupImages(oid, set); code != TQErr::Ok)
                return code;
            // The first set is always ORed into the empty out, which amounts to a copy; an AND
            // there would leave every intersection empty. Categories with files 1, 2 and 2, 3
            // intersect to 2 and unite to 1, 2, 3.
            if (op == SelectIntersection && !first)
                out &= set;
            else
                out |= set;
            first = false;
        }
        return TQErr::Ok;
    }), __LINE__);
}
