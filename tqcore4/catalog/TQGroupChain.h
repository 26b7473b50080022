#pragma once

#include "TQGroup.h"
#include "TQResultCodes.h"

#include <QVarLengthArray>
#include <cstdint>
#include <map>

// A category and its ancestors, the category first; a tree of few levels needs no memory
// of its own.
using TQGroupChain = QVarLengthArray<const CTQGroup*, 16>;

// Walks from the category up its parents to OID 0, or to stop when a parent is stop.
// Stored records can make the parents run in a circle: a chain longer than the catalog has
// categories must, and gives circular. 10020 for an unknown category or ancestor.
inline uint32_t WalkGroupChain(const std::map<uint32_t, CTQGroup>& groups, uint32_t oid, uint32_t stop,
                               uint32_t circular, TQGroupChain& chain) {
    chain.clear();
    for (uint32_t at = oid; at != 0 && (at == oid || at != stop);) {
        if (size_t(chain.size()) > groups.size())
            return circular;
        const auto it = groups.find(at);
        if (it == groups.end())
            return TQErr::NotFound;
        chain.push_back(&it->second);
        at = it->second.Parent();
    }
    return TQErr::Ok;
}
