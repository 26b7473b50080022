#pragma once

#include <QByteArray>
#include <QString>

// Edits a PNG file chunk by chunk, leaving every chunk it does not change byte for byte.
class CImgPngChunks {
public:
    // The file with `icc` as its only profile: an iCCP chunk right after IHDR, named by
    // the profile's description when that is 1 to 79 printable Latin-1 characters (else
    // "ICC profile"); earlier iCCP and sRGB chunks are left out. False for a damaged file.
    static bool WithProfile(const QByteArray& png, const QByteArray& icc, QByteArray& out);
    // The original's chunks with IHDR and the image data taken from `encoded` (the same
    // image turned); pHYs swaps its axes when `quarterTurn`. False for a damaged file.
    static bool WithImageOf(const QByteArray& original, const QByteArray& encoded,
                            bool quarterTurn, QByteArray& out);
    // The file has a chunk of this type; false also for a damaged file.
    static bool Has(const QByteArray& png, const QByteArray& type);
    // The keyword of an iCCP chunk for a profile description.
    static QByteArray ProfileName(const QString& description);
};
