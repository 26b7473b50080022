// The calls that load images and describe or show the loaded one.
#include "PolyImagePro.h"

#include "PIPHandleTable.h"
#include "PIPSession.h"

#include "ImgDib.h"
#include "ImgLoader.h"

namespace {

SImgDecodeRequest RequestOf(CPIPSession& session, int page, PIPProgressCallback callback,
                            uintptr_t user) {
    SImgDecodeRequest request;
    request.page = page;
    request.autoRotate = session.AutoRotate();
    request.limits = session.Limits();
    request.abort = &session.AbortFlag();
    if (callback)
        request.progress = [callback, user](int percent) { callback(user, int16_t(percent)); };
    session.AbortFlag().store(false);
    return request;
}

// Takes a decoded image, or leaves the session without one.
int32_t Finish(CPIPSession& session, EImgStatus status, CImgImage image) {
    if (status != EImgStatus::Ok) {
        session.Unload();
        return session.Fail(status);
    }
    session.SetImage(std::move(image));
    session.Fail(EImgStatus::Ok);
    return 1;
}

} // namespace

int32_t cLoadImageExW(uint32_t session, const QString& path, int16_t page, int32_t,
                      PIPProgressCallback callback, uintptr_t user) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    try {
        const SImgDecodeRequest request = RequestOf(*s, page, callback, user);
        CImgImage image;
        const EImgStatus status = CImgLoader::LoadFile(path, request, image);
        return Finish(*s, status, std::move(image));
    } catch (const std::bad_alloc&) {
        return Finish(*s, EImgStatus::OutOfMemory, {});
    }
}

int32_t cLoadData(uint32_t session, const uint8_t* data, uint32_t size, int16_t page, int32_t,
                  int32_t) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    if (!data)
        return s->Fail(EImgStatus::Corrupt);
    try {
        const SImgDecodeRequest request = RequestOf(*s, page, nullptr, 0);
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                         qsizetype(size));
        CImgImage image;
        const EImgStatus status = CImgLoader::LoadBytes(bytes, {}, request, image);
        return Finish(*s, status, std::move(image));
    } catch (const std::bad_alloc&) {
        return Finish(*s, EImgStatus::OutOfMemory, {});
    }
}

int32_t cGetImageInfo(uint32_t session, int32_t* width, int32_t* height, uint8_t* bitsPerPixel,
                      int32_t* fullWidth, int32_t* fullHeight, int32_t* format, int32_t* pages,
                      int32_t* grey, double* gamma) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    const CImgImage& image = s->Image();
    const SImgFileFacts& facts = image.Facts();
    if (width) *width = image.Width();
    if (height) *height = image.Height();
    if (bitsPerPixel) *bitsPerPixel = uint8_t(image.BitsPerPixel());
    if (fullWidth) *fullWidth = facts.fullWidth;
    if (fullHeight) *fullHeight = facts.fullHeight;
    if (format) *format = facts.libraryFormat;
    if (pages) *pages = facts.pageCount;
    if (grey) *grey = image.IsGrey() ? 1 : 0;
    if (gamma) *gamma = 2.2;
    return 1;
}

int32_t cGetFileCRC(uint32_t session, uint32_t* crc) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !crc)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    *crc = s->Image().Facts().fileCrc;
    return 1;
}

int32_t cGetDIB(uint32_t session, QByteArray* packed, int32_t) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !packed)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    *packed = CImgDib::Packed(s->Image());
    return 1;
}

namespace {

int32_t PointerCall(uint32_t session, const uint8_t** out, const uint8_t* (CPIPSession::*get)()) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !out)
        return 0;
    *out = ((*s).*get)();
    return *out ? 1 : s->Fail(EImgStatus::Unsupported);
}

} // namespace

int32_t cGetBitsPtr(uint32_t session, const uint8_t** bits) {
    return PointerCall(session, bits, &CPIPSession::DisplayBits);
}

int32_t cGetBits16Ptr(uint32_t session, const uint8_t** bits) {
    return PointerCall(session, bits, &CPIPSession::DisplayBits16);
}

int32_t cGetBITMAPINFOPtr(uint32_t session, const uint8_t** info) {
    return PointerCall(session, info, &CPIPSession::DisplayInfo);
}

int32_t cDeleteDisplayInfo(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    s->DeleteDisplayInfo();
    return 1;
}
