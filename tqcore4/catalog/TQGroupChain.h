#pragma once

#include "TQGroup.h"
#include "TQGroupMap.h"
#include "TQResultCodes.h"

#include <QString>
#include <QVarLengthArray>
#include <cstdint>

// A category and its ancestors, the category first; a tree of few levels needs no memory
// of its own.
using TQGroupChain = QVarLengthArray<const CTQGroup*, 16>;

// Walks from the category up its parents to OID 0, or to stop when a parent is stop.
// Stored records can make the parents run in a circle: a chain longer than the catalog has
// categories must, and gives circular. 10020 for an unknown category or ancestor.
inline uint32_t WalkGroupChain(const CTQGroupMap& groups, uint32_t oid, uint32_t stop,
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

// The full name ("Trips.2024.Sea") of the chain's first levels, the root's first: names
// joined by ".".
inline void JoinGroupChain(const TQGroupChain& chain, qsizetype levels, QString& name) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < levels; ++i)
        length += chain[i]->Name().size() + 1;
    name.clear();
    name.reserve(length);
    for (qsizetype i = levels; i-- > 0;) {
        name += chain[i]->Name();
        if (i > 0)
            name += u'.';
    }
}

// How many levels of a chain walked to OID 0 a full name takes: a parent "@All" stands
// for none, as the stored record has it, so the name ends below it.
inline qsizetype NamedGroupLevels(const TQGroupChain& chain) {
    for (qsizetype i = 0; i < chain.size(); ++i)
        if (chain[i]->Parent() == AllGroupOid)
            return i + 1;
    return chain.size();
}
