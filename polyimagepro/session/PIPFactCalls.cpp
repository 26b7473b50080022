// The calls that tell further facts of the loaded image.
#include "PolyImagePro.h"

#include "PIPSession.h"

namespace {

// Runs a query of the loaded image; 0 for a bad handle or a session without an image.
template <typename Fn>
int32_t Query(uint32_t session, Fn query) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    return query(s->Image().Facts());
}

} // namespace

int32_t cGetImageColorTemperature(uint32_t session, int16_t* kelvin) {
    // No decoder reports a colour temperature; raw files are developed at their own.
    return Query(session, [=](const SImgFileFacts&) {
        if (kelvin)
            *kelvin = 0;
        return 1;
    });
}

int32_t cImageIsDCFOptionalColorSpace(uint32_t session) {
    return Query(session, [](const SImgFileFacts& facts) { return facts.dcfOptionalSpace ? 1 : 0; });
}

int32_t cImageHasICCProfile(uint32_t session) {
    return Query(session, [](const SImgFileFacts& facts) { return facts.icc.isEmpty() ? 0 : 1; });
}

int32_t cGetICCProfileName(uint32_t session, QString* name) {
    return Query(session, [=](const SImgFileFacts& facts) {
        if (facts.icc.isEmpty())
            return 0;
        if (name)
            *name = facts.iccName;
        return 1;
    });
}

int32_t cGetPhysicalPixelsPerInch(uint32_t session, uint16_t* x, uint16_t* y) {
    return Query(session, [=](const SImgFileFacts& facts) {
        if (facts.dpiX == 0 || facts.dpiY == 0)
            return 0;
        if (x)
            *x = facts.dpiX;
        if (y)
            *y = facts.dpiY;
        return 1;
    });
}

int32_t cSetPhysicalPixelsPerInch(uint32_t session, uint16_t x, uint16_t y) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    if (!s->HasImage() || x == 0 || y == 0)
        return s->Fail(EImgStatus::Unsupported);
    s->Image().Facts().dpiX = x;
    s->Image().Facts().dpiY = y;
    return 1;
}
