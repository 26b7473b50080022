#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <cstdint>

struct SImgDecodeRequest;

// The colour management of a load: with the settings' embedded profiles on, a colour image
// is converted to sRGB from the profile its file embeds or, without one, from Adobe RGB
// when the load's colour-space flags say the file's EXIF declares it. A load whose caller
// chose the colour space itself keeps the stored colours, as does every load while the
// setting is off.
class CTQEmbeddedProfile {
public:
    // The colour-space flags of the engine's load record.
    static EImgStatus Apply(CImgImage& image, uint32_t colorSpaceFlags, const SImgDecodeRequest& request);
};
