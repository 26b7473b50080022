#pragma once

#include "PolyImagePro.h"
#include "PIPSession.h"

#include "ImgDecodeRequest.h"

// The frame of the calls that load into a session or replace its image.
class CPIPOperation {
public:
    // A request with the session's settings, its abort flag (cleared) and the callback.
    static SImgDecodeRequest Request(CPIPSession& session, int page, PIPProgressCallback callback,
                                     uintptr_t user);

    // Runs operation(session, image, out) on the session's image and takes its result;
    // a failure leaves the image as it was.
    template <typename Fn>
    static int32_t Replace(uint32_t session, Fn operation) {
        return CPIPSession::WithImage(session, [&](CPIPSession& s) -> int32_t {
            CImgImage image;
            if (const EImgStatus status = operation(s, s.Image(), image); status != EImgStatus::Ok)
                return s.Fail(status);
            s.SetImage(std::move(image));
            s.Fail(EImgStatus::Ok);
            return 1;
        });
    }
};
