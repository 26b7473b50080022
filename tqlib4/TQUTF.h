#pragma once

#include <QString>

// A second UTF-8 to UTF-16 converter over zero-terminated input, kept for callers that
// size their own buffers.
class CTQUTF {
public:
    CTQUTF() = default;
    CTQUTF(const CTQUTF&) = default;
    CTQUTF& operator=(const CTQUTF&) = default;
    virtual ~CTQUTF();

    // The number of UTF-16 units, terminator included, that the text needs; the text and
    // its terminator are written to out only when outLen is at least that number.
    int FromUTF8(const char* utf8, char16_t* out, int outLen) const;
    // The text as UTF-16.
    QString FromUTF8(const char* utf8) const;
};
