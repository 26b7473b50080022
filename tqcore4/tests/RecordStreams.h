#pragma once

// Helpers of the record tests: a record's stored bytes, a record read back from bytes,
// and a reader run over damaged copies of stored bytes.

#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <QByteArray>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>

template <class Record> QByteArray RecordBytes(const Record& record) {
    CTQMemFile file(false, 4096, 4096);
    file << record;
    return StoredBytes(file);
}

template <class Record> Record ReadBack(const QByteArray& bytes) {
    CTQMemFile file;
    LoadBytes(file, bytes);
    Record record;
    file >> record;
    return record;
}

// The result code of one read: 10001, or the code of the exception it raised.
inline uint32_t ReadCode(const QByteArray& bytes, const std::function<void(CTQFile&)>& read) {
    CTQMemFile file;
    LoadBytes(file, bytes);
    const uint32_t code = ThrownCode([&] { read(file); });
    return code == 0 ? TQErr::Ok : code;
}

// Runs the reader over fixed-seed byte flips, every truncation and wild 32-bit values at
// every offset of each valid input. Every run must end with success or a read failure
// (10203); a crash, a hang or an unbounded allocation ends the test program instead.
inline void ExpectReaderSurvivesDamage(const std::vector<QByteArray>& valid,
                                       const std::function<void(CTQFile&)>& read) {
    std::mt19937 rng(18);
    const auto expectCode = [&](const QByteArray& bytes, const char* what, int at) {
        const uint32_t code = ReadCode(bytes, read);
        EXPECT_TRUE(code == TQErr::Ok || code == TQErr::FileRead)
            << what << " at " << at << " gave " << code;
    };
    for (const QByteArray& bytes : valid) {
        ASSERT_EQ(ReadCode(bytes, read), TQErr::Ok);
        for (int i = 0; i < 400; ++i) {
            QByteArray damaged = bytes;
            for (int flips = 1 + int(rng() % 3); flips > 0; --flips)
                damaged[qsizetype(rng() % bytes.size())] ^= char(1 + rng() % 255);
            expectCode(damaged, "flip", i);
        }
        for (qsizetype n = 1; n < bytes.size(); ++n)
            expectCode(bytes.left(n), "truncation", int(n));
        for (const uint32_t wild : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u}) {
            for (qsizetype at = 0; at + 4 <= bytes.size(); ++at) {
                QByteArray damaged = bytes;
                std::memcpy(damaged.data() + at, &wild, 4);
                expectCode(damaged, "wild length", int(at));
            }
        }
    }
}
