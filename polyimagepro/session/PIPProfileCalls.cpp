// The calls of colour profiles: of files, of the loaded image, and of profile bytes.
#include "PolyImagePro.h"

#include "PIPFacts.h"
#include "PIPFileFacts.h"
#include "PIPSession.h"

#include "ImgExiv2.h"
#include "ImgIccProfile.h"
#include "ImgMetadataFile.h"

namespace {

// Null data gives an empty array whatever the size; otherwise the bytes are copied, so the result
// does not depend on the caller's buffer.
QByteArray BytesOf(const uint8_t* data, uint32_t size) {
    return data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) : QByteArray();
}

} // namespace

void cSetLogFile(CQDLLogfile* log) { CImgExiv2::SetLog(log); }

int32_t cGetImageICCProfile_InfoW(const QString& path, QString* name, QByteArray* profile) {
    if (!name || !profile)
        return 0;
    // Both outputs are emptied before the file is read, so a failed read cannot leave an earlier
    // file's values in them.
    name->clear();
    profile->clear();
    try {
        SImgFileFacts facts;
        if (CPIPFileFacts::Read(path, 0, true, facts) != EImgStatus::Ok)
            return 0;
        *profile = facts.icc;
        *name = CImgIccProfile::Description(facts.icc);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t cEmbedICCProfileW(const QString& path, const uint8_t* data, uint32_t size, QString* text) {
    QString error;
    const bool ok = CImgMetadataFile::EmbedProfile(path, BytesOf(data, size), error);
    if (text)
        *text = ok ? QString() : error;
    return ok ? 1 : 0;
}

int32_t cGetImageICCProfile(uint32_t session, QByteArray* profile) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !profile)
        return 0;
    // An image without a profile is reported like a missing image, and the output keeps its former
    // content.
    if (!s->HasImage() || s->Image().Facts().icc.isEmpty())
        return s->Fail(EImgStatus::Unsupported);
    *profile = s->Image().Facts().icc;
    return 1;
}

int32_t cLoadICCProfile(uint32_t session, const uint8_t* data, uint32_t size) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    const QByteArray icc = BytesOf(data, size);
    // The bytes are checked before the image is touched, so a refused profile leaves the former
    // one in place.
    if (!s->HasImage() || !CImgIccProfile::IsValid(icc))
        return s->Fail(EImgStatus::Unsupported);
    s->Image().Facts().icc = icc;
    // Runs after the new bytes are stored, so that it works from the new profile. The call itself
    // converts no pixels.
    CPIPFacts::Complete(s->Image().Facts());
    return 1;
}
