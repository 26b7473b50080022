// Loading images into the object: files, thumbnails, encoded bytes, resources, bitmaps
// and DIBs.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

namespace {

// The largest int16_t; LoadThumbnail passes it for a side without a limit.
constexpr int16_t kUnlimited = 32767;

int16_t LibraryResampleCode(KSPIP::EResampleType type) {
    switch (type) {
    case KSPIP::eBilinear: return 3;
    case KSPIP::eBicubic: return 4;
    case KSPIP::eLanczos: return 5;
    case KSPIP::eNearest: return 0;
    }
    return 4;
}

} // namespace

bool KSPIP::Load(const QString& path, int16_t page, uint32_t) {
    return Guarded(__LINE__, [&] {
        // Cleared before the attempt, so a failed load doesn't leave the details of the previous
        // picture behind.
        m_info.Reset();
        const PIPProgressCallback callback = m_callback ? &PIPCallbackInternLoad : nullptr;
        // The object's own address travels with the callback as user data, so the object must stay
        // alive and in place while the load runs. Without a progress callback neither is passed.
        const uintptr_t user = m_callback ? reinterpret_cast<uintptr_t>(this) : 0;
        if (cLoadImageExW(m_session, path, page, 0, callback, user) != 1)
            return LibraryFailed(u"KSPIP::Load failed with %s", __LINE__);
        FillImageInfo(true, &path, page, false);
        return true;
    });
}

// A limit of 0 leaves that side free: 0 and 120 are passed on as 32767 and 120.
bool KSPIP::LoadThumbnail(const QString& path, int16_t maxWidth, int16_t maxHeight,
                          EResampleType resample) {
    return Guarded(__LINE__, [&] {
        m_info.Reset();
        if (cLoadThumbnailExW(m_session, path, maxWidth == 0 ? kUnlimited : maxWidth,
                              maxHeight == 0 ? kUnlimited : maxHeight,
                              LibraryResampleCode(resample)) != 1)
            return LibraryFailed(u"KSPIP::LT failed with %s", __LINE__);
        FillImageInfo(true, &path, 0, false);
        // Set after the info is filled, so that filling can't overwrite it. It is true as soon as
        // one side was limited and false when both limits were 0.
        m_info.sizeLimitedThumbnail = maxWidth != 0 || maxHeight != 0;
        return true;
    });
}

// Loads an encoded picture from memory. Unlike Load from a file, it passes the progress callback
// whether or not one is set, and doesn't clear the old info before trying.
bool KSPIP::LoadData(const uint8_t* data, uint32_t size, int16_t page, int16_t width,
                     int16_t height, EResampleType resample) {
    return Guarded(__LINE__, [&] {
        if (cLoadDataEx(m_session, data, size, page, QByteArray(""), width, height,
                        LibraryResampleCode(resample), &PIPCallbackInternLoad,
                        reinterpret_cast<uintptr_t>(this)) != 1)
            return LibraryFailed(u"KSPIP::Load(DATA) failed with %s", __LINE__);
        FillImageInfo(true, nullptr, 0, false);
        return true;
    });
}

bool KSPIP::LoadData(const KSBlob& data, int16_t page, int16_t width, int16_t height,
                     EResampleType resample) {
    return LoadData(data.Buffer(), data.Size(), page, width, height, resample);
}

// Fetches only the raw bytes of a resource. An empty module name means kspif4. Exceptions end here
// and become false, so callers need no handler of their own.
bool KSPIP::LoadResourceBlob(const QString& module, uint32_t id, const QString& type,
                             KSBlob& blob) {
    try {
        // Emptied first, so bytes from an earlier use can't pass for the resource.
        blob.Clear();
        // A missing resource is no failure here: the empty buffer tells it.
        blob.LoadFromResource(module.isEmpty() ? QStringLiteral("kspif4") : module, id, type);
        return true;
    } catch (...) {
        return false;
    }
}

bool KSPIP::LoadResource(const QString& module, uint32_t id, const QString& type) {
    return Guarded(__LINE__, [&] {
        KSBlob blob;
        // True only means that nothing was thrown. A missing resource comes through as an empty
        // buffer, and it is then the library's answer below that decides.
        if (!LoadResourceBlob(module, id, type, blob))
            return false;
        if (cLoadData(m_session, blob.Buffer(), blob.Size(), 0, 0, 0) != 1)
            return LibraryFailed(nullptr, __LINE__);
        FillImageInfo(false, nullptr, 0, false);
        return true;
    });
}

// Takes an already decoded picture, so there is no page or size to choose. The info is filled
// without a file name.
bool KSPIP::Load(const QImage& bitmap) {
    return Guarded(__LINE__, [&] {
        if (cLoadBitmap(m_session, bitmap) != 1)
            return LibraryFailed(u"KSPIP::Load(HBITMAP) failed with %s", __LINE__);
        FillImageInfo(true, nullptr, 0, false);
        return true;
    });
}

bool KSPIP::LoadDIB(const KSBlob& packedDIB, bool flag) {
    return Guarded(__LINE__, [&] {
        if (cLoadDIBArray(m_session, packedDIB.Buffer(), packedDIB.Size(), flag) != 1)
            return LibraryFailed(u"KSPIP::LoadDIB failed with %s", __LINE__);
        return true;
    });
}

// Header and pixels come as two buffers, each with its own size, whereas LoadDIB takes them packed
// in one. Any result other than 1 is reported through LibraryFailed.
bool KSPIP::LoadDIBitmap(const uint8_t* info, uint32_t infoSize, const uint8_t* bits,
                         uint32_t bitsSize, bool a, bool b) {
    return Guarded(__LINE__, [&] {
        if (cLoadDIBitmap(m_session, info, infoSize, bits, bitsSize, a, b) == 1)
            return true;
        return LibraryFailed(nullptr, __LINE__);
    });
}

// Goes straight to the library without Guarded or an image test, and does nothing when there is no
// session.
void KSPIP::AbortImageLoad() {
    if (m_session)
        cAbortImageLoad(m_session);
}
