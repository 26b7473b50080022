// The calls that load images and describe or show the loaded one.
#include "PolyImagePro.h"

#include "PIPFacts.h"
#include "PIPHandleTable.h"
#include "PIPSession.h"
#include "PIPWicTypes.h"

#include "ImgDib.h"
#include "ImgDepth.h"
#include "ImgFileReader.h"
#include "ImgLoader.h"
#include "ImgResampler.h"
#include "ImgThumbnailer.h"

#include <QFileInfo>

namespace {

// Gathers the session's settings for one decode. The request keeps a pointer to the session's
// abort flag, so the session must outlive it; the callers ensure this by holding their shared
// pointer until the decode ends.
SImgDecodeRequest RequestOf(CPIPSession& session, int page, PIPProgressCallback callback,
                            uintptr_t user) {
    SImgDecodeRequest request;
    request.page = page;
    request.autoRotate = session.AutoRotate();
    request.limits = session.Limits();
    request.abort = &session.AbortFlag();
    if (callback)
        request.progress = [callback, user](int percent) { callback(user, int16_t(percent)); };
    // An abort left over from an earlier call would otherwise stop this decode at once.
    session.AbortFlag().store(false);
    return request;
}

// Takes a decoded image, or leaves the session without one.
int32_t Finish(CPIPSession& session, EImgStatus status, CImgImage image) {
    // A failed load drops the image that was there before, unlike the operations that run through
    // ReplaceImage, which keep it.
    if (status != EImgStatus::Ok) {
        session.Unload();
        return session.Fail(status);
    }
    // The facts are completed before the move, because the local image must not be relied on once
    // SetImage has taken it.
    CPIPFacts::Complete(image.Facts());
    session.SetImage(std::move(image));
    session.Fail(EImgStatus::Ok);
    return 1;
}

// A file the core does not know, through the added types when its extension is one of
// them; UnknownFormat otherwise.
EImgStatus LoadRegistered(const QString& path, const SImgDecodeRequest& request, CImgImage& image) {
    // The suffix is the part after the last dot, in lower case: "Scan.Page.JXR" gives "jxr".
    const QByteArray extension = QFileInfo(path).suffix().toLower().toUtf8();
    if (!CPIPWicTypes::Contains(extension))
        return EImgStatus::UnknownFormat;
    QByteArray bytes;
    uint32_t crc = 0;
    // ReadAll stops at the session's file size limit and also yields the checksum of the bytes, so
    // the file is read only once.
    if (EImgStatus s = CImgFileReader::ReadAll(path, request.limits.maxFileBytes, bytes, crc);
        s != EImgStatus::Ok)
        return s;
    if (EImgStatus s = CPIPWicTypes::Decode(bytes, extension, request, image); s != EImgStatus::Ok)
        return s;
    // The checksum is stored after Decode, which fills the image and could replace facts set
    // earlier.
    image.Facts().fileCrc = crc;
    return EImgStatus::Ok;
}

// Only UnknownFormat leads to the added types. A file that the core recognises but cannot decode
// keeps its own error and is not tried a second time.
EImgStatus LoadPath(const QString& path, const SImgDecodeRequest& request, CImgImage& image) {
    const EImgStatus status = CImgLoader::LoadFile(path, request, image);
    return status == EImgStatus::UnknownFormat ? LoadRegistered(path, request, image) : status;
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
        const EImgStatus status = LoadPath(path, request, image);
        return Finish(*s, status, std::move(image));
    } catch (const std::bad_alloc&) {
        // Running out of memory is treated like any other failed load: the session is left without
        // an image and the exception does not leave the call.
        return Finish(*s, EImgStatus::OutOfMemory, {});
    }
}

namespace {

constexpr int32_t kUnlimited = 32767;

// Maps a requested side to the one given to the thumbnailer: 32767 and above, and negative values,
// become 0, while 32766 is kept. The loading calls pass both sides through here, so they treat
// these values alike.
int BoxSide(int32_t side) { return side >= kUnlimited || side < 0 ? 0 : side; }

} // namespace

int32_t cLoadThumbnailExW(uint32_t session, const QString& path, int32_t maxWidth,
                          int32_t maxHeight, int16_t resample) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    try {
        // Thumbnails use page 0 and report no progress, but they still honour the session's limits
        // and abort flag.
        const SImgDecodeRequest request = RequestOf(*s, 0, nullptr, 0);
        CImgImage image;
        EImgStatus status = CImgThumbnailer::LoadFile(
            path, BoxSide(maxWidth), BoxSide(maxHeight), resample, true, request, image);
        // LoadRegistered knows nothing of the box and decodes at its own size, so FitInto has to
        // follow. The assignment inside the condition makes the fallback's own error the final
        // status when it fails, and FitInto is then skipped.
        if (status == EImgStatus::UnknownFormat &&
            (status = LoadRegistered(path, request, image)) == EImgStatus::Ok)
            status = CImgThumbnailer::FitInto(image, BoxSide(maxWidth), BoxSide(maxHeight), resample);
        return Finish(*s, status, std::move(image));
    } catch (const std::bad_alloc&) {
        return Finish(*s, EImgStatus::OutOfMemory, {});
    }
}

