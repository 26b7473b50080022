/*
 * Checks the two ways of walking folders on disk: ScanFolder, which builds a tree of sub-folders,
 * and GetFolderFiles, which lists files that fit name masks. The fixture lays out a small tree for
 * each test, and Shape turns a scanned tree into one line of text so that order and nesting are
 * compared together. Results are often read into variables that already hold something, since both
 * calls have to replace old contents, also when they fail.
 */
#include "AccessorFixture.h"

namespace {

using Node = CTQFileSystemAccessor::FSAFolder;

// The tree as text: "name(child,child)" with the names relative to the root.
QString Shape(const Node& node, const QString& root) {
    // Cutting off the root's length leaves the temporary folder out of the text, so root must be a
    // true prefix of every path in the tree.
    QString text = node.URI.WindowsPath().mid(root.size());
    if (node.SubFolders.empty())
        return text;
    QStringList children;
    for (const auto& sub : node.SubFolders)
        children << Shape(*sub, root);
    return text + u'(' + children.join(u',') + u')';
}

// A tree "r" with sub-folders "b", "A", "c" and "a" (b holding "y" and "X") and files of
// several kinds.
class FolderScanTest : public AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        m_root = Path(u"fixed/r");
        // mkpath creates the parent b along with b/y. The folders are made out of name order, so
        // the sorted result does not simply repeat the order of creation.
        for (const char16_t* folder : {u"b/y", u"b/X", u"A", u"c", u"a"})
            ASSERT_TRUE(QDir().mkpath(m_root + u'/' + QString::fromUtf16(folder)));
        for (const char16_t* file : {u"1.jpg", u"2.JPG", u"3.png", u"b/4.jpg", u"b/X/5.jpg",
                                     u"A/6.jpg", u"c/7.tif"})
            WriteFile(m_root + u'/' + QString::fromUtf16(file), "x");
    }
    CTQURI Root() const { return CTQURI(m_root, true); }
    QString m_root;
};

TEST_F(FolderScanTest, TreesAreSortedByNameCaseFoldedThenExact) {
    Node tree;
    ASSERT_TRUE(Fsa().ScanFolder(Root(), tree, true, nullptr));
    const QString prefix = Path(u"fixed/");
    // A and a are equal once case is folded, so the exact comparison decides and puts A first.
    EXPECT_EQ(Shape(tree, prefix), u"r/(r/A/,r/a/,r/b/(r/b/X/,r/b/y/),r/c/)"_qs);

    // A second scan into the same record leaves only its own tree.
    ASSERT_TRUE(Fsa().ScanFolder(CTQURI(m_root + u"/b"_qs, true), tree, false, nullptr));
    // b does have sub-folders, but a scan that is not recursive leaves them out.
    EXPECT_EQ(Shape(tree, prefix), u"r/b/"_qs);
    ASSERT_TRUE(Fsa().ScanFolder(CTQURI(m_root + u"/c"_qs, true), tree, true, nullptr));
    EXPECT_EQ(Shape(tree, prefix), u"r/c/"_qs);
}

TEST_F(FolderScanTest, FilesOfTheFolderThenOfEachSubFolderInOrder) {
    std::vector<CTQFileSystemAccessor::FSAFileInfo> files;
    ASSERT_TRUE(Fsa().GetFolderFiles(Root(), {u"*.jpg"_qs}, files, true));
    // The order of files inside one folder is not fixed, so the first two names are sorted before
    // comparing. The order of the folders is fixed: A gives 6, b gives 4, then its sub-folder X
    // gives 5.
    QStringList top = FileNames(files).mid(0, 2);
    top.sort();
    EXPECT_EQ(top, (QStringList{u"1.jpg"_qs, u"2.JPG"_qs}));
    EXPECT_EQ(FileNames(files).mid(2), (QStringList{u"6.jpg"_qs, u"4.jpg"_qs, u"5.jpg"_qs}));

    // Two masks that both fit a file list it once.
    ASSERT_TRUE(Fsa().GetFolderFiles(Root(), {u"*.jpg"_qs, u"1.*"_qs, u"*.png"_qs}, files, false));
    QStringList names = FileNames(files);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"1.jpg"_qs, u"2.JPG"_qs, u"3.png"_qs}));

    // No masks means no files, yet the call succeeds; it also has to clear the three entries left
    // from the call before.
    ASSERT_TRUE(Fsa().GetFolderFiles(Root(), {}, files, true));
    EXPECT_TRUE(files.empty());
}

TEST_F(FolderScanTest, AddressesThatCannotBeListedGiveEmptyResults) {
    for (const QString& text : {u"ftp://host/r/"_qs, u"http://host/r/"_qs, u"C:\\r\\"_qs,
                                m_root + u"/none/"_qs}) {
        Node tree;
        // The tree is filled by a good scan first, so an empty one afterwards shows that the
        // failing scan cleared it. The three blank file entries below serve the same end.
        ASSERT_TRUE(Fsa().ScanFolder(Root(), tree, true, nullptr));
        EXPECT_FALSE(Fsa().ScanFolder(CTQURI(text, true), tree, true, nullptr)) << text.toStdString();
        EXPECT_TRUE(tree.SubFolders.empty());
        std::vector<CTQFileSystemAccessor::FSAFileInfo> files(3);
        EXPECT_FALSE(Fsa().GetFolderFiles(CTQURI(text, true), {u"*.*"_qs}, files, true));
        EXPECT_TRUE(files.empty());
    }
}

} // namespace
