// The manual order of sibling categories.
#include "TQCatalog.h"

#include "../selection/CodeUnitOrder.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <algorithm>

// Moves category a directly before or after its sibling b, or, when b is 0, puts the children of a
// back into alphabetical order. ReorderGroup opens the write scope and turns exceptions into
// result codes, while ReorderGroupChecked does the work. That takes the present order from
// SortedSiblings, builds the new one, numbers it from 0 and stores each category, then the
// parent's child list.
uint32_t CTQCatalog::ReorderGroup(uint32_t a, uint32_t b, bool before) {
    uint32_t result = TQErr::Ok;
    try {
        // Every sequence number and the parent's list are stored together or not at all.
        CWriteScope scope(*this);
        result = scope.End(ReorderGroupChecked(a, b, before));
    } catch (...) {
        result = TQCurrentExceptionCode();
    }
    if (result != TQErr::Ok)
        Error(result, u"", __LINE__);
    return result;
}

// The siblings of a (the roots but "@All", or its parent's children that exist), in
// their present order: by sequence where both have one and they differ, else by name.
std::vector<uint32_t> CTQCatalog::SortedSiblings(const CTQGroup& a, uint32_t& code) const {
    std::vector<uint32_t> siblings;
    code = TQErr::Ok;
    if (IsRootGroup(a)) {
        for (const auto& [oid, group] : m_groups)
            if (oid != AllGroupOid && IsRootGroup(group))
                siblings.push_back(oid);
    } else {
        // A category whose parent has no record has no sibling list to order, which is reported
        // through code with an empty result.
        const auto parent = m_groups.find(a.Parent());
        if (parent == m_groups.end()) {
            code = TQErr::NotFound;
            return siblings;
        }
        for (uint32_t child : parent->second.Children())
            if (child != AllGroupOid && m_groups.contains(child))
                siblings.push_back(child);
    }
    std::stable_sort(siblings.begin(), siblings.end(), [this](uint32_t x, uint32_t y) {
        const CTQGroup& gx = m_groups.at(x);
        const CTQGroup& gy = m_groups.at(y);
        // A negative sequence means no manual place. Sequences 3 and 5 compare as numbers, but 3
        // and -1 compare by name.
        if (gx.SortSequence() >= 0 && gy.SortSequence() >= 0 && gx.SortSequence() != gy.SortSequence())
            return gx.SortSequence() < gy.SortSequence();
        return CodeUnitLess(gx.Name(), gy.Name());
    });
    return siblings;
}

uint32_t CTQCatalog::ReorderGroupChecked(uint32_t a, uint32_t b, bool before) {
    CTQGroup group;
    if (const uint32_t code = LookupGroup(a, group); code != TQErr::Ok)
        return code;
    if (b == 0) {
        // Back to alphabetical order below a, or at the top for "@All".
        std::vector<uint32_t> targets;
        if (a == AllGroupOid) {
            for (const auto& [oid, g] : m_groups)
                if (oid != AllGroupOid && IsRootGroup(g))
                    targets.push_back(oid);
        } else {
            // A copy of the child list; it may hold ids without a record, which the loop passes
            // over.
            targets = group.Children();
        }
        for (uint32_t oid : targets) {
            const auto it = m_groups.find(oid);
            if (it == m_groups.end())
                continue;
            // Any negative value makes SortedSiblings fall back to the name.
            it->second.SortSequence() = -1;
            if (const uint32_t code = StoreGroup(oid); code != TQErr::Ok)
                return code;
        }
        return TQErr::Ok;
    }
    uint32_t code = TQErr::Ok;
    const std::vector<uint32_t> siblings = SortedSiblings(group, code);
    if (code != TQErr::Ok)
        return code;
    std::vector<uint32_t> order;
    for (uint32_t oid : siblings) {
        // The category a is dropped where it stood and put back next to b. With siblings 4, 7, 9,
        // a = 9, b = 4 and before set, the result is 9, 4, 7.
        if (oid == a)
            continue;
        if (oid != b) {
            order.push_back(oid);
            continue;
        }
        order.push_back(before ? a : b);
        order.push_back(before ? b : a);
    }
    // When b is no sibling of a, or is a itself, a was dropped but never put back and the list is
    // one short. This is found before any sequence changes.
    if (order.size() != siblings.size())
        return TQErr::NotFound;
    for (size_t i = 0; i < order.size(); ++i) {
        m_groups.at(order[i]).SortSequence() = int32_t(i);
        if (const uint32_t stored = StoreGroup(order[i]); stored != TQErr::Ok)
            return stored;
    }
    if (IsRootGroup(group))
        return TQErr::Ok;
    // Ids without a record were left out by SortedSiblings, so they also disappear from the
    // parent's list here. Root categories have no such list and end above.
    m_groups.at(group.Parent()).Children() = order;
    return StoreGroup(group.Parent());
}
