#include "foundation/ShellLink.h"
#include "foundation/TQFileAssoc.h"

#include "QStringPrinter.h"
#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The fixture's applications and defaults come first, the system's MIME database after
// them; set before the MIME database and GIO are first asked.
void UseFixtureDesktop() {
    static const bool done = [] {
        const QByteArray data = TAVORA_TEST_DATA;
        qputenv("XDG_DATA_HOME", data + "/xdg-data");
        qputenv("XDG_DATA_DIRS", data + "/xdg-data:/usr/local/share:/usr/share");
        qputenv("XDG_CONFIG_HOME", data + "/xdg-config");
        qputenv("XDG_CONFIG_DIRS", data + "/xdg-config");
        return true;
    }();
    (void)done;
}

} // namespace

TEST(FileAssocTest, EveryFormOfTheExtensionFindsTheDefaultApplication) {
    UseFixtureDesktop();
    for (const QString& asked : {u"jpg"_qs, u".jpg"_qs, u"/x/y/A.JPG"_qs}) {
        SFileAssocInfo info;
        ASSERT_TRUE(CTQFileAssoc::GetAssociation(asked, info)) << asked.toStdString();
        EXPECT_TRUE(info.programPath.startsWith(u'/')) << info.programPath.toStdString();
        EXPECT_TRUE(info.programPath.endsWith(u"/sh"_qs)) << info.programPath.toStdString();
        EXPECT_EQ(info.extension, u".jpg"_qs);
        EXPECT_EQ(info.programDescription, u"Tavora Test Viewer"_qs);
        EXPECT_EQ(info.typeName, u"JPEG image"_qs);
        EXPECT_EQ(info.shellInfo, 1);
    }
}

TEST(FileAssocTest, ATypeNoApplicationOpensGivesFalse) {
    UseFixtureDesktop();
    SFileAssocInfo info;
    info.programPath = u"old"_qs;
    EXPECT_FALSE(CTQFileAssoc::GetAssociation(u"tavoranothing"_qs, info));
    EXPECT_TRUE(info.programPath.isEmpty());
}

TEST(FileAssocTest, CreateShortcutWritesOnceAndStaysInTheFolder) {
    TempFolder dir;
    struct Case {
        QString description;
        const char16_t* file;
    };
    const Case cases[] = {
        {u"Viewer"_qs, u"Viewer.desktop"},
        {u"A/B"_qs, u"A-B.desktop"},
        {u"../x"_qs, u"..-x.desktop"},
        {u"n"_qs + QChar(0) + u"ul"_qs, u"nul.desktop"},
    };
    for (const Case& c : cases) {
        SFileAssocInfo info;
        info.programPath = u"/usr/bin/viewer"_qs;
        info.programDescription = c.description;
        ASSERT_TRUE(CreateShortcut(dir.Folder(), info));
        CShellLink link;
        ASSERT_TRUE(link.Load(dir.Path(c.file))) << QString::fromUtf16(c.file).toStdString();
        EXPECT_EQ(link.GetPath(), info.programPath);
        EXPECT_EQ(link.GetDescription(), QString(c.description).remove(QChar(0)));
        // An existing shortcut stays as it is.
        info.programPath = u"/usr/bin/other"_qs;
        ASSERT_TRUE(CreateShortcut(dir.Folder(), info));
        ASSERT_TRUE(link.Load(dir.Path(c.file)));
        EXPECT_EQ(link.GetPath(), u"/usr/bin/viewer"_qs);
    }
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_FALSE(QFile::exists(dir.Folder() + u"/../x.desktop"_qs));
}
