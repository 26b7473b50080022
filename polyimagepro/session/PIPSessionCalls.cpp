// The session calls: creation, copies, destruction and settings.
#include "PolyImagePro.h"

#include "PIPHandleTable.h"
#include "PIPSession.h"

uint32_t cNewSession() {
    try {
        return CPIPHandleTable::Instance().Add(std::make_shared<CPIPSession>());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

uint32_t cDupSession(uint32_t session) {
    const auto source = CPIPSession::FromHandle(session);
    if (!source)
        return 0;
    try {
        // The local shared pointer keeps the source alive during the copy, even if its handle is
        // removed meanwhile.
        return CPIPHandleTable::Instance().Add(std::make_shared<CPIPSession>(*source));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t cDestroySession(uint32_t session) {
    // The kind goes along with the handle, so the handle of an EXIF block, for example, is refused
    // and not removed.
    return CPIPHandleTable::Instance().Remove(session, CPIPSession::kKind) ? 1 : 0;
}

int32_t cSwapImage(uint32_t first, uint32_t second) {
    const auto a = CPIPSession::FromHandle(first);
    const auto b = CPIPSession::FromHandle(second);
    if (!a || !b)
        return 0;
    // The first image has to be kept here before SetImage replaces it. Only images change places;
    // settings and last errors stay with their sessions, and both display caches are dropped.
    CImgImage image = a->Image();
    a->SetImage(b->Image());
    b->SetImage(std::move(image));
    return 1;
}

int32_t cUnload(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    s->Unload();
    return 1;
}

QString cLastErrorMessage(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    // A stale handle and a session without an error both give an empty text.
    return s ? s->LastError() : QString();
}

int32_t cSetAutoRotate(uint32_t session, int32_t enable) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    s->SetAutoRotate(enable != 0);
    return 1;
}

int32_t cSetDecodeLimits(uint32_t session, int64_t maxPixels, int64_t maxPixelBytes) {
    const auto s = CPIPSession::FromHandle(session);
    // Both limits are checked before either is stored, so a refused call changes neither.
    if (!s || maxPixels < 1 || maxPixelBytes < 1)
        return 0;
    s->Limits().maxPixels = maxPixels;
    s->Limits().maxPixelBytes = maxPixelBytes;
    return 1;
}

int32_t cAbortImageLoad(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // This only raises the flag; running work ends when it next reads it. A request made before
    // cSaveW starts is lost, since that call clears the flag.
    s->AbortFlag().store(true);
    return 1;
}
