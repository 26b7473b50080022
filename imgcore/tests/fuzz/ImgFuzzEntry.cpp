#include "ImgFuzzEntry.h"

#include "ImgBmpDecoder.h"
#include "ImgIcoDecoder.h"
#include "ImgLoader.h"
#include "ImgPsdDecoder.h"
#include "ImgTgaDecoder.h"

#include <cstring>

namespace {

SImgDecodeRequest SmallRequest() {
    SImgDecodeRequest request;
    request.limits.maxPixels = 1 << 22;
    request.limits.maxPixelBytes = 1 << 25;
    request.autoRotate = true;
    return request;
}

QByteArray Wrap(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

void ImgFuzzAs(const char* extension, const uint8_t* data, size_t size) {
    CImgImage image;
    if (CImgFormatTable::RawIdForExtension(extension) == EImgFormatId::Unknown) {
        // A full load, then a thumbnail load: embedded pictures and reduced reads.
        SImgDecodeRequest thumbnail = SmallRequest();
        thumbnail.minWidth = thumbnail.minHeight = 4;
        thumbnail.allowEmbedded = true;
        for (const SImgDecodeRequest& request : {SmallRequest(), thumbnail})
            CImgLoader::LoadBytes(Wrap(data, size), extension, request, image);
        return;
    }
    // Raw files as thumbnails: the embedded preview, then a half-size development. A
    // full development adds only demosaicing of sizes checked by then, at some 30 ms a
    // run in the sanitizer build.
    for (bool preview : {true, false}) {
        SImgDecodeRequest request = SmallRequest();
        request.minWidth = 1;
        request.allowEmbedded = preview;
        CImgLoader::LoadBytes(Wrap(data, size), extension, request, image);
    }
}

void ImgFuzzOne(const uint8_t* data, size_t size) {
    for (const char* extension : {"", "tga"})
        ImgFuzzAs(extension, data, size);
}

void ImgFuzzParser(const char* parser, const uint8_t* data, size_t size) {
    using DecodeFn = EImgStatus (*)(const QByteArray&, CImgDecodeContext&, CImgImage&);
    const struct { const char* name; DecodeFn decode; } parsers[] = {
        {"bmp", CImgBmpDecoder::Decode}, {"ico", CImgIcoDecoder::Decode},
        {"tga", CImgTgaDecoder::Decode}, {"psd", CImgPsdDecoder::Decode}};
    const SImgDecodeRequest request = SmallRequest();
    for (const auto& p : parsers)
        if (std::strcmp(p.name, parser) == 0) {
            CImgDecodeContext context(request);
            CImgImage image;
            p.decode(Wrap(data, size), context, image);
        }
}
