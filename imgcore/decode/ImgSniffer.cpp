/*
 * Names an image format from the first bytes of a file, with the extension as a helper. Detect
 * tries fixed signatures first, then the brand of ISO media files, and trusts the extension alone
 * at the end. The extension also decides between plain TIFF and the raw types that share its
 * signature.
 */
#include "ImgSniffer.h"

namespace {

bool StartsWith(const QByteArray& bytes, qsizetype at, const char* magic, qsizetype n) {
    // The length is given by the caller because some signatures contain zero bytes, where strlen
    // would stop. Short files fail before memcmp reads anything.
    return bytes.size() >= at + n && memcmp(bytes.constData() + at, magic, size_t(n)) == 0;
}

EImgFormatId DetectIsoMedia(const QByteArray& bytes) {
    // The brand fills bytes 8 to 11, so 12 bytes are needed.
    if (!StartsWith(bytes, 4, "ftyp", 4) || bytes.size() < 12)
        return EImgFormatId::Unknown;
    const QByteArray brand = bytes.mid(8, 4);
    if (brand == "avif" || brand == "avis")
        return EImgFormatId::AVIF;
    if (brand == "crx ")
        return EImgFormatId::CR3;
    if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1" ||
        brand == "heim" || brand == "heis" || brand == "hevc")
        return EImgFormatId::HEIF;
    return EImgFormatId::Unknown;
}

} // namespace

EImgFormatId CImgSniffer::Detect(const QByteArray& bytes, const QByteArray& extension) {
    // Looked up first because it is used twice: to refine a TIFF signature and as a late fallback.
    const EImgFormatId raw = CImgFormatTable::RawIdForExtension(extension.constData());
    if (StartsWith(bytes, 0, "\xFF\xD8\xFF", 3))
        return EImgFormatId::JPEG;
    if (StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n", 8))
        return EImgFormatId::PNG;
    if (StartsWith(bytes, 0, "GIF87a", 6) || StartsWith(bytes, 0, "GIF89a", 6))
        return EImgFormatId::GIF;
    // Classic TIFF, BigTIFF ("+" in place of "*"), and the raw types built on them.
    if (StartsWith(bytes, 0, "II*\0", 4) || StartsWith(bytes, 0, "MM\0*", 4) ||
        StartsWith(bytes, 0, "II+\0", 4) || StartsWith(bytes, 0, "MM\0+", 4) ||
        StartsWith(bytes, 0, "IIRO", 4) || StartsWith(bytes, 0, "IIU\0", 4))
        return raw != EImgFormatId::Unknown ? raw : EImgFormatId::TIFF;
    // RIFF is a container for other content too, so the type at offset 8 must match as well.
    if (StartsWith(bytes, 0, "RIFF", 4) && StartsWith(bytes, 8, "WEBP", 4))
        return EImgFormatId::WebP;
    if (StartsWith(bytes, 0, "8BPS", 4))
        return EImgFormatId::PSD;
    if (StartsWith(bytes, 0, "BM", 2))
        return EImgFormatId::BMP;
    if (StartsWith(bytes, 0, "\0\0\1\0", 4))
        return EImgFormatId::ICO;
    if (const EImgFormatId iso = DetectIsoMedia(bytes); iso != EImgFormatId::Unknown)
        return iso;
    // No signature matched, so a raw extension is taken at its word.
    if (raw != EImgFormatId::Unknown)
        return raw;
    // TGA has no signature at its start. The comparison is exact: lower case, without a dot.
    if (extension == "tga")
        return EImgFormatId::TGA;
    return EImgFormatId::Unknown;
}
