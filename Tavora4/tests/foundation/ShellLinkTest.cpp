/*
 * Checks program links kept as desktop entry files: saving and loading, splitting the Exec line
 * into program and arguments, putting file names in place of the field codes, and finding the
 * executable. The fields are plain values set on the link; Load and Resolve change them only for
 * what they find, so the tests fill them first and look at what is left after a failure.
 */
#include "foundation/ShellLink.h"

#include "QStringPrinter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The space and the percent sign in the path are there on purpose: Exec has to quote the one and
// double the other, and loading has to undo both.
CShellLink FullLink() {
    CShellLink link;
    link.SetPath(u"/opt/my viewer/bin/view 100%"_qs);
    link.SetArguments(u"%F"_qs);
    link.SetDescription(u"My Viewer"_qs);
    link.SetIconPath(u"image-viewer"_qs);
    link.SetIconIndex(3);
    link.SetHotKey(0x0741);
    link.SetShowCommand(3);
    link.SetWorkingDirectory(u"/home/u/Pictures"_qs);
    return link;
}

void ExpectSame(const CShellLinkInfo& a, const CShellLinkInfo& b) {
    EXPECT_EQ(a.GetPath(), b.GetPath());
    EXPECT_EQ(a.GetArguments(), b.GetArguments());
    EXPECT_EQ(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(a.GetIconPath(), b.GetIconPath());
    EXPECT_EQ(a.GetIconIndex(), b.GetIconIndex());
    EXPECT_EQ(a.GetHotKey(), b.GetHotKey());
    EXPECT_EQ(a.GetShowCommand(), b.GetShowCommand());
    EXPECT_EQ(a.GetWorkingDirectory(), b.GetWorkingDirectory());
}

} // namespace

TEST(ShellLinkTest, SaveAndLoadKeepEveryField) {
    TempFolder dir;
    const CShellLink saved = FullLink();
    ASSERT_TRUE(saved.Save(dir.Path(u"viewer.desktop")));
    CShellLink loaded;
    ASSERT_TRUE(loaded.Load(dir.Path(u"viewer.desktop")));
    ExpectSame(loaded, saved);
    // A desktop entry has no place for an ID list, so a loaded link has none.
    EXPECT_EQ(loaded.GetIDList(), nullptr);
    const QByteArray text = ReadFile(dir.Path(u"viewer.desktop"));
    // The group header has to come first, as keys in front of it belong to no group.
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\nName=My Viewer\n")) << text.constData();
}

