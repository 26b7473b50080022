/*
 * Tests reading a whole file in chunks of 1 MiB with a CRC and a progress callback, on files
 * written to a temporary folder. The callback also serves to change the file at a known moment,
 * between the first chunk and the next.
 */
#include "ImgFileReader.h"

#include "CCITT32.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Gives the same bytes for the same size on each run. Byte 1 is 2654435761 >> 13 = 324027, cut to
// 187; bytes 1 MiB apart differ in their top bit, so swapped neighbouring chunks show.
QByteArray Noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 2654435761u) >> 13);
    return bytes;
}

} // namespace

TEST(ImgFileReader, ReadsEveryChunkAndItsCrc) {
    TempFolder folder;
    const QString path = folder.Path(u"three.bin");
    const QByteArray bytes = Noise(3 * (1 << 20) + 17);
    WriteFile(path, bytes);
    QByteArray read;
    uint32_t crc = 0;
    std::vector<int64_t> chunks;
    ASSERT_EQ(CImgFileReader::ReadAll(path, 1 << 30, read, crc, [&](int64_t done) { chunks.push_back(done); }),
              EImgStatus::Ok);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(crc, CCCITT32::CalcBlockCRC(reinterpret_cast<const uchar*>(bytes.constData()), 0,
                                          uint32_t(bytes.size())));
    EXPECT_EQ(chunks, (std::vector<int64_t>{1 << 20, 2 << 20, 3 << 20, bytes.size()}));
    EXPECT_EQ(CImgFileReader::ReadAll(path, bytes.size() - 1, read, crc), EImgStatus::TooLarge);
    EXPECT_EQ(CImgFileReader::ReadAll(folder.Path(u"none"), 1 << 30, read, crc), EImgStatus::CannotOpen);
    EXPECT_EQ(CImgFileReader::ReadAll(folder.Folder(), 1 << 30, read, crc), EImgStatus::CannotOpen);
}

// Another program cuts the file while it is read: the read fails cleanly with nothing
// half-read handed out (a mapped file would have ended the process with SIGBUS).
TEST(ImgFileReader, FileCutDuringTheReadIsCorrupt) {
    TempFolder folder;
    const QString path = folder.Path(u"cut.bin");
    // Cut to nothing, to exactly the 1 MiB already read, and to 1.5 MiB, which is the middle of
    // the second chunk.
    for (int64_t cutTo : {int64_t(0), int64_t(1 << 20), int64_t(3 << 19)}) {
        WriteFile(path, Noise(3 << 20));
        // Filled beforehand, so that finding it empty afterwards proves the failed read cleared
        // it.
        QByteArray read("before");
        uint32_t crc = 7;
        const auto cut = [&](int64_t done) {
            if (done == 1 << 20) {
                ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), cutTo), 0);
            }
        };
        EXPECT_EQ(CImgFileReader::ReadAll(path, 1 << 30, read, crc, cut), EImgStatus::Corrupt) << cutTo;
        EXPECT_TRUE(read.isEmpty());
    }
}
