// The calls that save the session's image and set how it is saved.
#include "PolyImagePro.h"

#include "PIPSession.h"

#include "ImgSaver.h"

int32_t cSetJPEGParams(uint32_t session, int32_t quality, double, int32_t, int32_t) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // A value out of range is moved to the nearest bound, not refused: 0 is kept as 1 and 150 as
    // 100.
    s->SetSaveQuality(std::clamp(quality, 1, 100));
    return 1;
}

int32_t cSaveICCProfileEnabled(uint32_t session, int32_t enable) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    s->SetSaveIcc(enable != 0);
    return 1;
}

int32_t cSaveW(uint32_t session, const QString& path, int32_t formatCode, int32_t,
               PIPProgressCallback callback, uintptr_t user) {
    return CPIPSession::WithImage(session, [&](CPIPSession& s) -> int32_t {
        SImgEncodeRequest request;
        request.formatCode = formatCode;
        request.quality = s.SaveQuality();
        request.writeIcc = s.SaveIcc();
        // The request points at the session's own flag, so cAbortImageLoad called during the save
        // sets the very flag the saver was given.
        request.abort = &s.AbortFlag();
        if (callback)
            request.progress = [callback, user](int percent) { callback(user, int16_t(percent)); };
        // Cleared before the save starts; a flag left set by an earlier abort would otherwise
        // still be set for this one.
        s.AbortFlag().store(false);
        if (const EImgStatus status = CImgSaver::SaveFile(s.Image(), path, request);
            status != EImgStatus::Ok)
            return s.Fail(status);
        s.Fail(EImgStatus::Ok);
        return 1;
    });
}
