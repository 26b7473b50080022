#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>

// Converts an image's colours from its ICC profile (sRGB when it has none, or one that
// does not describe its pixels) into another profile with Little CMS, at the image's
// own depth: 8 or 16 bits per channel, alpha kept, palettes converted as palettes.
// Grey images stay grey for a grey target and become colour images otherwise. The
// result carries the target profile as its own. Intents go to Little CMS unchanged
// (0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric).
// Progress and abort come from the request; rows are converted on every core.
class CImgColorTransform {
public:
    // BadProfile when Little CMS cannot open the target or build the transform.
    static EImgStatus Convert(const CImgImage& source, const QByteArray& target, int intent,
                              const SImgDecodeRequest& request, CImgImage& out);
    // A soft proof: the colours the proof device would give, shown in the target.
    static EImgStatus Proof(const CImgImage& source, const QByteArray& target, int intent,
                            const QByteArray& proof, int proofIntent,
                            const SImgDecodeRequest& request, CImgImage& out);

private:
    static EImgStatus Run(const CImgImage& source, const QByteArray& target, int intent,
                          const QByteArray* proof, int proofIntent,
                          const SImgDecodeRequest& request, CImgImage& out);
};
