/*
 * Balances an image by passing the colour of a temperature to it as the white point, and writes
 * and reads the settings in one fixed field order.
 */
#include "KSRPOpWhiteBalance.h"

#include "KSColor.h"
#include "KSPIP.h"

bool KSRPOpWhiteBalance::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_mode == -1)
        return true;
    // Mode -1 has left by now, -2 selects the stored temperature, and another value is itself the
    // kelvin figure, so a mode of 5000 looks up 5000 K.
    const int32_t kelvin = m_mode == -2 ? m_temperature : m_mode;
    // Beyond the table the colour stays 0; the lookup's own result is not needed.
    uint32_t colour = 0;
    KSColor::RGBFromTemperature(kelvin, colour);
    return image->SetColorPoint(KSPIP::eColorPointWhite, colour);
}

void KSRPOpWhiteBalance::StoreFields(CTQFile& file) const {
    file << m_mode << m_temperature;
    // No sample count is written, so storing and loading must agree on the size of m_samples.
    for (const SSample& s : m_samples)
        file << s.colour << s.flag;
}

void KSRPOpWhiteBalance::LoadFields(KSRPReader& file) {
    file >> m_mode >> m_temperature;
    for (SSample& s : m_samples)
        file >> s.colour >> s.flag;
}
