// The colour-management calls: profile conversions, soft proofs, white balance and the
// recognition of the optional (Adobe RGB) colour space in EXIF data.
#include "PolyImagePro.h"

#include "PIPOperation.h"

#include "ImgColorTransform.h"
#include "ImgWhiteBalance.h"

#include <cmath>

namespace {

QByteArray Bytes(const uint8_t* data, uint32_t size) {
    return data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) : QByteArray();
}

constexpr int32_t kWhiteBalance = 1;

// Red in the low byte.
QRgb FromColorRef(uint32_t colour) {
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Exif 3.0 ("0300") and every version from 2.21 on.
bool VersionAtLeast221(uint32_t block) {
    QString text;
    if (cEXIF_GetVersion(block, &text) != 1 || text.size() != 4)
        return false;
    bool majorOk = false, minorOk = false;
    const int major = text.left(2).toInt(&majorOk), minor = text.right(2).toInt(&minorOk);
    return majorOk && minorOk && (major > 2 || (major == 2 && minor >= 21));
}

bool SameTo4Decimals(double value, double expected) {
    return std::lround(value * 10000) == std::lround(expected * 10000);
}

bool AdobeRgbValues(uint32_t block) {
    double gamma = 0, white[2] = {}, p[6] = {};
    if (cEXIF_GetGamma(block, &gamma) != 1 || cEXIF_GetWhitePoint(block, &white[0], &white[1]) != 1 ||
        cEXIF_GetPrimaryChromaticities(block, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]) != 1)
        return false;
    const double expected[] = {2.2, 0.313, 0.329, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    const double found[] = {gamma, white[0], white[1], p[0], p[1], p[2], p[3], p[4], p[5]};
    for (size_t i = 0; i < std::size(expected); ++i)
        if (!SameTo4Decimals(found[i], expected[i]))
            return false;
    return true;
}

} // namespace

int32_t cApplyICCProfileEx(uint32_t session, const uint8_t* profile, uint32_t size, int32_t intent,
                           PIPProgressCallback callback, uintptr_t user) {
    const QByteArray target = Bytes(profile, size);
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, callback, user);
        return CImgColorTransform::Convert(image, target, intent, request, out);
    });
}

int32_t cApplyProofingProfile(uint32_t session, const uint8_t* profile, uint32_t size,
                              int32_t intent, const uint8_t* proof, uint32_t proofSize,
                              int32_t proofIntent) {
    const QByteArray target = Bytes(profile, size), device = Bytes(proof, proofSize);
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, nullptr, 0);
        return CImgColorTransform::Proof(image, target, intent, device, proofIntent, request, out);
    });
}

int32_t cOpSetColorPoint(uint32_t session, int32_t which, uint32_t colour) {
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        if (which != kWhiteBalance)
            return EImgStatus::Unsupported;
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, nullptr, 0);
        return CImgWhiteBalance::Apply(image, FromColorRef(colour), request, out);
    });
}

int32_t cEXIF_IsDCFOptionalColorSpace(uint32_t block) {
    int32_t space = 0;
    QString interop;
    const bool match = VersionAtLeast221(block) && cEXIF_GetColorSpace(block, &space) == 1 &&
                       space != 1 && cEXIF_GetInteropIndex(block, &interop) == 1 &&
                       interop.compare(u"R03", Qt::CaseInsensitive) == 0 && AdobeRgbValues(block);
    return match ? 1 : 0;
}

int32_t cImageIsDCFOptionalColorSpace(uint32_t session) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !s->HasImage() || s->Image().Facts().formatId != EImgFormatId::TIFF ||
        s->Image().Facts().exif.isEmpty())
        return 0;
    uint32_t block = 0;
    if (cGetImageEXIF_Info(session, &block) != 1)
        return 0;
    const int32_t result = cEXIF_IsDCFOptionalColorSpace(block);
    cDestroyEXIF(block);
    return result;
}
