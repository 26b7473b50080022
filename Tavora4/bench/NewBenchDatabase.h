#pragma once

#include "TQWinEngine.h"

// Makes a new, empty catalog database at the path of info with an engine of its own and
// closes it again, so that the benchmark writes and opens it as it needs.
inline void MakeBenchDatabase(const CTQEngine::STQCreateInfo& info) {
    CTQWinEngine creator;
    creator.Create(info, {}, QString());
    creator.Close();
}
