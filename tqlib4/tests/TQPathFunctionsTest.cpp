/*
 * Checks the functions that split, normalise and change paths, mostly by running tables of inputs
 * and expected parts through them. Two styles are kept apart: local paths, where only '/'
 * separates and a backslash is an ordinary character, and stored Windows paths with a drive letter
 * or a server and share. Where the drive part is checked, a fake volume provider supplies the
 * mounts, so the result does not depend on the machine. A few tests use a temporary folder, and
 * those that change the current folder or PATH put it back before checking results.
 */
#include "TQPathFunctions.h"
#include "FakeVolumeProvider.h"
#include "TQFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One input and the four parts expected from SplitPathEx. The drive ends in a separator for a
// local path ("/media/u/CARD/") and for a share ("\\server\share\"), but not for a drive letter
// ("C:"). The extension includes its dot and starts at the last one, so "z.tar.gz" gives "z.tar"
// and ".gz".
struct SplitCase {
    const char16_t* path;
    const char16_t* drive;
    const char16_t* folder;
    const char16_t* name;
    const char16_t* extension;
};

// With a disk at "/" and a card mounted at "/media/u/CARD": the drive of a local path
// is the mount point of its folder, with a closing '/', and the folder is what lies
// between it and the file name.
const SplitCase kSplitCases[] = {
    {u"/home/u/pic.jpg", u"/", u"home/u/", u"pic", u".jpg"},
    {u"/pic.jpg", u"/", u"", u"pic", u".jpg"},
    {u"/media/u/CARD/DCIM/IMG_0001.JPG", u"/media/u/CARD/", u"DCIM/", u"IMG_0001", u".JPG"},
    {u"/media/u/CARD/a.b", u"/media/u/CARD/", u"", u"a", u".b"},
    {u"/media/u/CARD/", u"/media/u/CARD/", u"", u"", u""},
    // The mount point itself is a name in its parent's folder.
    {u"/media/u/CARD", u"/", u"media/u/", u"CARD", u""},
    // A longer name that begins like the mount point is not on it.
    {u"/media/u/CARDS/x", u"/", u"media/u/CARDS/", u"x", u""},
    {u"/a.b/file", u"/", u"a.b/", u"file", u""},
    // A backslash is part of a local file name.
    {u"/dir/back\\slash.txt", u"/", u"dir/", u"back\\slash", u".txt"},
    {u"/dir/a\\b.c\\d", u"/", u"dir/", u"a\\b", u".c\\d"},
    {u"/x/./y/../z.tar.gz", u"/", u"x/", u"z.tar", u".gz"},
    {u"//x//y.z", u"/", u"x/", u"y", u".z"},
    {u"/home/u/trailing ", u"/", u"home/u/", u"trailing ", u""},
    // Stored Windows paths.
    {u"C:\\dir\\file.ext", u"C:", u"\\dir\\", u"file", u".ext"},
    {u"C:/dir/sub/f.txt", u"C:", u"\\dir\\sub\\", u"f", u".txt"},
    {u"C:\\a\\..\\b.c", u"C:", u"\\", u"b", u".c"},
    {u"  C:\\dir\\f  ", u"C:", u"\\dir\\", u"f", u""},
    {u"\\\\server\\share\\dir\\file.ext", u"\\\\server\\share\\", u"dir", u"file", u".ext"},
    {u"\\\\server\\share\\d1\\d2\\file", u"\\\\server\\share\\", u"d1\\d2", u"file", u""},
    {u"\\\\server\\share\\file.ext", u"\\\\server\\share\\", u"", u"file", u".ext"},
};

} // namespace

