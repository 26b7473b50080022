#pragma once

#include <cstdint>
#include <vector>

// The OIDs 1 to count: the first files of a catalog made by the benchmark helpers.
inline std::vector<uint32_t> FirstFiles(uint32_t count) {
    std::vector<uint32_t> files(count);
    for (uint32_t i = 0; i < count; ++i)
        files[i] = i + 1;
    return files;
}
