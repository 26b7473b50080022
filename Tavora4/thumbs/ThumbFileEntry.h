#pragma once

#include <cstddef>
#include <cstdint>

// One file of a thumbnail window's list and of its control's input: the file, the content
// it was listed for (a folder, a category, a result set) and its similarity, the match
// score in percent in result sets and 0.0 elsewhere. The control reads the first and the
// last field.
struct SThumbFileEntry {
    uint32_t Oid = 0;
    uint32_t ContentOid = 0;
    double Similarity = 0.0;
};
static_assert(sizeof(SThumbFileEntry) == 16);
static_assert(offsetof(SThumbFileEntry, Oid) == 0);
static_assert(offsetof(SThumbFileEntry, ContentOid) == 4);
static_assert(offsetof(SThumbFileEntry, Similarity) == 8);
