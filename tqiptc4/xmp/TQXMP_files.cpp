/*
 * Reads and writes XMP packets by path, whether they are embedded in an image, kept in a sidecar
 * or form an XMP file of their own. LoadPacket chooses the source and parses it: LoadFile lets it
 * fill m_meta, while AppendFile merges the result from a temporary object. In the other direction
 * WriteTo serializes, chooses between embedding and sidecar, and reports the place used through
 * its last parameter. Toolkit exceptions are turned into error codes in Serialize and Parse.
 */
#include "TQXMP.h"

#include "TQXMPConverter.h"
#include "TQXMPFileStore.h"

#include <QFileInfo>

namespace {

using EError = CTQXMP::EError;

EError Serialize(const SXMPMeta& meta, XMP_OptionBits options, uint32_t padding, std::string& packet) {
    try {
        meta.SerializeToBuffer(&packet, kXMP_UseCompactFormat | options, padding);
        return CTQXMP::eOK;
    } catch (const XMP_Error&) {
        return CTQXMP::eProcessing;
    }
}

} // namespace

// On failure meta is left empty and the toolkit's message stays in m_parseError until the next
// call, so a caller that logs it must do so before parsing again.
CTQXMP::EError CTQXMP::Parse(const char* packet, size_t size, SXMPMeta& meta) {
    m_parseError.clear();
    try {
        meta.ParseFromBuffer(packet, XMP_StringLen(size));
        return eOK;
    } catch (const XMP_Error& e) {
        m_parseError = e.GetErrMsg() ? e.GetErrMsg() : "";
        meta.Erase();
        return eInvalidFormat;
    }
}

// Returning eOK with found false means there is no XMP, which is not an error. On that path and on
// failure meta is empty and m_loadedFrom keeps its former value; it changes only after a
// successful parse.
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
        // The embedded packet is skipped only when a sidecar exists and is preferred. The packet
        // is then still empty and result still eOK, so the next condition takes the sidecar.
        // Without the preference the sidecar serves only when the image holds no packet.
        if (!hasSidecar || !(LoadOptions & eLoadPreferSidecar))
            result = CTQXMPFileStore::ReadEmbedded(path, packet);
        // A failed embedded read is reported, not covered up by reading the sidecar instead.
        if (result == eOK && packet.empty() && hasSidecar) {
            source = sidecar;
            result = CTQXMPFileStore::ReadXMPFile(sidecar, packet);
        }
    }
    if (result != eOK || packet.empty())
        return result;
    if (const EError parsed = Parse(packet.data(), packet.size(), meta); parsed != eOK)
        return parsed;
    found = true;
    m_loadedFrom = source;
    return eOK;
}

CTQXMP::EError CTQXMP::LoadFile(const QString& path, const QString& imagePath, bool applyImports,
                                bool* loaded, uint32_t oid) {
    const bool xmpFile = CTQXMPFileStore::IsXMPFile(path);
    // The catalogued file itself goes through the database's copy.
    SCatalogued file;
    if (m_engine && oid != 0 && !xmpFile && Lookup(oid, file) == eOK && file.path == path)
        return LoadFile(oid, nullptr, loaded);
    m_loadedFrom.clear();
    m_imageFileName = xmpFile ? imagePath : path;
    m_xmpFileName = xmpFile ? path : CTQXMPFileStore::SidecarPath(path);
    bool found = false;
    const EError result = LoadPacket(path, m_xmpFileName, m_meta, found);
    if (loaded)
        *loaded = found;
    // A failed load adopts oid 0 instead of the file's own. Otherwise the source is eNowhere when
    // nothing was found or the path is itself an XMP file, eEmbedded when the packet came from the
    // path given, and eSidecar for the rest.
    Adopt(result == eOK ? oid : 0, !found || xmpFile ? eNowhere : m_loadedFrom == path ? eEmbedded : eSidecar);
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
    // LoadPacket overwrites m_loadedFrom, but appended data must not change where the main data
    // came from; the old value is put back even after a failure.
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
    // Outside write mode 0 every write waits in the database, which knows no such path.
    if (WriteMode != eWriteToFile)
        return eUnsupportedFunction;
    ETarget written = eNowhere;
    return WriteTo(m_meta, imagePath, StoreTarget(imagePath, eNowhere), written);
}

// The output parameter is set just before a write is tried: it keeps the caller's value when an
// earlier check fails, and names the attempted place when the write itself fails.
CTQXMP::EError CTQXMP::WriteTo(const SXMPMeta& meta, const QString& imagePath, ETarget target,
                               ETarget& written) const {
    if (!QFileInfo::exists(imagePath))
        return eFileNotFound;
    std::string packet;
    if (target == eEmbedded) {
        if (!Writable(imagePath))
            return eNotWritable;
        // An embedded packet carries the wrapper and padding, which leaves room for later edits in
        // place; a sidecar gets neither.
        if (const EError error = Serialize(meta, kXMP_NoOptions, CTQXMPFileStore::Padding, packet);
            error != eOK)
            return error;
        written = eEmbedded;
        const EError result = CTQXMPFileStore::WriteEmbedded(imagePath, packet);
        // Only eUnsupportedFormat leads on to the sidecar. Success and other errors, such as a
        // failed write, end here.
        if (result != eUnsupportedFormat)
            return result;
        // A raw type that takes no embedded XMP keeps it beside the file.
        packet.clear();
    }
    const QString sidecar = CTQXMPFileStore::SidecarPath(imagePath);
    if (!Writable(sidecar))
        return eNotWritable;
    if (const EError error = Serialize(meta, kXMP_OmitPacketWrapper, 0, packet); error != eOK)
        return error;
    written = eSidecar;
    return CTQXMPFileStore::WriteXMPFile(sidecar, packet);
}

// The owner's write bit decides, as for the catalog's files: a process with every right
// would otherwise replace a file the user locked.
bool CTQXMP::Writable(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.permission(QFile::WriteOwner);
    // A file yet to be created is judged by the folder that will hold it.
    return QFileInfo(info.path()).permission(QFile::WriteOwner);
}

// Text for comparing two sets of XMP data. Fixed options without wrapper or padding keep
// differences in packaging from counting as differences in data.
std::string CTQXMP::Canonical(const SXMPMeta& meta) {
    std::string packet;
    Serialize(meta, kXMP_OmitPacketWrapper, 0, packet);
    return packet;
}
