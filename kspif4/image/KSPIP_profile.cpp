// The colour profile embedded in the image, and profiles of files.
#include "KSPIP.h"

#include "KSPIPLog.h"

#include "PolyImagePro.h"

#include <QFile>

namespace {

// A profile file larger than this is no profile.
constexpr qint64 kMaxProfileBytes = 16 << 20;

// Shared by the readers below. The size is narrowed to 32 bits, and the result is that of Create.
bool ToBlob(const QByteArray& bytes, KSBlob& blob) {
    return blob.Create(uint32_t(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()));
}

} // namespace

bool KSPIP::GetICCProfile(KSBlob& profile) {
    // Clearing first keeps an earlier profile from surviving a failed read.
    profile.Clear();
    return Guarded(__LINE__, [&] {
        QByteArray bytes;
        return cGetImageICCProfile(m_session, &bytes) == 1 && ToBlob(bytes, profile);
    });
}

// An empty profile is refused, so this method cannot be used to remove one.
bool KSPIP::SetICCProfile(const KSBlob& profile) {
    if (m_session == 0 || profile.Size() == 0)
        return false;
    return Guarded(__LINE__, [&] {
        if (cLoadICCProfile(m_session, profile.Buffer(), profile.Size()) != 1)
            return false;
        // The cached facts are read back from the library instead of being assumed, so m_info
        // follows what the image really holds after the load.
        m_info.hasICCProfile = cImageHasICCProfile(m_session) == 1;
        if (m_info.hasICCProfile)
            cGetICCProfileName(m_session, &m_info.iccProfileName);
        return true;
    });
}

bool KSPIP::LoadICCProfile(const QString& path, KSBlob& profile) {
    profile.Clear();
    try {
        QFile file(path);
        // The limit is 16777216 bytes; a file of exactly that size is still read.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProfileBytes)
            return false;
        const QByteArray bytes = file.readAll();
        // A short read would give a truncated profile, so it counts as failure.
        if (bytes.size() != file.size())
            return false;
        return ToBlob(bytes, profile);
    } catch (...) {
        profile.Clear();
        return false;
    }
}

bool KSPIP::GetImageICCProfileInfo(const QString& path, QString& name, KSBlob& profile) {
    name.clear();
    profile.Clear();
    try {
        QByteArray bytes;
        // A file without a profile is a success with an empty blob, which callers recognise by a
        // Size() of 0.
        return cGetImageICCProfile_InfoW(path, &name, &bytes) == 1 && (bytes.isEmpty() || ToBlob(bytes, profile));
    } catch (...) {
        return false;
    }
}
