#pragma once

#include <cstdint>

// The program's accelerator tables that its windows load into their frames, registered
// with CTQResources at the first call: the thumbnail control's, the HTML panels' edit
// table and the folder tree's. Later calls do nothing.
void RegisterTavora4Accelerators();

constexpr uint32_t FolderTreeAccelTable = 6366;
constexpr uint32_t CategoryTreeAccelTable = 2646;
constexpr uint32_t GroupBuilderAccelTable = 6392;
