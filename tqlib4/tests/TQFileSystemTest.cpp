#include "TQFileSystem.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQSystemError.h"
#include "TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(CTQFile, ExistenceAndReadOnlyStateSayWhatTheirNamesSay) {
    const TempFolder dir;
    const QString file = dir.Path(u"f");
    const QString folder = dir.Path(u"d");
    WriteFile(file, "x");
    ASSERT_TRUE(CreateFolder(folder));

    EXPECT_TRUE(CTQFile::FileExists(file));
    EXPECT_TRUE(CTQFile::FileExists(folder));
    EXPECT_FALSE(CTQFile::FileExists(dir.Path(u"missing")));

    EXPECT_FALSE(CTQFile::IsFileReadOnly(file));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(folder));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(dir.Path(u"missing")));
    ASSERT_TRUE(CTQFile::SetReadOnly(file, true));
    EXPECT_TRUE(CTQFile::IsFileReadOnly(file));
    Chmod(folder, 0555);
    EXPECT_TRUE(CTQFile::IsFileReadOnly(folder));
    ASSERT_TRUE(CTQFile::SetReadOnly(file, false));
    EXPECT_FALSE(CTQFile::IsFileReadOnly(file));
    EXPECT_FALSE(CTQFile::SetReadOnly(dir.Path(u"missing"), true));
}

TEST(CTQFile, DeleteKeepsReadOnlyFilesOnlyWhenAsked) {
    const TempFolder dir;
    const QString file = dir.Path(u"ro");
    WriteFile(file, "x");
    ASSERT_TRUE(CTQFile::SetReadOnly(file, true));
    EXPECT_FALSE(CTQFile::DeleteFileW(file, true));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(CTQFile::DeleteFileW(file, false));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(CTQFile::DeleteFileW(file, false));
}

TEST(CTQFile, DeletingALinkLeavesTheFileItPointsToAsItWas) {
    const TempFolder dir;
    const QString file = dir.Path(u"ro");
    const QString link = dir.Path(u"link");
    WriteFile(file, "x");
    ASSERT_TRUE(CTQFile::SetReadOnly(file, true));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(CTQFile::DeleteFileW(link, false));
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_TRUE(CTQFile::IsFileReadOnly(file));
}

TEST(CTQFile, RenameReplacesWritableTargetsAtomicallyAndKeepsReadOnlyOnes) {
    const TempFolder dir;
    const QString src = dir.Path(u"src");
    const QString dst = dir.Path(u"dst");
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
    EXPECT_TRUE(CTQFileSystem::RenameFile(src, dir.Path(u"free")));
    EXPECT_EQ(ReadFile(dir.Path(u"free")), "third");
}

TEST(CTQFile, CopyReplacesThroughATemporaryFile) {
    const TempFolder dir;
    const QString src = dir.Path(u"src");
    const QString dst = dir.Path(u"dst");
    WriteFile(src, "content");
    WriteFile(dst, "old");
    EXPECT_FALSE(CTQFile::CopyFileW(src, dst, true));
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_TRUE(CTQFile::CopyFileW(src, dst, false));
    EXPECT_EQ(ReadFile(dst), "content");
    // A failed copy (missing source) leaves the target alone.
    EXPECT_FALSE(CTQFile::CopyFileW(dir.Path(u"missing"), dst, false));
    EXPECT_EQ(ReadFile(dst), "content");
    EXPECT_TRUE(CTQFileSystem::CopyFileW(src, dir.Path(u"second")));
    EXPECT_EQ(ReadFile(dir.Path(u"second")), "content");
    EXPECT_TRUE(CTQFileSystem::EraseFile(dir.Path(u"second")));
    EXPECT_FALSE(QFile::exists(dir.Path(u"second")));
}

TEST(CTQFile, FileCrc) {
    const TempFolder dir;
    uint32_t crc = 1;
    WriteFile(dir.Path(u"empty"), QByteArray());
    EXPECT_TRUE(CTQFile::GetFileCRC(dir.Path(u"empty"), crc));
    EXPECT_EQ(crc, 0u);
    crc = 1;
    EXPECT_FALSE(CTQFile::GetFileCRC(dir.Path(u"missing"), crc));
    EXPECT_EQ(crc, 0u);
    WriteFile(dir.Path(u"digits"), "123456789");
    EXPECT_TRUE(CTQFile::GetFileCRC(dir.Path(u"digits"), crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    // Larger than one block, so the CRC continues across reads.
    QByteArray big(200000, 'a');
    WriteFile(dir.Path(u"big"), big);
    EXPECT_TRUE(CTQFile::GetFileCRC(dir.Path(u"big"), crc));
    EXPECT_EQ(crc, 0xE069539Bu);
    // A folder opens but cannot be read: false, not the CRC of nothing.
    crc = 1;
    EXPECT_FALSE(CTQFile::GetFileCRC(dir.Folder(), crc));
    EXPECT_EQ(crc, 0u);
}

TEST(CTQFileSystem, TemporaryFilesOfTheFileSystem) {
    const TempFolder dir;
    const QString name = CTQFileSystem::GetTempFileNameW(u"TQT"_qs);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(name.startsWith(GetTempFolder() + u"TQT"_qs)) << name.toStdString();
    EXPECT_TRUE(CTQFile::FileExists(name));
    EXPECT_NE(CTQFileSystem::GetTempFileNameW(u"TQT"_qs), name);
    EXPECT_TRUE(CTQFileSystem::EraseFile(name));
    EXPECT_TRUE(CTQFileSystem::FullPath(QString()).isEmpty());
}
