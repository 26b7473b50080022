// The colour-management calls: profile conversions, soft proofs, white balance and the
// recognition of the optional (Adobe RGB) colour space in EXIF blocks.
#include "PolyImagePro.h"

#include "PIPBlock.h"
#include "PIPFacts.h"
#include "PIPOperation.h"

#include "ImgColorTransform.h"
#include "ImgWhiteBalance.h"

namespace {

// Converts a session's image between colour profiles, simulates a device, sets the white balance
// and tests an EXIF block for the optional colour space. The three image calls hand a lambda to
// CPIPOperation::Replace; it reads the current image and fills a separate output, and its status
// decides the outcome. Raw profile memory is first copied into byte arrays, with a null pointer
// giving an empty one. The two profile calls also refresh the profile name through Named.
QByteArray Bytes(const uint8_t* data, uint32_t size) {
    return data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) : QByteArray();
}

// A converted image carries its new profile: its description goes with it.
EImgStatus Named(EImgStatus status, CImgImage& out) {
    // The name is derived from the profile now in the output, so the conversion must have
    // finished; it has, being evaluated as this function's argument. After a failure the output is
    // left alone.
    if (status == EImgStatus::Ok)
        out.Facts().iccName = CPIPFacts::ProfileName(out.Facts().icc);
    return status;
}

constexpr int32_t kWhiteBalance = 1;

// Red in the low byte.
QRgb FromColorRef(uint32_t colour) {
    // For 0x00FF8040 this gives red 0x40, green 0x80 and blue 0xFF, that is 64, 128, 255. The top
    // byte is ignored, and qRgb makes the colour opaque.
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

} // namespace

int32_t cApplyICCProfileEx(uint32_t session, const uint8_t* profile, uint32_t size, int32_t intent,
                           PIPProgressCallback callback, uintptr_t user) {
    const QByteArray target = Bytes(profile, size);
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        // The request carries the caller's callback and its user value; the other operations here
        // pass null and 0.
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, callback, user);
        return Named(CImgColorTransform::Convert(image, target, intent, request, out), out);
    });
}

int32_t cApplyProofingProfile(uint32_t session, const uint8_t* profile, uint32_t size,
                              int32_t intent, const uint8_t* proof, uint32_t proofSize,
                              int32_t proofIntent) {
    const QByteArray target = Bytes(profile, size), device = Bytes(proof, proofSize);
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, nullptr, 0);
        return Named(CImgColorTransform::Proof(image, target, intent, device, proofIntent, request, out),
                     out);
    });
}

int32_t cOpSetColorPoint(uint32_t session, int32_t which, uint32_t colour) {
    return CPIPOperation::Replace(session, [&](CPIPSession& s, const CImgImage& image, CImgImage& out) {
        // Tested inside the lambda, so an unknown point fails through Replace like any other
        // failed operation.
        if (which != kWhiteBalance)
            return EImgStatus::Unsupported;
        const SImgDecodeRequest request = CPIPOperation::Request(s, 0, nullptr, 0);
        return CImgWhiteBalance::Apply(image, FromColorRef(colour), request, out);
    });
}

int32_t cEXIF_IsDCFOptionalColorSpace(uint32_t block) {
    const auto b = CPIPExifBlock::FromHandle(block);
    try {
        // The && binds before the ?:, so a stale or foreign handle gives 0 without its bytes being
        // read.
        return b && CPIPFacts::DeclaresOptionalSpace(b->Bytes()) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
