#pragma once

#include "thumbs/ThumbPropHTMLResources.h"

#include <cstdint>
#include <vector>

// The accelerator table the database thumbnail control has its frame load while it has the
// focus: the keys of the thumbnail commands, as their menu entries show them.
namespace ThumbControlResources {
constexpr uint32_t ThumbAccelTable = 2644;

using SAccel = ThumbPropHTMLResources::SAccel;
const std::vector<SAccel>& ThumbAccelerators();
} // namespace ThumbControlResources
