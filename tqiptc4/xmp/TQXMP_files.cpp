#include "TQXMP.h"

#include "TQXMPConverter.h"
#include "TQXMPFileStore.h"

#include <QFileInfo>

namespace {

using EError = CTQXMP::EError;

EError Parse(const std::string& packet, SXMPMeta& meta) {
    try {
        meta.ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
        return CTQXMP::eOK;
    } catch (const XMP_Error&) {
        return CTQXMP::eInvalidFormat;
    }
}

EError Serialize(const SXMPMeta& meta, XMP_OptionBits options, uint32_t padding, std::string& packet) {
    try {
        meta.SerializeToBuffer(&packet, kXMP_UseCompactFormat | options, padding);
        return CTQXMP::eOK;
    } catch (const XMP_Error&) {
        return CTQXMP::eProcessing;
    }
}

} // namespace

CTQXMP::EError CTQXMP::LoadPacket(const QString& path, const QString& sidecar, SXMPMeta& meta,
                                  bool& found) {
    found = false;
    meta.Erase();
    std::string packet;
    QString source = path;
    EError result = eOK;
    if (CTQXMPFileStore::IsXMPFile(path)) {
        result = CTQXMPFileStore::ReadXMPFile(path, packet);
    } else {
        const bool hasSidecar = QFileInfo::exists(sidecar);
        if (!hasSidecar || !(LoadOptions & eLoadPreferSidecar))
            result = CTQXMPFileStore::ReadEmbedded(path, packet);
        if (result == eOK && packet.empty() && hasSidecar) {
            source = sidecar;
            result = CTQXMPFileStore::ReadXMPFile(sidecar, packet);
        }
    }
    if (result != eOK || packet.empty())
        return result;
    if (const EError parsed = Parse(packet, meta); parsed != eOK)
        return parsed;
    found = true;
    m_loadedFrom = source;
    return eOK;
}

CTQXMP::EError CTQXMP::LoadFile(const QString& path, const QString& imagePath, bool applyImports,
                                bool* loaded, uint32_t) {
    m_loadedFrom.clear();
    const bool xmpFile = CTQXMPFileStore::IsXMPFile(path);
    m_imageFileName = xmpFile ? imagePath : path;
    m_xmpFileName = xmpFile ? path : CTQXMPFileStore::SidecarPath(path);
    bool found = false;
    const EError result = LoadPacket(path, m_xmpFileName, m_meta, found);
    if (loaded)
        *loaded = found;
    if (result != eOK || !applyImports || m_imageFileName.isEmpty())
        return result;
    // The imports fill what they can; a file without EXIF or IPTC keeps its XMP as read.
    if (LoadOptions & eLoadImportIPTC)
        LoadIPTC(m_imageFileName, false);
    if (LoadOptions & eLoadImportEXIF)
        LoadEXIF(m_imageFileName, false);
    return eOK;
}

CTQXMP::EError CTQXMP::AppendFile(const QString& path, bool overwrite, bool) {
    SXMPMeta appended;
    bool found = false;
    const QString loadedFrom = m_loadedFrom;
    const EError result = LoadPacket(path, CTQXMPFileStore::SidecarPath(path), appended, found);
    m_loadedFrom = loadedFrom;
    if (result != eOK)
        return result;
    try {
        CTQXMPConverter::Merge(appended, m_meta,
                               overwrite ? CTQXMPConverter::eReplaceSimple : CTQXMPConverter::eFillEmpty);
        return eOK;
    } catch (const XMP_Error&) {
        return eProcessing;
    }
}

CTQXMP::EError CTQXMP::StoreXMPFile(const QString& path, bool withWrapper) {
    std::string packet;
    if (const EError error = Serialize(m_meta, withWrapper ? kXMP_NoOptions : kXMP_OmitPacketWrapper, 0, packet);
        error != eOK)
        return error;
    return CTQXMPFileStore::WriteXMPFile(path, packet);
}

CTQXMP::EError CTQXMP::CopyToFile(const QString& imagePath) {
    if (!QFileInfo::exists(imagePath))
        return eFileNotFound;
    const bool embeds = CTQXMPFileStore::Embeds(imagePath);
    std::string packet;
    if (const EError error = Serialize(m_meta, embeds ? kXMP_NoOptions : kXMP_OmitPacketWrapper,
                                       embeds ? CTQXMPFileStore::Padding : 0, packet);
        error != eOK)
        return error;
    if (embeds) {
        const EError written = CTQXMPFileStore::WriteEmbedded(imagePath, packet);
        if (written != eUnsupportedFormat)
            return written;
        // A raw type that takes no embedded XMP keeps it beside the file.
        packet.clear();
        if (const EError error = Serialize(m_meta, kXMP_OmitPacketWrapper, 0, packet); error != eOK)
            return error;
    }
    return CTQXMPFileStore::WriteXMPFile(CTQXMPFileStore::SidecarPath(imagePath), packet);
}