int32_t cLoadDataEx(uint32_t session, const uint8_t* data, uint32_t size, int16_t page,
                    const QByteArray& hint, int32_t width, int32_t height, int16_t resample,
                    PIPProgressCallback callback, uintptr_t user) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // A null pointer is refused before anything is decoded, so the current image stays loaded;
    // failures that go through Finish below unload it.
    if (!data)
        return s->Fail(EImgStatus::Corrupt);
    try {
        const SImgDecodeRequest request = RequestOf(*s, page, callback, user);
        // fromRawData does not copy, so the caller's buffer must stay valid and unchanged until
        // this call returns.
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                         qsizetype(size));
        CImgImage image;
        EImgStatus status = CImgThumbnailer::LoadBytes(
            bytes, hint.toLower(), BoxSide(width), BoxSide(height), resample, false, request, image);
        // As memory has no file name, the hint takes the place of the extension. If Decode fails,
        // status is still UnknownFormat and that is what the session reports.
        if (status == EImgStatus::UnknownFormat && CPIPWicTypes::Contains(hint) &&
            CPIPWicTypes::Decode(bytes, hint, request, image) == EImgStatus::Ok)
            status = CImgThumbnailer::FitInto(image, BoxSide(width), BoxSide(height), resample);
        return Finish(*s, status, std::move(image));
    } catch (const std::bad_alloc&) {
        return Finish(*s, EImgStatus::OutOfMemory, {});
    }
}

int32_t cLoadData(uint32_t session, const uint8_t* data, uint32_t size, int16_t page,
                  int32_t width, int32_t height) {
    return cLoadDataEx(session, data, size, page, {}, width, height, CImgResampler::Bicubic,
                       nullptr, 0);
}

namespace {

// Runs an operation that makes a new image from the session's and takes its result.
template <typename Fn>
int32_t ReplaceImage(uint32_t session, Fn operation) {
    return CPIPSession::WithImage(session, [&](CPIPSession& s) -> int32_t {
        CImgImage image;
        if (const EImgStatus status = operation(s.Image(), image); status != EImgStatus::Ok)
            return s.Fail(status);
        s.SetImage(std::move(image));
        return 1;
    });
}

} // namespace

int32_t cOpResizeExL(uint32_t session, int32_t width, int32_t height, int16_t resample,
                     int32_t keepAspect) {
    return ReplaceImage(session, [=](const CImgImage& source, CImgImage& out) {
        QSize size(width, height);
        // With keepAspect the two sides form a box to fit into, and the smaller ratio wins: a 4000
        // x 3000 image in an 800 x 800 box has ratios 0.2 and about 0.267, so it becomes 800 x
        // 600. If either side is 0 or less, this step is skipped and Resize gets the values as
        // given.
        if (keepAspect && width > 0 && height > 0) {
            const double f = std::min(double(width) / source.Width(),
                                      double(height) / source.Height());
            // Very thin images would round to nothing: 5000 x 2 in a 100 x 100 box gives a height
            // of 0.04, which is raised to 1.
            size = QSize(std::max(1, int(std::lround(source.Width() * f))),
                         std::max(1, int(std::lround(source.Height() * f))));
        }
        return CImgResampler::Resize(source, size.width(), size.height(), resample, out);
    });
}

int32_t cOpIncreaseBitsPerPixel(uint32_t session, int32_t bitsPerPixel) {
    return ReplaceImage(session, [=](const CImgImage& source, CImgImage& out) {
        return CImgDepth::Convert(source, bitsPerPixel, out);
    });
}

int32_t cHasImage(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    return s && s->HasImage() ? 1 : 0;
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
    // Each result pointer may be null, and a caller passes only those it wants. The full size,
    // format and page count come from the recorded file facts, whereas width and height describe
    // the pixels now held.
    if (width) *width = image.Width();
    if (height) *height = image.Height();
    if (bitsPerPixel) *bitsPerPixel = uint8_t(image.BitsPerPixel());
    if (fullWidth) *fullWidth = facts.fullWidth;
    if (fullHeight) *fullHeight = facts.fullHeight;
    if (format) *format = facts.libraryFormat;
    if (pages) *pages = facts.pageCount;
    if (grey) *grey = image.IsGrey() ? 1 : 0;
    // This is a constant, the same for every image, and not a value read from the file.
    if (gamma) *gamma = 2.2;
    return 1;
}

int32_t cGetFileCRC(uint32_t session, uint32_t* crc) {
    const auto s = CPIPSession::FromHandle(session);
    // A null result pointer returns 0 without recording a status, just like a bad handle; only a
    // session without an image goes through Fail.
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

// Shared body of the calls that hand out a pointer; the member pointer selects which getter runs.
// On a valid session the out value is written even on failure, so the caller then sees a null
// pointer together with the failed result.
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
