#include "TQFileSystem.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQSystemError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Chmod(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class FileStatics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char16_t* name) const { return m_dir.filePath(QString::fromUtf16(name)); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileStatics, ExistenceAndReadOnlyStateSayWhatTheirNamesSay) {
    const QString file = Path(u"f");
    const QString folder = Path(u"d");
    WriteFile(file, "x");
    ASSERT_TRUE(CreateFolder(folder));

    EXPECT_TRUE(CTQFile::FileExists(file));
    EXPECT_TRUE(CTQFile::FileExists(folder));
    EXPECT_FALSE(CTQFile::FileExists(Path(u"missing")));

    EXPECT_FALSE(CTQFile::IsFileReadOnly(file));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(folder));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(Path(u"missing")));
    ASSERT_TRUE(CTQFile::SetReadOnly(file, true));
    EXPECT_TRUE(CTQFile::IsFileReadOnly(file));
    Chmod(folder, 0555);
    EXPECT_TRUE(CTQFile::IsFileReadOnly(folder));
    ASSERT_TRUE(CTQFile::SetReadOnly(file, false));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(file));
    EXPECT_FALSE(CTQFile::SetReadOnly(Path(u"missing"), true));
}

TEST_F(FileStatics, DeleteKeepsReadOnlyFilesOnlyWhenAsked) {
    const QString file = Path(u"ro");
    WriteFile(file, "x");
    ASSERT_TRUE(CTQFile::SetReadOnly(file, true));
    EXPECT_FALSE(CTQFile::DeleteFileW(file, true));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(CTQFile::DeleteFileW(file, false));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(CTQFile::DeleteFileW(file, false));
}

TEST_F(FileStatics, RenameReplacesWritableTargetsAtomicallyAndKeepsReadOnlyOnes) {
    const QString src = Path(u"src");
    const QString dst = Path(u"dst");
    WriteFile(src, "new");
    WriteFile(dst, "old");
    EXPECT_FALSE(CTQFile::RenameFile(src, dst, true));
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_EQ(ReadFile(src), "new");

    ASSERT_TRUE(CTQFile::SetReadOnly(dst, true));
    EXPECT_FALSE(CTQFile::RenameFile(src, dst, false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_EQ(ReadFile(src), "new");

    ASSERT_TRUE(CTQFile::SetReadOnly(dst, false));
    EXPECT_TRUE(CTQFile::RenameFile(src, dst, false));
    EXPECT_EQ(ReadFile(dst), "new");
    EXPECT_FALSE(QFile::exists(src));

    // A failing rename keeps the target: the source is missing here.
    EXPECT_FALSE(CTQFile::RenameFile(src, dst, false));
    EXPECT_EQ(ReadFile(dst), "new");

    WriteFile(src, "third");
    EXPECT_FALSE(CTQFileSystem::RenameFile(src, dst));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AlreadyExists);
    EXPECT_TRUE(CTQFileSystem::RenameFile(src, Path(u"free")));
    EXPECT_EQ(ReadFile(Path(u"free")), "third");
}

TEST_F(FileStatics, CopyReplacesThroughATemporaryFile) {
    const QString src = Path(u"src");
    const QString dst = Path(u"dst");
    WriteFile(src, "content");
    WriteFile(dst, "old");
    EXPECT_FALSE(CTQFile::CopyFileW(src, dst, true));
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_TRUE(CTQFile::CopyFileW(src, dst, false));
    EXPECT_EQ(ReadFile(dst), "content");
    // A failed copy (missing source) leaves the target alone.
    EXPECT_FALSE(CTQFile::CopyFileW(Path(u"missing"), dst, false));
    EXPECT_EQ(ReadFile(dst), "content");
    EXPECT_TRUE(CTQFileSystem::CopyFileW(src, Path(u"second")));
    EXPECT_EQ(ReadFile(Path(u"second")), "content");
    EXPECT_TRUE(CTQFileSystem::EraseFile(Path(u"second")));
    EXPECT_FALSE(QFile::exists(Path(u"second")));
}

TEST_F(FileStatics, FileCrc) {
    uint32_t crc = 1;
    WriteFile(Path(u"empty"), QByteArray());
    EXPECT_TRUE(CTQFile::GetFileCRC(Path(u"empty"), crc));
    EXPECT_EQ(crc, 0u);
    crc = 1;
    EXPECT_FALSE(CTQFile::GetFileCRC(Path(u"missing"), crc));
    EXPECT_EQ(crc, 0u);
    WriteFile(Path(u"digits"), "123456789");
    EXPECT_TRUE(CTQFile::GetFileCRC(Path(u"digits"), crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    // Larger than one block, so the CRC continues across reads.
    QByteArray big(200000, 'a');
    WriteFile(Path(u"big"), big);
    EXPECT_TRUE(CTQFile::GetFileCRC(Path(u"big"), crc));
    EXPECT_EQ(crc, 0xE069539Bu);
    // A folder opens but cannot be read: false, not the CRC of nothing.
    crc = 1;
    EXPECT_FALSE(CTQFile::GetFileCRC(m_dir.path(), crc));
    EXPECT_EQ(crc, 0u);
}

TEST_F(FileStatics, TemporaryFilesOfTheFileSystem) {
    const QString name = CTQFileSystem::GetTempFileNameW(u"TQT"_qs);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(name.startsWith(GetTempFolder() + u"TQT"_qs)) << name.toStdString();
    EXPECT_TRUE(CTQFile::FileExists(name));
    EXPECT_NE(CTQFileSystem::GetTempFileNameW(u"TQT"_qs), name);
    EXPECT_TRUE(CTQFileSystem::EraseFile(name));
    EXPECT_TRUE(CTQFileSystem::FullPath(QString()).isEmpty());
}
