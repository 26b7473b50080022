#pragma once

#include <cstdint>

// What a thumbnail window shows; its content OID is the folder or the category, else 0.
enum EThumbContentKind : int32_t {
    ContentFolder = 0,
    ContentCategory = 1,
    ContentResultSet = 2,
    ContentBookmarks = 3,
};
