/*
 * Keeps a session's image together with display buffers made from it. The display getters go
 * through RefreshDisplayCache, which rebuilds the buffers when the pixels' cache key has changed.
 * SetImage drops them at once, so a pointer handed out earlier must not be used after the image is
 * replaced.
 */
#include "PIPSession.h"

#include "PIPHandleTable.h"

#include "ImgDib.h"

std::shared_ptr<CPIPSession> CPIPSession::FromHandle(uint32_t handle) {
    return CPIPHandleTable::Instance().FindAs<CPIPSession>(handle);
}

// An atomic cannot be copied, so the members are listed by hand; those left out start from their
// defaults.
CPIPSession::CPIPSession(const CPIPSession& other)
    : CPIPObject(), m_image(other.m_image), m_autoRotate(other.m_autoRotate),
      m_saveQuality(other.m_saveQuality), m_saveIcc(other.m_saveIcc), m_limits(other.m_limits),
      m_settings(other.m_settings) {}

void CPIPSession::SetImage(CImgImage image) {
    m_image = std::move(image);
    DeleteDisplayInfo();
}

int32_t CPIPSession::Fail(EImgStatus status) {
    m_lastError = CImgStatus::Text(status);
    return 0;
}

void CPIPSession::DeleteDisplayInfo() {
    m_displayKey = 0;
    m_displayPixels = QImage();
    m_displayBits16.clear();
    m_displayInfo.clear();
}

void CPIPSession::RefreshDisplayCache() {
    const qint64 key = m_image.Pixels().cacheKey();
    // The info block is tested too, because key 0 alone does not show that anything was built.
    if (key == m_displayKey && !m_displayInfo.isEmpty())
        return;
    DeleteDisplayInfo();
    m_displayKey = key;
    m_displayInfo = CImgDib::Info(m_image);
    const int bpp = m_image.BitsPerPixel();
    if (bpp == 16 || bpp == 48)
        m_displayPixels = CImgDib::DisplayPixels(m_image);
    m_displayBits16 = CImgDib::Bits16(m_image);
}

const uint8_t* CPIPSession::DisplayBits() {
    if (!HasImage())
        return nullptr;
    RefreshDisplayCache();
    // constBits reads without detaching; a detach would change the cache key and force a rebuild
    // at the next call.
    return m_displayPixels.isNull() ? m_image.Pixels().constBits() : m_displayPixels.constBits();
}

const uint8_t* CPIPSession::DisplayBits16() {
    if (!HasImage())
        return nullptr;
    RefreshDisplayCache();
    return m_displayBits16.isEmpty() ? m_image.Pixels().constBits()
                                     : reinterpret_cast<const uint8_t*>(m_displayBits16.constData());
}

const uint8_t* CPIPSession::DisplayInfo() {
    if (!HasImage())
        return nullptr;
    RefreshDisplayCache();
    return reinterpret_cast<const uint8_t*>(m_displayInfo.constData());
}
