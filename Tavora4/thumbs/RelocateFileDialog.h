#pragma once

#include "foundation/ServiceCreator.h"

#include <cstdint>
#include <vector>

class CTQWinEngine;
class QWidget;

// The dialog that relocates catalogued files to another disk or medium, made by the
// database administration for (engine, files, window). Until that component sets its
// creator the thumbnail window's relocate command is disabled.
class IRelocateFileDialog {
public:
    using Creator = CServiceCreator<IRelocateFileDialog, CTQWinEngine*, const std::vector<uint32_t>&, QWidget*>;

    virtual ~IRelocateFileDialog() = default;
    // True when files were relocated.
    virtual bool DoModal() = 0;
};
