#include "KSRPOpLevels.h"

#include "KSPIP.h"

#include <algorithm>
#include <cmath>

// The image object takes levels on 0..255 whatever the image's depth, so the scale is
// 256 for every image: a 48-bit or 32-bit image gets the same levels as a 24-bit one.
uint16_t KSRPOpLevels::Level(int16_t percent) {
    return uint16_t(std::clamp(std::trunc(percent * 256.0 / 100.0), 0.0, 255.0));
}

bool KSRPOpLevels::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    bool result = true;
    if (m_master != kDefault) {
        const Triple& m = m_master;
        result = image->AdjustLevels(Level(m[0]), Level(m[1]), Level(m[2]), Level(m[0]),
                                     Level(m[1]), Level(m[2]), Level(m[0]), Level(m[1]),
                                     Level(m[2]));
        if (!result)
            return false;
    }
    if (std::all_of(m_channels.begin(), m_channels.end(),
                    [](const Triple& t) { return t == kDefault; }))
        return result;
    const auto& [c1, c2, c3] = m_channels;
    return image->AdjustLevels(Level(c1[0]), Level(c1[1]), Level(c1[2]), Level(c2[0]),
                               Level(c2[1]), Level(c2[2]), Level(c3[0]), Level(c3[1]),
                               Level(c3[2]));
}

void KSRPOpLevels::StoreFields(CTQFile& file) const {
    for (int16_t v : m_master)
        file << v;
    for (const Triple& t : m_channels)
        for (int16_t v : t)
            file << v;
}

void KSRPOpLevels::LoadFields(KSRPReader& file) {
    for (int16_t& v : m_master)
        file >> v;
    for (Triple& t : m_channels)
        for (int16_t& v : t)
            file >> v;
}