TEST(TQPathFunctions, SplitPathExTable) {
    // The guard needs a name: an unnamed temporary would be gone at the end of this statement,
    // before the first split.
    const auto guard = FakeVolumeProvider::Scoped(FakeVolumeProvider::DiskAndCard());
    for (const SplitCase& c : kSplitCases) {
        const QString path = QString::fromUtf16(c.path);
        QString drive, folder, name, extension;
        SplitPathEx(path, &drive, &folder, &name, &extension);
        EXPECT_EQ(drive, QString::fromUtf16(c.drive)) << path.toStdString();
        EXPECT_EQ(folder, QString::fromUtf16(c.folder)) << path.toStdString();
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << path.toStdString();
        EXPECT_EQ(extension, QString::fromUtf16(c.extension)) << path.toStdString();
        // Only local paths are joined again. A share's folder comes back without its closing
        // backslash, so "\\server\share\", "dir" and "file" would run together as "dirfile". The
        // path is trimmed for the question because one stored path in the table has blanks around
        // it.
        if (!IsWindowsStylePath(path.trimmed())) {
            // The parts give the full path back.
            EXPECT_EQ(drive + folder + name + extension, GetFullPath(path)) << path.toStdString();
        }
    }
}

// Differs from SplitPathEx in the folder of a share: "dir\" here, "dir" there. A folder that is
// empty stays empty, so a file directly on the share or mount gains no stray separator. A part
// that is not wanted may be passed as null.
TEST(TQPathFunctions, SplitPathAddsTheFolderSeparatorOfThePathsStyle) {
    const auto guard = FakeVolumeProvider::Scoped(FakeVolumeProvider::DiskAndCard());
    const struct {
        const char16_t* path;
        const char16_t* drive;
        const char16_t* folder;
    } cases[] = {
        {u"/home/u/pic.jpg", u"/", u"home/u/"},
        {u"/pic.jpg", u"/", u""},
        {u"/media/u/CARD/DCIM/x.jpg", u"/media/u/CARD/", u"DCIM/"},
        {u"C:\\dir\\file.ext", u"C:", u"\\dir\\"},
        {u"\\\\server\\share\\dir\\file.ext", u"\\\\server\\share\\", u"dir\\"},
        {u"\\\\server\\share\\file.ext", u"\\\\server\\share\\", u""},
    };
    for (const auto& c : cases) {
        QString drive, folder, name;
        EXPECT_TRUE(
            CTQFileSystem::SplitPath(QString::fromUtf16(c.path), &drive, &folder, &name, nullptr));
        EXPECT_EQ(drive, QString::fromUtf16(c.drive));
        EXPECT_EQ(folder, QString::fromUtf16(c.folder));
    }
}

// The current folder belongs to the whole process, so it is restored before the results are
// checked, and no assertion that could leave the test stands between the change and the restoring.
TEST(TQPathFunctions, SplitOfARelativeNameResolvesAgainstTheCurrentFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString folder, name, extension;
    // No fake volumes are installed here, so how much of the path goes to the drive depends on the
    // machine's mounts. For that reason the drive is not asked for and only the end of the folder
    // is compared.
    CTQFileSystem::SplitPath(u"sub/rel.txt"_qs, nullptr, &folder, &name, &extension);
    const QString full = GetFullPath(u"sub/rel.txt"_qs);
    QDir::setCurrent(saved);
    EXPECT_EQ(full, dir.path() + u"/sub/rel.txt"_qs);
    EXPECT_TRUE(folder.endsWith(u"sub/")) << folder.toStdString();
    EXPECT_EQ(name, u"rel"_qs);
    EXPECT_EQ(extension, u".txt"_qs);
}

