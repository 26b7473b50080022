// Creating a blank image, and the basic operations of its alpha mask.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <algorithm>
#include <cstring>

bool KSPIP::Create(int width, int height, int bitsPerPixel, COLORREF colour) {
    Guarded(__LINE__, [&] {
        m_info.Reset();
        // Negative sizes are passed on as 0.
        cNewImage(m_session, std::max(width, 0), std::max(height, 0), colour);
        // Brings the info up to date before HasImage and BPP are asked; the second call below
        // takes in the new depth and mask.
        FillImageInfo(true, nullptr, 0, false);
        if (HasImage() && bitsPerPixel != BPP())
            cOpIncreaseBitsPerPixel(m_session, bitsPerPixel);
        FillAlphaMask(255);
        FillImageInfo(true, nullptr, 0, false);
        return true;
    });
    return true;
}

bool KSPIP::GetAlphaMask(KSBlob& mask) {
    return Guarded(__LINE__, [&] {
        // Emptied first, so that after a failure the caller does not find the bytes of an earlier
        // mask.
        mask.Clear();
        QByteArray bytes;
        if (cGetAlphaMask(m_session, &bytes) != 1)
            return false;
        return mask.Create(uint32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    });
}

bool KSPIP::SetAlphaMask(const KSBlob& mask) {
    // An empty mask means there is nothing to set: the image keeps its present mask and the call
    // succeeds.
    if (mask.Size() == 0)
        return true;
    return Guarded(__LINE__, [&] {
        return cLoadAlphaMask(m_session, mask.Buffer(), mask.Size()) != 0;
    });
}

bool KSPIP::FillAlphaMask(uint8_t value) {
    return Guarded(__LINE__, [&] {
        if (!HasImage()) {
            SetLastError(eErrNoImage);
            return false;
        }
        KSBlob mask;
        // One byte per pixel, so 640 x 480 takes 307200 bytes, each then set to value.
        if (!mask.Create(uint32_t(int64_t(Width()) * Height()), nullptr))
            return false;
        mask.Fill(value);
        return SetAlphaMask(mask);
    });
}