TEST(ShellLinkTest, LoadTakesTheFirstWordAsProgramAndKeepsWhatTheEntryLacks) {
    struct Case {
        const char* entry;
        bool ok;
        const char16_t* program;
        const char16_t* arguments;
        const char16_t* description;
    };
    // The first word is unquoted for the program; the rest stays as written, quotes included. The
    // file holds four backslashes in "a b\\\\c": the key file rules halve them to two, the Exec
    // quoting rules to one. Comment is preferred to Name for the description. The last four
    // entries lack a usable command, so Load fails and changes no field.
    const Case cases[] = {
        {"[Desktop Entry]\nExec=viewer --slide %U\nName=V\n", true, u"viewer", u"--slide %U", u"V"},
        {"[Desktop Entry]\nExec=  \"a b\\\\\\\\c\"  -x 'y z'\nComment=C\nName=N\n", true, u"a b\\c",
         u"-x 'y z'", u"C"},
        {"[Desktop Entry]\nExec=100%% x\n", true, u"100%", u"x", u"keep"},
        {"[Desktop Entry]\nName=no command\n", false, u"keep", u"keep", u"keep"},
        {"[Other]\nExec=viewer\n", false, u"keep", u"keep", u"keep"},
        {"[Desktop Entry]\nExec=\"open\n", false, u"keep", u"keep", u"keep"},
        {"not a key file", false, u"keep", u"keep", u"keep"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        WriteFile(dir.Path(u"x.desktop"), c.entry);
        CShellLink link;
        link.SetPath(u"keep"_qs);
        link.SetArguments(u"keep"_qs);
        link.SetDescription(u"keep"_qs);
        // None of the entries has a Path key, so this has to survive successful loads too.
        link.SetWorkingDirectory(u"/kept"_qs);
        EXPECT_EQ(link.Load(dir.Path(u"x.desktop")), c.ok) << c.entry;
        EXPECT_EQ(link.GetPath(), QString::fromUtf16(c.program)) << c.entry;
        EXPECT_EQ(link.GetArguments(), QString::fromUtf16(c.arguments)) << c.entry;
        EXPECT_EQ(link.GetDescription(), QString::fromUtf16(c.description)) << c.entry;
        EXPECT_EQ(link.GetWorkingDirectory(), u"/kept"_qs) << c.entry;
        EXPECT_EQ(link.GetShowCommand(), CShellLinkInfo::ShowNormal) << c.entry;
    }
    CShellLink link;
    EXPECT_FALSE(link.Load(dir.Path(u"missing.desktop")));
}

TEST(ShellLinkTest, MakeCommandPlacesTheFiles) {
    struct Case {
        const char16_t* program;
        const char16_t* arguments;
        QStringList files;
        QStringList command;
    };
    const QString odd = u"a \"b\";c"_qs;
    // %U and %F stand for all files, %f and %u for one: with two files, "--file=%f" takes just the
    // first. Arguments without a file code get the files added at the end. A name with spaces,
    // quotes and a semicolon stays one argument without any quoting, as the result is a list and
    // not a shell line. Here %i and %c leave no argument behind. An unclosed quote gives an empty
    // command.
    const Case cases[] = {
        {u"viewer", u"--slide %U", {u"/p/1.jpg"_qs, u"/p/2.jpg"_qs},
         {u"viewer"_qs, u"--slide"_qs, u"/p/1.jpg"_qs, u"/p/2.jpg"_qs}},
        {u"viewer", u"--slide", {u"/p/1.jpg"_qs, u"/p/2.jpg"_qs},
         {u"viewer"_qs, u"--slide"_qs, u"/p/1.jpg"_qs, u"/p/2.jpg"_qs}},
        {u"viewer", u"", {odd}, {u"viewer"_qs, odd}},
        {u"viewer", u"--file=%f %i %c", {u"/p/1.jpg"_qs, u"/p/2.jpg"_qs},
         {u"viewer"_qs, u"--file=/p/1.jpg"_qs}},
        {u"my viewer", u"%u \"100%%\"", {odd}, {u"my viewer"_qs, odd, u"100%"_qs}},
        {u"viewer", u"%F", {}, {u"viewer"_qs}},
        {u"viewer", u"\"broken", {u"/p/1.jpg"_qs}, {}},
    };
    for (const Case& c : cases) {
        CShellLinkInfo link;
        link.SetPath(QString::fromUtf16(c.program));
        link.SetArguments(QString::fromUtf16(c.arguments));
        EXPECT_EQ(link.MakeCommand(c.files), c.command) << link.ExecLine().toStdString();
    }
}

TEST(ShellLinkTest, ResolveFindsExecutablesOnly) {
    TempFolder dir;
    WriteFile(dir.Path(u"plain"), "data");
    struct Case {
        QString program;
        bool ok;
        QString resolved;
    };
    // A bare name is searched for, so "sh" becomes a full path that depends on the system; its
    // empty third field marks that only the form can be checked. A file without execute permission
    // and a folder are both refused, and a refused path stays as it was.
    const Case cases[] = {
        {u"sh"_qs, true, {}},
        {u"/bin/sh"_qs, true, u"/bin/sh"_qs},
        {u"tavora-no-such-program"_qs, false, u"tavora-no-such-program"_qs},
        {dir.Path(u"plain"), false, dir.Path(u"plain")},
        {dir.Folder(), false, dir.Folder()},
        {QString(), false, QString()},
    };
    for (const Case& c : cases) {
        CShellLink link;
        link.SetPath(c.program);
        EXPECT_EQ(link.Resolve(nullptr, 11), c.ok) << c.program.toStdString();
        if (c.resolved.isEmpty() && c.ok) {
            EXPECT_TRUE(link.GetPath().startsWith(u'/')) << link.GetPath().toStdString();
            EXPECT_TRUE(link.GetPath().endsWith(u"/sh"_qs)) << link.GetPath().toStdString();
        } else {
            EXPECT_EQ(link.GetPath(), c.resolved);
        }
    }
}
