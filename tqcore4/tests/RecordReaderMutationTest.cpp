/*
 * Feeds damaged copies of stored thumbnails and version tag lists to their readers and checks how
 * each read ends. Each test stores a few valid records, derives 300 damaged copies from each
 * through Mutations, and reads every copy into a new object. A thumbnail read may fail with
 * FileRead, while loading a tag list has to return Ok. Both tests also bound the size of the
 * result by the input, so a wild length cannot pass unnoticed.
 */
#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQVersionTagStore.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Damaged copies of a valid record: byte flips, truncations and wild 32-bit lengths laid
// over its fields, from a fixed seed so a failure repeats.
std::vector<QByteArray> Mutations(const QByteArray& valid, unsigned seed) {
    std::mt19937 random(seed);
    // Gives an index from 0 to size - 1. The lower bound of 1 avoids a division by zero and turns
    // an empty or negative size into index 0.
    const auto at = [&](qsizetype size) {
        return qsizetype(random() % uint32_t(std::max<qsizetype>(size, 1)));
    };
    const uint32_t wild[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x00010000, 0xFFFFFFFE};
    std::vector<QByteArray> out;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = valid;
        switch (round % 3) {
        case 0:
            // Changes one to four bytes. A random byte can equal the one it replaces, so a copy
            // may still be valid; the tests accept a successful read as well.
            for (int flips = 1 + int(random() % 4); flips > 0 && !bytes.isEmpty(); --flips)
                bytes[at(bytes.size())] = char(random());
            break;
        case 1:
            bytes.truncate(at(bytes.size()));
            break;
        default: {
            // Leaves room for all four bytes: a record of 10 bytes gives offsets 0 to 6. A record
            // shorter than four bytes gets offset 0 and the loop stops at its end.
            const qsizetype offset = at(bytes.size() - 3);
            const uint32_t value = wild[random() % std::size(wild)];
            // Writes the low byte first, so 0x00010000 becomes 00 00 01 00.
            for (int i = 0; i < 4 && offset + i < bytes.size(); ++i)
                bytes[offset + i] = char(value >> (8 * i));
        }
        }
        out.push_back(bytes);
    }
    return out;
}

QByteArray Stored(const std::function<void(CTQMemFile&)>& write) {
    CTQMemFile mem(false, 0, 0);
    write(mem);
    return StoredBytes(mem);
}

} // namespace

TEST(RecordReaderMutation, ThumbnailsEndInACodeNeverACrash) {
    CTQThumb empty(3);
    CTQThumb full(9);
    const QByteArray image(300, 'j');
    full.Create(160, 120, 1, uint32_t(image.size()),
                reinterpret_cast<const unsigned char*>(image.constData()));
    // Each record gets its own seed, so the two are damaged at different places.
    unsigned seed = 1;
    for (const CTQThumb* thumb : {&empty, &full}) {
        const QByteArray valid = Stored([&](CTQMemFile& mem) { mem << *thumb; });
        for (const QByteArray& bytes : Mutations(valid, seed++)) {
            CTQMemFile mem(false, 0, 0);
            LoadBytes(mem, bytes);
            CTQThumb read;
            const uint32_t code = ThrownCode([&] { mem >> read; });
            EXPECT_TRUE(code == 0 || code == TQErr::FileRead) << code;
            EXPECT_LE(read.DataSize(), uint32_t(bytes.size()));
        }
    }
}

TEST(RecordReaderMutation, TagListsEndInACodeNeverACrash) {
    CTQVersionTagStore builtIn;
    builtIn.Tags() = CTQVersionTagStore::BuiltInTags();
    CTQVersionTagStore none;
    CTQVersionTagStore one;
    one.Tags().push_back(CTQVersionTag({9, 1, u"Mine"_qs, u"A tag of my own"_qs, 0x123456, 2}));
    unsigned seed = 100;
    for (const CTQVersionTagStore* store : {&builtIn, &none, &one}) {
        const QByteArray valid = Stored([&](CTQMemFile& mem) { store->Store(mem); });
        for (const QByteArray& bytes : Mutations(valid, seed++)) {
            CTQMemFile mem(false, 0, 0);
            LoadBytes(mem, bytes);
            CTQVersionTagStore read;
            EXPECT_EQ(read.Load(mem), TQErr::Ok);
            // No more tags than the bytes could hold, or the built-in ones.
            EXPECT_LE(read.Tags().size(),
                      std::max<size_t>(size_t(bytes.size()) / CTQVersionTag::SmallestStreamSize,
                                       CTQVersionTagStore::BuiltInTags().size()));
        }
    }
}
