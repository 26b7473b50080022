#pragma once

#include <QKeyCombination>
#include <cstdint>
#include <vector>

// The accelerator tables of the HTML property panels, by resource id.
namespace ThumbPropHTMLResources {
// Edit mode: the editor's file, clipboard and HTML commands.
constexpr uint32_t EditAccelTable = 12005;
// The property window's table, which the panels load in view mode.
constexpr uint32_t ViewAccelTable = 733;

// One key of a table and the command it gives.
struct SAccel {
    QKeyCombination key;
    uint32_t command;
};
const std::vector<SAccel>& EditAccelerators();
} // namespace ThumbPropHTMLResources
