#include "ImgFuzzEntry.h"

#include "ImgLoader.h"

void ImgFuzzOne(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    SImgDecodeRequest request;
    request.limits.maxPixels = 1 << 22;
    request.limits.maxPixelBytes = 1 << 25;
    request.autoRotate = true;
    for (const char* extension : {"", "tga"}) {
        CImgImage image;
        CImgLoader::LoadBytes(bytes, extension, request, image);
    }
}
