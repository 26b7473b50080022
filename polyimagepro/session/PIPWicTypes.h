#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>
#include <QStringList>

// The file types added at run time, decoded through Qt's image plug-ins. The list belongs
// to the process and only grows.
class CPIPWicTypes {
public:
    // False for an empty extension. A type no plug-in reads fails at decode.
    static bool Add(const QByteArray& extension);
    static bool Contains(const QByteArray& extension);
    static QStringList All();
    // Decodes bytes of a registered type; the request's limits bound the pixels.
    static EImgStatus Decode(const QByteArray& bytes, const QByteArray& extension,
                             const SImgDecodeRequest& request, CImgImage& out);
    // Only the header: sizes and depth.
    static EImgStatus ReadFacts(const QByteArray& bytes, const QByteArray& extension,
                                SImgFileFacts& facts);
};
