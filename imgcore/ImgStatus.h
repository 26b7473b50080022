#pragma once

#include <QString>

// The outcome of every load, decode and pixel operation of the imaging core. Each
// failure has one fixed text, the one the image library reports as its last error.
enum class EImgStatus {
    Ok,
    CannotOpen,
    UnknownFormat,
    TooLarge,
    Corrupt,
    Aborted,
    OutOfMemory,
    Unsupported,
    WriteFailed,
    DepthNotWritable,  // a save of a depth its file type cannot carry
    BadProfile,
    UnsupportedCompression,  // a compression no decoder of the core reads
};

class CImgStatus {
public:
    // "Cannot open file", "Unknown file format", ...; empty for Ok.
    static QString Text(EImgStatus status);
};
