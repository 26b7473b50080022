/*
 * Gives the database tests a temporary directory, repeatable record data, and a view of the stored
 * file that bypasses the database class. A test writes records through CQDLBlobDB, then reads the
 * raw bytes with ReadFile to inspect, patch or compare them. FindSlot and the integer helpers work
 * on such a byte copy, so a change reaches the disk only through WriteFile.
 */
#pragma once

#include "qdlblobdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace BlobDBTest {

using Bytes = std::vector<uint8_t>;
using Key = CQDLBlobDB::SSelector;

inline Key K(uint16_t selector, uint32_t oid) {
    return Key{selector, oid};
}

inline Bytes ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

inline void WriteFile(const QString& path, const Bytes& bytes) {
    QFile f(path);
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Low byte first on any host: 0x34, 0x12 gives 0x1234. The caller keeps the offset within the
// buffer.
inline uint16_t U16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
inline uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
inline uint64_t U64(const Bytes& b, size_t at) {
    return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32;
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Text-like bytes that compress well.
inline Bytes Compressible(size_t n, uint32_t seed = 1) {
    static const char words[] = "the quick brown fox jumps over the lazy dog ";
    Bytes b(n);
    // The text repeats every 44 bytes, so seeds 1 and 45 give equal data.
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(words[(i + seed) % (sizeof words - 1)]);
    return b;
}

inline Bytes Random(size_t n, uint32_t seed = 7) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(gen());
    return b;
}

// An empty result can mean a zero-length record or a failure; pass code to tell them apart.
inline Bytes GetRecord(CQDLBlobDB& db, const Key& key, uint32_t* code = nullptr) {
    uint32_t size = 0;
    uint32_t rc = db.GetSize(key, size);
    Bytes out(size);
    if (rc == 10001)
        rc = db.Get(key, out.data());
    if (code)
        *code = rc;
    return out;
}

// The slot of a key as stored in the file, found by scanning the index pages.
struct StoredSlot {
    uint32_t page = 0, slot = 0;
    uint64_t offset = 0;
    uint32_t alloc = 0, size = 0, cmprSize = 0;
    // Check this first, since page 0 is also a valid page.
    bool found = false;
};

inline StoredSlot FindSlot(const Bytes& file, const Key& key) {
    const uint64_t indexOfs = U64(file, 18);
    const uint32_t pages = U32(file, 26);
    StoredSlot s;
    for (uint32_t p = 0; p < pages; ++p) {
        for (uint32_t n = 1; n <= 2000; ++n) {
            // Slot 0 is the page header, so a page takes 2001 * 28 = 56028 bytes.
            const size_t at = indexOfs + 4 + size_t(p) * 56028 + n * 28;
            if (U16(file, at) == key.Selector && U32(file, at + 4) == key.Oid) {
                s = {p,
                     n,
                     U64(file, at + 8),
                     U32(file, at + 16),
                     U32(file, at + 20),
                     U32(file, at + 24),
                     true};
                return s;
            }
        }
    }
    return s;
}

class BlobDBFixture : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("test.fdb")) const {
        return m_dir.filePath(name);
    }
    // Deleted with the fixture, so each test starts in an empty directory.
    QTemporaryDir m_dir;
};

} // namespace BlobDBTest
