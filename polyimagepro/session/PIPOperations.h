#pragma once

#include "PIPSession.h"

#include "ImgArea.h"

#include <QColor>
#include <memory>

// The frame of the calls that change a session's image: a handle check, the image taken
// out of the session while it changes (so its pixels are written without a copy) and
// put back, failures recorded as the session's last error.
class CPIPOperations {
public:
    // COLORREF (red in the low byte) to a colour.
    static QColor Colour(uint32_t colorRef);
    // Gives the session an image made in memory (it reads as a BMP image); 0 when the
    // image is null.
    static int32_t TakeMemoryImage(CPIPSession& session, CImgImage image);
    // The session's operation rectangle; empty = the whole image.
    static QRect OpRect(CPIPSession& session);
    // Runs fn(session, image) -> EImgStatus on the session's image.
    template <typename Fn> static int32_t Change(uint32_t session, Fn fn) {
        const auto s = CPIPSession::FromHandle(session);
        if (!s)
            return 0;
        if (!s->HasImage())
            return s->Fail(EImgStatus::Unsupported);
        CImgImage image = std::move(s->Image());
        EImgStatus status;
        try {
            status = fn(*s, image);
        } catch (const std::bad_alloc&) {
            status = EImgStatus::OutOfMemory;
        }
        s->SetImage(std::move(image));
        return status == EImgStatus::Ok ? (s->Fail(status), 1) : s->Fail(status);
    }
    // Runs a pixel operation within the session's operation rectangle.
    static int32_t InArea(uint32_t session, int margin, const CImgArea::Operation& op);
};
