#pragma once

#include "TQSelector.h"

#include <cstdint>
#include <optional>
#include <vector>

// A selection to run over files of the database: their OIDs, the flags word of the run
// (bit 0 asks for the "Run Selection" dialog first), a selection template and a selector
// ready to run.
struct SSelectionRequest {
    std::vector<uint32_t> Files;
    uint32_t Flags = 0;
    uint32_t Template = 0;
    std::optional<CTQSelector> Selector;
};
