#pragma once

#include "ImgEncodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>
#include <QString>

// The one door to encoding: picks the writer of a format code and runs it on an image
// at the depth it has. Depths are never converted here; a writer refuses a depth its
// file type cannot carry (DepthNotWritable).
class CImgSaver {
public:
    // Ok when the code has a writer and the writer takes the image; UnknownFormat for a
    // code without one.
    static EImgStatus Check(const CImgImage& image, int32_t formatCode);
    static EImgStatus Encode(const CImgImage& image, const SImgEncodeRequest& request,
                             const ImgWriteFn& write);
    static EImgStatus EncodeToBytes(const CImgImage& image, const SImgEncodeRequest& request,
                                    QByteArray& out);
    // Replaces the file (temporary beside it, synced, renamed, permissions kept); a save
    // that fails or is aborted leaves the old file as it was and no temporary behind.
    static EImgStatus SaveFile(const CImgImage& image, const QString& path,
                               const SImgEncodeRequest& request);
};
