// The calls that make blank images, turn, mirror and enlarge them, copy rectangles
// between sessions and compose images.
#include "PolyImagePro.h"

#include "PIPOperations.h"

#include "ImgCompose.h"
#include "ImgGeometry.h"

int32_t cOpMirror(uint32_t session) {
    return CPIPOperations::Change(
        session, [](CPIPSession&, CImgImage& image) { return CImgGeometry::Mirror(image); });
}

int32_t cOpFlip(uint32_t session) {
    return CPIPOperations::Change(
        session, [](CPIPSession&, CImgImage& image) { return CImgGeometry::Flip(image); });
}

// The corners uncovered by the turn take the background colour from the session's settings, read
// when the operation runs. The same image is passed as source and as result, so Rotate must not
// depend on the two being different objects.
int32_t cOpRotateFine(uint32_t session, double degrees) {
    return CPIPOperations::Change(session, [=](CPIPSession& s, CImgImage& image) {
        return CImgGeometry::Rotate(image, degrees,
                                    CPIPOperations::Colour(s.Settings().backgroundColour), image);
    });
}

// Unlike cOpRotateFine, the fill colour comes from the caller and not from the session's settings.
int32_t cEnlargeImage(uint32_t session, int32_t width, int32_t height, int32_t code,
                      uint32_t colour) {
    return CPIPOperations::Change(session, [=](CPIPSession&, CImgImage& image) {
        return CImgGeometry::Enlarge(image, width, height, code, CPIPOperations::Colour(colour));
    });
}

int32_t cCopyRectFrom(uint32_t target, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t source, int32_t sx, int32_t sy) {
    // A bad source handle, a source without an image or a negative size returns 0 before the
    // target is looked up, so no status is recorded in either session. A width or height of 0
    // passes this check.
    const auto from = CPIPSession::FromHandle(source);
    if (!from || !from->HasImage() || width < 0 || height < 0)
        return 0;
    // A copy of the source's image: the source may be the target itself.
    const CImgImage sourceImage = from->Image();
    return CPIPOperations::Change(target, [&](CPIPSession&, CImgImage& image) {
        return CImgGeometry::CopyRect(image, QPoint(x, y), sourceImage,
                                      QRect(sx, sy, width, height));
    });
}

// Only the session is changed; the source is read through a copy taken before Change starts, so
// merging a session's image into itself does not read pixels that are already being written.
int32_t cMergeImage(uint32_t session, uint32_t source, int32_t x, int32_t y, int32_t a, int32_t b) {
    const auto from = CPIPSession::FromHandle(source);
    if (!from || !from->HasImage())
        return 0;
    const CImgImage sourceImage = from->Image();
    return CPIPOperations::Change(session, [&](CPIPSession&, CImgImage& image) {
        return CImgCompose::Merge(image, sourceImage, QPoint(x, y), a, b);
    });
}

int32_t cMergeTransparency(uint32_t session, uint32_t colour) {
    return CPIPOperations::Change(session, [=](CPIPSession&, CImgImage& image) {
        return CImgCompose::OverColour(image, CPIPOperations::Colour(colour));
    });
}
