/*
 * Builds a decode request from the session's settings. It points at the session's abort flag, so
 * the session must outlive it, and clears any earlier abort.
 */
#include "PIPOperation.h"

SImgDecodeRequest CPIPOperation::Request(CPIPSession& session, int page,
                                         PIPProgressCallback callback, uintptr_t user) {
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
