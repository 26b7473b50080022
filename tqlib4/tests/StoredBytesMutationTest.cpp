// Lean mutation tests of the base library's readers of stored and outside bytes: each
// damaged input ends with a result (or the stream's own exception), never a crash, a
// hang or an allocation beyond what the input can justify.

#include "ByteMutations.h"
#include "KSCharConvert.h"
#include "StreamTestUtil.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// An embedded memory stream as records hold it: version, growth step, scramble flag,
// size, then the inner record (a text, a number and a further embedded stream).
QByteArray EmbeddedRecord(bool scramble, uint32_t growthStep, int repeat) {
    CTQMemFile nested(false, 0, 0);
    nested << u"nested"_qs << int32_t(7);
    CTQMemFile inner(scramble, 0, growthStep);
    for (int i = 0; i < repeat; ++i)
        inner << u"value \u00e9"_qs << int64_t(i) << nested;
    CTQMemFile outer(false, 0, 0);
    outer << inner;
    return StoredBytes(outer);
}

// Reads the embedded stream and its record; the exception's code when one is thrown.
uint32_t LoadEmbedded(const QByteArray& bytes) {
    CTQMemFile outer;
    LoadBytes(outer, bytes);
    try {
        CTQMemFile inner;
        outer >> inner;
        EXPECT_LE(inner.GetBufferSize(), uint32_t(bytes.size()));
        EXPECT_LE(inner.GetGrowthStep(), CTQMemFile::MaxGrowthStep);
        for (int64_t at = 0; at < inner.GetFileSize(); inner.GetFilePosition(at)) {
            QString text;
            int64_t number = 0;
            CTQMemFile nested;
            inner >> text >> number >> nested;
        }
        // Growing the loaded stream stays within its own step.
        inner.Seek(0, CTQFile::SeekEnd);
        inner.Write("x", 1);
        EXPECT_LE(inner.GetBufferSize(), uint32_t(bytes.size()) + 1 + CTQMemFile::MaxGrowthStep);
        return 0;
    } catch (...) {
        return TQCurrentExceptionCode();
    }
}

} // namespace

TEST(StoredBytesMutation, EmbeddedMemoryStreamEndsWithAResult) {
    const QByteArray valid[] = {
        EmbeddedRecord(false, 0, 1),
        EmbeddedRecord(true, 5000, 3),
        EmbeddedRecord(false, 1u << 20, 0),
    };
    // Growth step and size fields of the embedded form.
    for (const QByteArray& bytes : valid) {
        ASSERT_EQ(LoadEmbedded(bytes), 0u);
        for (const QByteArray& damaged : ByteMutations(bytes, {2, 7}))
            LoadEmbedded(damaged);
    }
}

TEST(StoredBytesMutation, TextReadersEndWithAResult) {
    const QString text = u"\uFEFFCaf\u00e9 \U0001F600 \u20AC line\r\nnext"_qs;
    TempFolder dir;
    const QString path = dir.Path(u"text.txt");
    for (const auto enc :
         {CTQFile::eEncodingAnsi, CTQFile::eEncodingUTF8, CTQFile::eEncodingUTF16LE,
          CTQFile::eEncodingUTF16BE, CTQFile::eEncodingUTF32LE, CTQFile::eEncodingUTF32BE}) {
        SCOPED_TRACE(int(enc));
        ASSERT_TRUE(CTQFile::WriteTextFile(path, text, enc));
        const QByteArray valid = ReadFile(path);
        for (const QByteArray& damaged : ByteMutations(valid, {}, uint32_t(enc) + 1, 60)) {
            WriteFile(path, damaged);
            QString read;
            EXPECT_TRUE(CTQFile::ReadTextFile(path, read));
            EXPECT_LE(read.size(), damaged.size());
            const QString converted = KSCharConvert::UTF8ToUnicode(damaged.toStdString());
            EXPECT_LE(converted.size(), damaged.size());
        }
    }
}
