/*
 * Builds XMP data in m_meta from the EXIF and IPTC metadata of an image. Both loaders first
 * convert into a separate SXMPMeta and merge it into m_meta afterwards, so a failed conversion
 * leaves m_meta as it was. Construct starts from erased data, runs the EXIF loader, then the IPTC
 * loader, and adds missing ids last. Exceptions of the XMP toolkit and of Exiv2 become error codes
 * here.
 */
#include "TQXMP.h"

#include "TQXMPConverter.h"

#include "TQIPTC.h"

#include <QFileInfo>
#include <QUuid>

namespace {

constexpr const char* kMM = "http://ns.adobe.com/xap/1.0/mm/";

std::string NewId() {
    // Id128 gives 32 hex digits without braces or hyphens, so an id is "uuid:" plus 32 characters;
    // the digits become upper case while the prefix stays lower case.
    return "uuid:" + QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

} // namespace

CTQXMP::EError CTQXMP::LoadEXIF(const QString& imagePath, bool replace) {
    try {
        SXMPMeta converted;
        bool hasBlock = false;
        // One return serves two cases: a failure passes its code on, and a file without an EXIF
        // block returns the eOK that error still holds, with m_meta untouched.
        if (const EError error = CTQXMPConverter::FromExif(imagePath, converted, hasBlock);
            error != eOK || !hasBlock)
            return error;
        CTQXMPConverter::Merge(converted, m_meta,
                               Replacing(replace) ? CTQXMPConverter::eReplaceAll : CTQXMPConverter::eFillEmpty);
        // Fields the file no longer has go, unless the options keep them; a file without
        // any EXIF loses nothing.
        if (!(LoadOptions & eLoadRetainEXIF))
            CTQXMPConverter::RemoveAbsent(CTQXMPConverter::ExifOnlyProperties(), converted, m_meta);
        return eOK;
    } catch (const XMP_Error&) {
        return eProcessing;
    } catch (const Exiv2::AnyError&) {
        return eInvalidFormat;
    }
}

// The earlier data is erased first and not restored on failure: after an error from the IPTC step
// m_meta can hold the EXIF part without ids.
CTQXMP::EError CTQXMP::Construct(const QString& imagePath, uint32_t) {
    m_meta.Erase();
    m_loadedFrom.clear();
    m_imageFileName = imagePath;
    m_xmpFileName.clear();
    if (const EError error = LoadEXIF(imagePath, true); error != eOK)
        return error;
    // LoadIPTC gives eUnsupportedFunction when no IPTC object is set or it is not initialized; the
    // data is then built from EXIF alone instead of failing.
    if (const EError error = LoadIPTC(imagePath, true); error != eOK && error != eUnsupportedFunction)
        return error;
    try {
        EnsureIds();
        return eOK;
    } catch (const XMP_Error&) {
        return eProcessing;
    }
}

// Ids already present stay as they are, and two missing ones get different values. SetProperty can
// throw XMP_Error, so the callers run this inside a try block.
void CTQXMP::EnsureIds() {
    for (const char* id : {"DocumentID", "InstanceID"})
        if (!m_meta.DoesPropertyExist(kMM, id))
            m_meta.SetProperty(kMM, id, NewId());
}

namespace {

// A file without IPTC counts as success, and codes not listed here become eInvalidFormat.
CTQXMP::EError FromIptcRead(CIPTC::EError read) {
    switch (read) {
    case CIPTC::eOK:
    case CIPTC::eNoIPTC: return CTQXMP::eOK;
    case CIPTC::eFileNotFound: return CTQXMP::eFileNotFound;
    case CIPTC::eNotReadable: return CTQXMP::eNotReadable;
    case CIPTC::eNotInitialized: return CTQXMP::eUnsupportedFunction;
    default: return CTQXMP::eInvalidFormat;
    }
}

} // namespace

CTQXMP::EError CTQXMP::LoadIPTC(const QString& imagePath, bool replace) {
    // The record's descriptors come from its owner; without one there is nothing to read.
    if (!IPTC)
        return eUnsupportedFunction;
    // An unsupported format is no error as long as the file exists: m_meta stays unchanged and the
    // caller goes on.
    if (!CIPTC::IsSupportedFormat(imagePath))
        return QFileInfo::exists(imagePath) ? eOK : eFileNotFound;
    try {
        CIPTC::SIPTCFormatInfo info;
        const CIPTC::EError read = IPTC->ReadIPTCBlob(imagePath, info);
        if (read != CIPTC::eOK)
            return FromIptcRead(read);
        SXMPMeta converted;
        // FromIptc gets the IPTC object and no path, so the blob must have been read into that
        // object just before.
        CTQXMPConverter::FromIptc(*IPTC, converted);
        CTQXMPConverter::Merge(converted, m_meta,
                               Replacing(replace) ? CTQXMPConverter::eReplaceAll : CTQXMPConverter::eFillEmpty);
        if (!(LoadOptions & eLoadRetainIPTC))
            CTQXMPConverter::RemoveAbsent(CTQXMPConverter::IptcOnlyProperties(), converted, m_meta);
        return eOK;
    } catch (const XMP_Error&) {
        return eProcessing;
    } catch (const Exiv2::AnyError&) {
        return eInvalidFormat;
    }
}
