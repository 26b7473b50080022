#pragma once

#include <QStringView>
#include <cstddef>
#include <cstdint>

// The database password's current form: Argon2id over the password's UTF-8 bytes with a
// random salt, so that a stolen database file does not give the password away to lookup
// tables and costs every guess real work and memory.
class TQPasswordHash {
public:
    static constexpr size_t HashSize = 32;
    static constexpr size_t SaltSize = 16;
    // The work new hashes are made with.
    static constexpr uint32_t OpsLimit = 3;
    static constexpr uint32_t MemLimitKiB = 65536; // 64 MiB
    // The most work a stored record may ask for: a crafted file must not be able to make a
    // password check exhaust memory or time.
    static constexpr uint32_t MaxOpsLimit = 10;
    static constexpr uint32_t MaxMemLimitKiB = 1048576; // 1 GiB

    // Draws a new salt and hashes the password with the work above; false when the hash
    // cannot be made (no memory).
    static bool Make(QStringView password, uint8_t* salt, uint8_t* hash);
    // True when the password hashes to the stored hash with the stored salt and work.
    // Work outside the library's minimum or the maxima above matches nothing.
    static bool Matches(QStringView password, const uint8_t* salt, uint32_t opsLimit,
                        uint32_t memLimitKiB, const uint8_t* hash);
    // Compares in a time that does not depend on where the bytes differ.
    static bool Equal(const void* a, const void* b, size_t n);
};
