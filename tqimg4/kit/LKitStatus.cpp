/*
 * Translates imaging core outcomes into kit result codes; some outcomes share a code, so the
 * mapping cannot be reversed.
 */
#include "LKitStatus.h"

#include "LBase.h"

int LKitStatus::CodeOf(EImgStatus status) {
    switch (status) {
    case EImgStatus::Ok:
        return LBase::Success;
    case EImgStatus::CannotOpen:
        return LBase::ErrorFileOpen;
    case EImgStatus::UnknownFormat:
        return LBase::ErrorFileFormat;
    case EImgStatus::TooLarge:
        return LBase::ErrorImageTooLarge;
    case EImgStatus::Corrupt:
        return LBase::ErrorCorrupt;
    case EImgStatus::Aborted:
        return LBase::ErrorUserAbort;
    case EImgStatus::OutOfMemory:
        return LBase::ErrorNoMemory;
    case EImgStatus::Unsupported:
    case EImgStatus::DepthNotWritable:
        return LBase::ErrorNotSupported;
    // Shares its code with CannotOpen, so a caller cannot tell a failed write from a failed open.
    case EImgStatus::WriteFailed:
        return LBase::ErrorFileOpen;
    case EImgStatus::BadProfile:
        return LBase::ErrorInvalidParameter;
    case EImgStatus::UnsupportedCompression:
        return LBase::ErrorCompression;
    }
    // Catches values outside the enumerators; having no default label lets compilers warn about an
    // unhandled one.
    return LBase::ErrorDecoder;
}
