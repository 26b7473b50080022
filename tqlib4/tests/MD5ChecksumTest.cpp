/*
 * Checks MD5 digests, given as 32 lowercase hex digits, for a memory buffer, an open CWFile and a
 * file named by path. The buffer form is held against published vectors first and then supplies
 * the expected value for a whole file. Failures to open or read arrive as CTQException.
 */
#include "MD5Checksum.h"
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "WFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {
QString Md5(const std::string& s) {
    return CMD5Checksum::GetMD5(reinterpret_cast<const unsigned char*>(s.data()),
                                uint32_t(s.size()));
}
} // namespace

TEST(CMD5Checksum, BuffersMatchTheRfcVectors) {
    // A null buffer is accepted with length 0 and gives the digest of empty input.
    EXPECT_EQ(CMD5Checksum::GetMD5(nullptr, 0), u"d41d8cd98f00b204e9800998ecf8427e"_qs);
    EXPECT_EQ(Md5(""), u"d41d8cd98f00b204e9800998ecf8427e"_qs);
    EXPECT_EQ(Md5("a"), u"0cc175b9c0f1b6a831c399e269772661"_qs);
    EXPECT_EQ(Md5("abc"), u"900150983cd24fb0d6963f7d28e17f72"_qs);
    EXPECT_EQ(Md5("message digest"), u"f96b697d7cb7938d525a2f31aaf161d0"_qs);
    EXPECT_EQ(
        Md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        u"57edf4a22be3c955ac49da2e2107b67a"_qs);
    // "abc"'s digest starts with 0x90 0x01 0x50: zero nibbles keep their digit.
    EXPECT_EQ(Md5("abc").size(), 32);
}

TEST(CMD5Checksum, FilesFromTheCurrentPositionAndByName) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"f.bin"_qs);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 70003 bytes exceed 64 KiB, so reading in blocks up to that size takes more than one
        // pass.
        f.write(QByteArray(70000, 'x') + "abc");
    }
    EXPECT_EQ(CMD5Checksum::GetMD5(path), Md5(std::string(70000, 'x') + "abc"));

    CWFile file;
    ASSERT_TRUE(file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // Skipping the 70000 filler bytes leaves just "abc" to hash. The first call then reads to the
    // end, so the second one finds nothing and gives the empty digest.
    ASSERT_EQ(file.Seek(70000, FILE_BEGIN), 70000);
    EXPECT_EQ(CMD5Checksum::GetMD5(file), u"900150983cd24fb0d6963f7d28e17f72"_qs);
    EXPECT_EQ(CMD5Checksum::GetMD5(file), u"d41d8cd98f00b204e9800998ecf8427e"_qs) << "at the end";
}

TEST(CMD5Checksum, UnopenableFilesThrow) {
    const QTemporaryDir dir;
    const auto codeOf = [](const QString& path) {
        try {
            CMD5Checksum::GetMD5(path);
        } catch (const CTQException& e) {
            return std::make_pair(e.GetCode(), e.GetSystemCode());
        }
        // Reached when nothing was thrown; the zero pair then fails the comparison.
        return std::make_pair(0u, 0u);
    };
    EXPECT_EQ(codeOf(dir.filePath(u"missing"_qs)),
              std::make_pair(TQErr::FileOpen, uint32_t(TQSystemError::FileNotFound)));

    const QString path = dir.filePath(u"busy.bin"_qs);
    CWFile writer;
    // Sharing is checked both ways: this writer admits other readers, but a reader that does not
    // itself share writing still cannot join it.
    ASSERT_TRUE(writer.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW));
    EXPECT_EQ(codeOf(path),
              std::make_pair(TQErr::FileSharing, uint32_t(TQSystemError::SharingViolation)))
        << "writing is denied to others, so an open writer refuses the reader";

    CWFile writeOnly;
    // The file is open but without read access, so here the failure comes from reading and not
    // from opening.
    ASSERT_TRUE(writeOnly.Open(dir.filePath(u"w.bin"_qs), GENERIC_WRITE, 0, CREATE_NEW));
    EXPECT_THROW(CMD5Checksum::GetMD5(writeOnly), CTQException);
}
