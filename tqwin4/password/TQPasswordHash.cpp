#include "TQPasswordHash.h"

#include "KSCharConvert.h"

#include <sodium.h>
#include <string>

namespace {

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool Hash(QStringView password, const uint8_t* salt, uint32_t opsLimit, uint32_t memLimitKiB,
          uint8_t* out) {
    if (!SodiumReady())
        return false;
    std::string utf8 = KSCharConvert::ToUTF8(password);
    const int result = crypto_pwhash(out, TQPasswordHash::HashSize, utf8.data(), utf8.size(),
                                     salt, opsLimit, size_t(memLimitKiB) * 1024,
                                     crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(utf8.data(), utf8.size());
    return result == 0;
}

} // namespace

static_assert(TQPasswordHash::SaltSize == crypto_pwhash_SALTBYTES);

bool TQPasswordHash::Make(QStringView password, uint8_t* salt, uint8_t* hash) {
    if (!SodiumReady())
        return false;
    randombytes_buf(salt, SaltSize);
    return Hash(password, salt, OpsLimit, MemLimitKiB, hash);
}

bool TQPasswordHash::Matches(QStringView password, const uint8_t* salt, uint32_t opsLimit,
                             uint32_t memLimitKiB, const uint8_t* hash) {
    if (opsLimit < crypto_pwhash_OPSLIMIT_MIN || opsLimit > MaxOpsLimit)
        return false;
    if (size_t(memLimitKiB) * 1024 < crypto_pwhash_MEMLIMIT_MIN || memLimitKiB > MaxMemLimitKiB)
        return false;
    uint8_t computed[HashSize];
    const bool made = Hash(password, salt, opsLimit, memLimitKiB, computed);
    const bool equal = made && Equal(computed, hash, HashSize);
    sodium_memzero(computed, sizeof computed);
    return equal;
}

bool TQPasswordHash::Equal(const void* a, const void* b, size_t n) {
    return SodiumReady() && sodium_memcmp(a, b, n) == 0;
}