// Adding never doubles a separator and leaves an empty path empty, which would otherwise turn into
// the root. Removing stops at a root: "/" and "C:\" keep theirs, since "C:" alone is a different
// path. The added character follows the path: "C:\a" gets a backslash, but "C:\a/b", which already
// contains a slash, gets a slash.
TEST(TQPathFunctions, TrailingSlashes) {
    const struct {
        const char16_t* in;
        const char16_t* added;
        const char16_t* removed;
    } cases[] = {
        {u"", u"", u""},
        {u"dir", u"dir/", u"dir"},
        {u"/a", u"/a/", u"/a"},
        {u"/a/", u"/a/", u"/a"},
        {u"/", u"/", u"/"},
        {u"a\\", u"a\\/", u"a\\"}, // a local name that ends in a backslash
        {u"C:", u"C:\\", u"C:"},
        {u"C:\\", u"C:\\", u"C:\\"},
        {u"C:\\a", u"C:\\a\\", u"C:\\a"},
        {u"C:\\a\\", u"C:\\a\\", u"C:\\a"},
        {u"C:\\a/b", u"C:\\a/b/", u"C:\\a/b"},
        {u"\\\\srv\\share", u"\\\\srv\\share\\", u"\\\\srv\\share"},
    };
    for (const auto& c : cases) {
        QString added = QString::fromUtf16(c.in);
        // Both functions change their argument in place, so each works on its own copy.
        QString removed = added;
        AddTrailingSlash(added);
        RemoveTrailingSlash(removed);
        EXPECT_EQ(added, QString::fromUtf16(c.added)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(removed, QString::fromUtf16(c.removed)) << QString::fromUtf16(c.in).toStdString();
    }
}

// The work is done on the text alone. A ".." cannot climb above the root: "/../x" gives "/x", and
// in "\\srv\share\a\..\..\x" the first ".." removes "a" and the second stops at the share. A
// closing separator survives, slashes in a drive letter path become backslashes, and an empty path
// stays empty instead of becoming the current folder.
TEST(TQPathFunctions, FullPathsAreLexical) {
    const struct {
        const char16_t* in;
        const char16_t* full;
    } cases[] = {
        {u"", u""},
        {u"/a//b/./c/../d", u"/a/b/d"},
        {u"/../x", u"/x"},
        {u"/a/b/", u"/a/b/"},
        {u"/a/..", u"/"},
        {u"/a\\..\\b", u"/a\\..\\b"},
        {u"C:\\a\\..\\b", u"C:\\b"},
        {u"C:/a/b/", u"C:\\a\\b\\"},
        {u"C:\\..", u"C:\\"},
        {u"\\\\srv\\share\\a\\..\\..\\x", u"\\\\srv\\share\\x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFullPath(QString::fromUtf16(c.in)), QString::fromUtf16(c.full))
            << QString::fromUtf16(c.in).toStdString();

    // No link is followed and nothing needs to exist.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The link makes the two readings differ: following it, "link/../x" would lead to "/usr/x",
    // while folding the text gives "x" in the temporary folder.
    ASSERT_TRUE(QFile::link(u"/usr/share"_qs, dir.filePath(u"link"_qs)));
    EXPECT_EQ(GetFullPath(dir.path() + u"/link/../x"_qs), dir.path() + u"/x"_qs);
    EXPECT_EQ(CTQFileSystem::FullPath(dir.path() + u"/missing/./y"_qs),
              dir.path() + u"/missing/y"_qs);
}

// A dot in a folder name must not count, so "/a.b/file" gets the extension added instead of being
// cut at "/a". With several dots only the last part is replaced. The style decides what the file
// name is: after "C:" the backslash separates and "file" has no extension, while in the local
// "/a.b\file" everything from the dot on is the extension.
TEST(TQPathFunctions, ChangeExtLooksOnlyAtTheFileName) {
    const struct {
        const char16_t* path;
        const char16_t* changed;
    } cases[] = {
        {u"/a.b/file", u"/a.b/file.txt"},
        {u"/a/file.jpg", u"/a/file.txt"},
        {u"/a/file.tar.gz", u"/a/file.tar.txt"},
        {u"noext", u"noext.txt"},
        {u"/a.b\\file", u"/a.txt"}, // one local name, "a.b\file"
        {u"C:\\a.b\\file", u"C:\\a.b\\file.txt"},
        {u"C:\\a.b\\file.doc", u"C:\\a.b\\file.txt"},
        {u"\\\\srv\\sh.x\\f", u"\\\\srv\\sh.x\\f.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTQFileSystem::ChangeExt(QString::fromUtf16(c.path), u".txt"_qs),
                  QString::fromUtf16(c.changed))
            << QString::fromUtf16(c.path).toStdString();
}

// In each case folder and file name put together give the path again, because the folder keeps its
// closing separator for shares too.
TEST(TQPathFunctions, FolderNameAndExtensionOfFullPaths) {
    const auto guard = FakeVolumeProvider::Scoped(FakeVolumeProvider::DiskAndCard());
    const struct {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* fileName;
        const char16_t* png;
    } cases[] = {
        {u"/home/u/pic.jpg", u"/home/u/", u"pic.jpg", u"/home/u/pic.png"},
        {u"/media/u/CARD/x", u"/media/u/CARD/", u"x", u"/media/u/CARD/x.png"},
        {u"/pic", u"/", u"pic", u"/pic.png"},
        {u"C:\\dir\\f.jpg", u"C:\\dir\\", u"f.jpg", u"C:\\dir\\f.png"},
        {u"\\\\srv\\sh\\d\\f.jpg", u"\\\\srv\\sh\\d\\", u"f.jpg", u"\\\\srv\\sh\\d\\f.png"},
        {u"\\\\srv\\sh\\f.jpg", u"\\\\srv\\sh\\", u"f.jpg", u"\\\\srv\\sh\\f.png"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(GetFolderOfPath(path), QString::fromUtf16(c.folder));
        EXPECT_EQ(GetFileNameOfPath(path), QString::fromUtf16(c.fileName));
        // ChangeExtension edits the string it is given, so it gets a copy.
        QString changed = path;
        ChangeExtension(changed, u".png"_qs);
        EXPECT_EQ(changed, QString::fromUtf16(c.png));
    }
}

// Blanks in front are ignored, but two backslashes are required: one is not enough, and a local
// path is never a share.
TEST(TQPathFunctions, UNCNames) {
    EXPECT_FALSE(IsUNCPath(QString()));
    EXPECT_TRUE(IsUNCPath(u"  \\\\srv\\share"_qs));
    EXPECT_FALSE(IsUNCPath(u"/srv/share"_qs));
    EXPECT_FALSE(IsUNCPath(u"\\srv"_qs));

    QString server, share, folder, name, extension;
    SplitUNCPath(u"\\\\srv\\share\\d1\\d2\\f.e"_qs, &server, &share, &folder, &name, &extension);
    EXPECT_EQ(server, u"srv"_qs);
    EXPECT_EQ(share, u"share"_qs);
    // The folder has a backslash at both ends here, unlike the "d1\d2" that SplitPathEx gives for
    // the same kind of path.
    EXPECT_EQ(folder, u"\\d1\\d2\\"_qs);
    EXPECT_EQ(name, u"f"_qs);
    EXPECT_EQ(extension, u".e"_qs);
}

// The answer is the folder that holds the file, with a closing slash, and not the path of the file
// itself. An empty start folder means a search through the entries of PATH.
TEST(TQPathFunctions, SearchFileInAFolderAndAlongThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"found.bin"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString found;
    EXPECT_TRUE(SearchFile(dir.path(), u"found.bin"_qs, found));
    EXPECT_EQ(found, dir.path() + u'/');
    EXPECT_FALSE(SearchFile(dir.path(), u"missing.bin"_qs, found));

    const QByteArray savedPath = qgetenv("PATH");
    // The first entry does not exist, so the search has to get past it to find the file in the
    // second.
    qputenv("PATH", "/nonexistent-tavora:" + QFile::encodeName(dir.path()));
    // Both searches expect the same text, so an answer left from before could hide a failure.
    found.clear();
    const bool alongPath = SearchFile(QString(), u"found.bin"_qs, found);
    // PATH is shared by the whole process and is restored before any check on the second search.
    qputenv("PATH", savedPath);
    EXPECT_TRUE(alongPath);
    EXPECT_EQ(found, dir.path() + u'/');
}
