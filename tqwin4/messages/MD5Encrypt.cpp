#include "MD5Encrypt.h"

#include "MD5Checksum.h"

#include <cstring>

QString CMD5Encrypt::HexDigest(const char* text) {
    const char* const bytes = text ? text : "";
    return CMD5Checksum::GetMD5(reinterpret_cast<const unsigned char*>(bytes),
                                static_cast<uint32_t>(std::strlen(bytes)));
}
