/*
 * Runs folder reading, mask matching, tree walks and sorting against known trees. The fixture
 * builds a real folder on disk for each test that reads the file system, while the walk and sort
 * tests put their trees together in memory. Reading keeps the file system's order, so the helpers
 * sort names before they are compared. The callbacks answer zero to refuse or stop, and the tests
 * pin how far that answer reaches.
 */
#include "FileInfo.h"
#include "Folder.h"

#include "../../tqlib4/tests/TempFolder.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QStringList Names(const CFolder& folder) {
    QStringList names;
    for (const CFileInfo& file : folder.Files())
        names << file.FileName().toString();
    names.sort();
    return names;
}

// Below the root, Name() is the bare entry name; the root's own name is its full path.
QStringList SubNames(const CFolder& folder) {
    QStringList names;
    for (const CFolder& sub : folder.SubFolders())
        names << sub.Name();
    names.sort();
    return names;
}

// A failed ASSERT leaves only this helper, not the test that called it.
void Symlink(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
}

// Seven files lie in the root, one of them without an extension and one with an upper-case one,
// and three lie in sub-folders down to two levels. Each holds the four bytes "data".
class FolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* name : {u"a.txt", u"a.tmp", u"b.bak", u"a.JPG", u"c.tif", u"a.png",
                                     u"noext", u"sub/x.jpg", u"sub/deep/y.jpg", u"other/z.jpg"}) {
            const QString path = m_tmp.Path(name);
            // Drops the last path part, so "sub/deep/y.jpg" makes "sub/deep" before the file is
            // written.
            QDir().mkpath(path.section(u'/', 0, -2));
            WriteFile(path, "data");
        }
    }
    QString Root() const { return m_tmp.Folder(); }
    TempFolder m_tmp;
};

TEST_F(FolderFixture, MissingFolderLeavesTheListsAsTheyWere) {
    CFolder folder;
    const QStringList all{u"*.*"_qs};
    ASSERT_TRUE(folder.Read(Root(), &all, nullptr, false, nullptr, nullptr));
    const auto before = folder.Files().size();
    // Read checks the path before ReadTree clears the lists, so a missing folder or a plain file
    // leaves the earlier files in place.
    EXPECT_FALSE(folder.Read(Root() + u"/none"_qs, &all, nullptr, true, nullptr, nullptr));
    EXPECT_FALSE(folder.Read(m_tmp.Path(u"a.txt"), &all, nullptr, true, nullptr, nullptr));
    EXPECT_EQ(folder.Files().size(), before);
    // The path is set before the check, so it names the last attempt although the lists belong to
    // the first one.
    EXPECT_EQ(folder.Path(), m_tmp.Path(u"a.txt"));
}

