#pragma once

#include <QString>

// The MD5 digest of a text as the database password's earlier forms store it.
class CMD5Encrypt {
public:
    virtual ~CMD5Encrypt() = default;

    // The digest of the bytes of a zero-terminated text (terminator excluded) as 32
    // lower-case hexadecimal digits; a null text digests as the empty one.
    static QString HexDigest(const char* text);
};
