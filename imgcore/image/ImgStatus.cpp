/*
 * Turns a status into a fixed English message. Ok gives an empty string, so callers can treat an
 * empty text as nothing to show.
 */
#include "ImgStatus.h"

QString CImgStatus::Text(EImgStatus status) {
    switch (status) {
    case EImgStatus::Ok:
        return {};
    case EImgStatus::CannotOpen:
        return QStringLiteral("Cannot open file");
    case EImgStatus::UnknownFormat:
        return QStringLiteral("Unknown file format");
    case EImgStatus::TooLarge:
        return QStringLiteral("Image too large");
    case EImgStatus::Corrupt:
        return QStringLiteral("Corrupt image data");
    case EImgStatus::Aborted:
        return QStringLiteral("Aborted");
    case EImgStatus::OutOfMemory:
        return QStringLiteral("Out of memory");
    case EImgStatus::Unsupported:
        return QStringLiteral("Unsupported operation");
    case EImgStatus::WriteFailed:
        return QStringLiteral("Cannot write file");
    case EImgStatus::DepthNotWritable:
        return QStringLiteral("Bit depth not supported by the file type");
    case EImgStatus::BadProfile:
        return QStringLiteral("Invalid color profile");
    case EImgStatus::UnsupportedCompression:
        return QStringLiteral("Unsupported compression");
    }
    // Reached only by a value outside the cases above. The switch has no default, which lets
    // compilers warn when a new status is added without a text.
    return {};
}