TEST_F(FolderFixture, MasksIncludeAndExclude) {
    struct Case {
        QStringList include;
        QStringList exclude;
        QStringList names;
    };
    // "*.*" also takes "noext", which has no dot. Exclusion runs after inclusion, so excluding
    // "*.*" empties the list whatever was included, and an empty include list keeps no file.
    const Case cases[] = {
        {{u"*.jpg"_qs, u"*.tif"_qs}, {}, {u"a.JPG"_qs, u"c.tif"_qs}},
        {{u"*.JPG"_qs}, {}, {u"a.JPG"_qs}},
        {{u"*.*"_qs}, {u"*.tmp"_qs, u"*.bak"_qs, u"*.jpg"_qs, u"*.tif"_qs, u"*.png"_qs},
         {u"a.txt"_qs, u"noext"_qs}},
        {{u"*.*"_qs, u"*.jpg"_qs}, {u"*.*"_qs}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        CFolder folder;
        ASSERT_TRUE(folder.Read(Root(), &c.include, &c.exclude, false, nullptr, nullptr));
        EXPECT_EQ(Names(folder), c.names) << c.include.join(u' ').toStdString();
        EXPECT_TRUE(folder.SubFolders().empty());
    }
    CFolder folder;
    // A null include list still descends, which gives the folders without their files.
    ASSERT_TRUE(folder.Read(Root(), nullptr, nullptr, true, nullptr, nullptr));
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_EQ(SubNames(folder), (QStringList{u"other"_qs, u"sub"_qs}));
}

TEST(FolderMask, WildcardRule) {
    struct Case {
        const char16_t* name;
        const char16_t* mask;
        bool fits;
    };
    // "a.b.c" fits "*.c" because the match at the first dot fails on 'b' and the star then takes
    // more, up to the last dot. "ab" does not fit "*b*b", since one 'b' cannot serve twice. The
    // last case needs case folding beyond ASCII.
    const Case cases[] = {
        {u"a", u"a*", true},       {u"a", u"a*b", false},       {u"", u"?", false},
        {u"", u"*", true},         {u"abc", u"a?c", true},      {u"ABC.Jpg", u"*.jpg", true},
        {u"noext", u"*.*", true},  {u"a.b.c", u"*.c", true},    {u"ab", u"*b*b", false},
        {u"x.jpeg", u"*.jpg", false}, {u"Äpfel", u"ä*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFolder::MatchMask(c.name, c.mask), c.fits)
            << QString::fromUtf16(c.name).toStdString() << " / "
            << QString::fromUtf16(c.mask).toStdString();
    // Many stars against a long name that almost fits: no exponential work.
    const QString name = QString(5000, u'a');
    // The mask has 101 characters, so the work stays within about 5000 * 101 steps, as only the
    // last star is ever retried.
    EXPECT_FALSE(CFolder::MatchMask(name, u"*a"_qs.repeated(50) + u"b"_qs));
}

// Answers zero for a path that ends in "/sub", whether it is met on the way down or is the folder
// being read.
int RefuseSub(const QString& path, void*) {
    return !path.endsWith(u"/sub"_qs);
}

TEST_F(FolderFixture, CallbackLeavesARefusedTreeOut) {
    CFolder folder;
    const QStringList all{u"*.*"_qs};
    ASSERT_TRUE(folder.Read(Root(), &all, nullptr, true, RefuseSub, nullptr));
    // The refused folder's ReadTree returns false, so its parent leaves it out and goes on with
    // the next one.
    EXPECT_EQ(SubNames(folder), QStringList{u"other"_qs});
    EXPECT_EQ(folder.Name(), Root());
    EXPECT_EQ(folder.SubFolders()[0].Path(), Root() + u"/other"_qs);
    EXPECT_EQ(Names(folder.SubFolders()[0]), QStringList{u"z.jpg"_qs});
    // Here the refused folder is the root of the read itself, so the whole Read fails.
    EXPECT_FALSE(folder.Read(Root() + u"/sub"_qs, &all, nullptr, true, RefuseSub, nullptr));
}

TEST_F(FolderFixture, LinksBackUpTheTreeEndTheWalk) {
    TempFolder outside;
    WriteFile(outside.Path(u"o.jpg"), "o");
    // Both links lead to folders on the way down to "deep", so their device and inode are already
    // among the ancestors and they are skipped.
    Symlink(Root(), m_tmp.Path(u"sub/deep/toroot"));
    Symlink(m_tmp.Path(u"sub"), m_tmp.Path(u"sub/deep/toparent"));
    // This folder is no ancestor of the link, so it is read like any other, under the link's name.
    Symlink(outside.Folder(), m_tmp.Path(u"out"));
    Symlink(m_tmp.Path(u"a.txt"), m_tmp.Path(u"filelink.txt"));
    Symlink(m_tmp.Path(u"missing"), m_tmp.Path(u"dangling.txt"));
    CFolder folder;
    const QStringList all{u"*.*"_qs};
    ASSERT_TRUE(folder.Read(Root(), &all, nullptr, true, nullptr, nullptr));
    EXPECT_EQ(SubNames(folder), (QStringList{u"other"_qs, u"out"_qs, u"sub"_qs}));
    // The stat follows links: a link to a file is listed under its own name, while a dangling one
    // fails the stat and drops out.
    EXPECT_TRUE(Names(folder).contains(u"filelink.txt"_qs));
    EXPECT_FALSE(Names(folder).contains(u"dangling.txt"_qs));
    const auto out = std::find_if(folder.SubFolders().begin(), folder.SubFolders().end(),
                                  [](const CFolder& f) { return f.Name() == u"out"_qs; });
    EXPECT_EQ(Names(*out), QStringList{u"o.jpg"_qs});
    const auto sub = std::find_if(folder.SubFolders().begin(), folder.SubFolders().end(),
                                  [](const CFolder& f) { return f.Name() == u"sub"_qs; });
    const CFolder& deep = sub->SubFolders().at(0);
    EXPECT_TRUE(deep.SubFolders().empty());
    EXPECT_EQ(Names(deep), QStringList{u"y.jpg"_qs});
}

TEST_F(FolderFixture, FindRecordOfFilesAndFolders) {
    CFileInfo folder;
    ASSERT_TRUE(folder.Get(m_tmp.Path(u"sub")));
    EXPECT_TRUE(folder.FindData().Attributes & STQFindData::AttrFolder);
    EXPECT_EQ(folder.FileName(), u"sub");
    // The record is stored as it lies in memory, so the name has to start at byte 44; moving it
    // would change the archive form.
    const auto* bytes = reinterpret_cast<const char16_t*>(
        reinterpret_cast<const char*>(&folder.FindData()) + 44);
    EXPECT_EQ(QStringView(bytes, 3), u"sub");

    CFileInfo file;
    ASSERT_TRUE(file.Get(m_tmp.Path(u"a.txt")));
    EXPECT_EQ(file.FindData().Attributes, uint32_t(STQFindData::AttrNormal));
    EXPECT_EQ(file.FindData().Size(), 4u);
    // 100 ns ticks since 1601: any file written now lies after 2020.
    const uint64_t write = (uint64_t(file.FindData().Write.High) << 32) | file.FindData().Write.Low;
    EXPECT_GT(write, 132223104000000000ull);

    WriteFile(m_tmp.Path(u".hidden"), "h");
    Chmod(m_tmp.Path(u".hidden"), 0444);
    // The same object is used again: Get starts from an empty record, so AttrNormal from "a.txt"
    // does not linger beside the new flags.
    ASSERT_TRUE(file.Get(m_tmp.Path(u".hidden")));
    EXPECT_EQ(file.FindData().Attributes,
              uint32_t(STQFindData::AttrHidden | STQFindData::AttrReadOnly));
    EXPECT_FALSE(file.Get(m_tmp.Path(u"none")));
}

int CountAndStopAtB(CFileInfo& file, void* user) {
    static_cast<QStringList*>(user)->append(file.FileName().toString());
    return !file.FileName().startsWith(u'b');
}

int StopBelowFirst(CFolder& folder, void* user) {
    static_cast<QStringList*>(user)->append(folder.Path());
    return folder.Path() != u"/r/1"_qs;
}

CFolder Tree() {
    // /r (a) -> /r/1 (b, c) -> /r/1/x (d); /r/2 (e)
    auto with = [](const QString& path, std::initializer_list<const char16_t*> names) {
        CFolder f(path);
        for (const char16_t* n : names) {
            STQFindData d;
            d.SetFileName(n);
            f.Files().emplace_back(d);
        }
        return f;
    };
    CFolder r = with(u"/r"_qs, {u"a"});
    CFolder one = with(u"/r/1"_qs, {u"b", u"c"});
    one.SubFolders().push_back(with(u"/r/1/x"_qs, {u"d"}));
    // This stores a copy, so "/r/1/x" has to be added to one beforehand.
    r.SubFolders().push_back(one);
    r.SubFolders().push_back(with(u"/r/2"_qs, {u"e"}));
    return r;
}

TEST(FolderWalk, ZeroStopsOnlyTheFolderAnswered) {
    CFolder r = Tree();
    QStringList files;
    r.EnumFiles(CountAndStopAtB, &files, true);
    // The zero for "b" ends /r/1 before "c" and before its sub-folder with "d"; the walk of /r
    // ignores that and goes on to /r/2.
    EXPECT_EQ(files, (QStringList{u"a"_qs, u"b"_qs, u"e"_qs}));
    QStringList folders;
    r.EnumFolders(StopBelowFirst, true, &folders);
    // /r/1 is itself reported, as the callback runs before the descent; only /r/1/x is left out.
    EXPECT_EQ(folders, (QStringList{u"/r"_qs, u"/r/1"_qs, u"/r/2"_qs}));
}

TEST(FolderWalk, SortsWithoutRegardToCase) {
    CFolder r(u"/r"_qs);
    for (const char16_t* n : {u"b", u"A", u"a", u"C"}) {
        STQFindData d;
        d.SetFileName(n);
        r.Files().emplace_back(d);
        r.SubFolders().emplace_back(u"/r/"_qs + QString::fromUtf16(n));
    }
    r.SortFiles(true);
    r.SortFolders(true);
    QStringList files, folders;
    for (const CFileInfo& f : r.Files())
        files << f.FileName().toString();
    for (const CFolder& f : r.SubFolders())
        folders << f.Path();
    // "A" and "a" compare equal, and the stable sort keeps them in the order they were added.
    EXPECT_EQ(files, (QStringList{u"A"_qs, u"a"_qs, u"b"_qs, u"C"_qs}));
    EXPECT_EQ(folders, (QStringList{u"/r/A"_qs, u"/r/a"_qs, u"/r/b"_qs, u"/r/C"_qs}));
}

} // namespace
