#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

// Damaged forms of a valid stored input for the lean mutation tests of readers: byte
// flips drawn from a fixed seed, truncations, and wild values written over the 32-bit
// little-endian length fields at the offsets given.
inline std::vector<QByteArray> ByteMutations(const QByteArray& valid,
                                             std::initializer_list<qsizetype> lengthFields,
                                             uint32_t seed = 1, int flips = 200) {
    std::vector<QByteArray> out;
    std::mt19937 random(seed);
    if (!valid.isEmpty()) {
        for (int i = 0; i < flips; ++i) {
            QByteArray damaged = valid;
            const int count = 1 + int(random() % 3);
            for (int k = 0; k < count; ++k) {
                const auto at = qsizetype(random() % uint32_t(valid.size()));
                damaged[at] = char(damaged[at] ^ char(1 + random() % 255));
            }
            out.push_back(damaged);
        }
    }
    // Every cut of a short input; a spread of cuts of a long one.
    const qsizetype step = std::max<qsizetype>(1, valid.size() / 256);
    for (qsizetype n = 0; n < valid.size(); n += step)
        out.push_back(valid.left(n));
    const auto size = uint32_t(valid.size());
    const uint32_t wild[] = {0,        1,          size - 1,   size,       size + 1,
                             1u << 30, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};
    for (const qsizetype field : lengthFields) {
        if (field + 4 > valid.size())
            continue;
        for (const uint32_t value : wild) {
            QByteArray damaged = valid;
            qToLittleEndian(value, damaged.data() + field);
            out.push_back(damaged);
        }
    }
    return out;
}
