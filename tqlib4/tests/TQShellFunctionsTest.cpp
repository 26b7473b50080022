/*
 * Checks the special-folder, file-property and version-record functions against the real
 * environment. The folder test points XDG_DATA_HOME at a temporary folder and reads it back
 * through GetSpecialFolderPath. The version test finds the library by the address of one of its
 * own functions, then compares the record read for it with fixed values.
 */
#include "TQFileFunctions.h"
#include "TQSpecialFolders.h"
#include "TQVersionInfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TQSpecialFolders, FoldersComeFromXdg) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    QString appData, local;
    // Results go into ok and the variable is put back before the checks, so a failed check cannot
    // leave the changed environment behind.
    const bool ok = GetSpecialFolderPath(nullptr, TQCsidl::AppData, appData) &&
                    GetSpecialFolderPath(nullptr, TQCsidl::LocalAppData, local);
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(ok);
    EXPECT_EQ(appData, dir.path());
    EXPECT_EQ(local, dir.path());

    QString home = u"stale"_qs;
    EXPECT_TRUE(GetSpecialFolderPath(nullptr, TQCsidl::Profile, home));
    EXPECT_EQ(home, QDir::homePath());
    // An unknown folder id fails and also empties the output, so no earlier path survives in it.
    EXPECT_FALSE(GetSpecialFolderPath(nullptr, 0x7777, home));
    EXPECT_TRUE(home.isEmpty());
}

TEST(TQSpecialFolders, PropertiesAreNotShownWithoutWindows) {
    EXPECT_FALSE(ShowFileProperties(u"/"_qs));
}

TEST(TQVersionInfo, OwnBinariesCarryTheCompiledInRecord) {
    const QString library = GetModulePath(reinterpret_cast<const void*>(&GetFileVersionInfoRecord));
    SFileVersionInfo info;
    info.comments = u"untouched"_qs;
    ASSERT_TRUE(GetFileVersionInfoRecord(library, info)) << library.toStdString();
    EXPECT_EQ(info.fixedInfo.signature, 0xFEEF04BDu);
    // The major version sits in the high 16 bits, so the shift by 16 leaves 4.
    EXPECT_EQ(info.fixedInfo.fileVersionMS >> 16, 4u);
    EXPECT_EQ(info.fixedInfo.fileType, 2u);
    EXPECT_EQ(info.productName, u"Tavora"_qs);
    EXPECT_EQ(info.companyName, u"Kestrane"_qs);
    EXPECT_EQ(info.internalName, u"tqlib4"_qs);
    EXPECT_EQ(info.originalFilename, u"libtqlib4.so"_qs);
    // A text the record does not supply leaves the caller's field as it was.
    EXPECT_EQ(info.comments, u"untouched"_qs);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(GetFileVersionInfoRecord(dir.filePath(u"Tavora4"_qs), info)); // missing
    QString other;
    ASSERT_TRUE(MakeTempFileName(dir.path(), u"abc"_qs, other));
    EXPECT_FALSE(GetFileVersionInfoRecord(other, info));
}
