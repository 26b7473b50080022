// Whole folder trees copied and moved over a real database: the folders on disk and in
// the database, the files folder by folder, and what a move leaves behind.
#include "FileProcessorFixture.h"

#include "TQFolder.h"

#include <QDirIterator>
#include <fcntl.h>
#include <unistd.h>

namespace {

using FP = CFileProcessor;

// A scanned tree "2005" with sub-folders "a" and "b" (two JPEGs with ".xmp" sidecars
// each, one JPEG in "2005" itself), commented and named, and an empty scanned "Archive".
class FileProcessorFoldersTest : public FileProcessorFixture {
protected:
    FileProcessorFoldersTest() { Settings().Data.AddTargetToDatabase = 1; }

    QString Tree(const QString& relative = QString()) const {
        return relative.isEmpty() ? Folder(u"2005"_qs) : Folder(u"2005/"_qs + relative);
    }
    QString Archive(const QString& relative = QString()) const {
        return relative.isEmpty() ? Folder(u"Archive"_qs) : Folder(u"Archive/"_qs + relative);
    }
    void MakeTree() {
        WriteJpegs(Tree(), 1);
        for (const QString& sub : {u"a"_qs, u"b"_qs}) {
            WriteJpegs(Tree(sub), 2);
            for (int i = 0; i < 2; ++i)
                WriteFile(Tree(sub + u"/img%1.xmp"_qs.arg(i)), "<x:xmpmeta/>" + sub.toLatin1());
        }
        ASSERT_EQ(Scan(Tree(), true), 10001u);
        for (const QString& sub : {QString(), u"a"_qs, u"b"_qs}) {
            CTQFolder record;
            ASSERT_EQ(Engine().GetFolder(FolderOid(Tree(sub)), record), 10001u);
            record.Comment() = u"comment "_qs + sub;
            record.SetFriendlyName(u"named "_qs + sub);
            ASSERT_EQ(Engine().SetFolder(record), 10001u);
        }
        ASSERT_TRUE(QDir().mkpath(Archive()));
        ASSERT_EQ(Scan(Archive()), 10001u);
    }
    // Every file below the folder by its path relative to it, sorted.
    static QStringList FilesBelow(const QString& root) {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.push_back(it.next().mid(root.size() + 1));
        files.sort();
        return files;
    }
    static QStringList TreeFiles() {
        return {u"a/img0.jpg"_qs, u"a/img0.xmp"_qs, u"a/img1.jpg"_qs, u"a/img1.xmp"_qs, u"b/img0.jpg"_qs,
                u"b/img0.xmp"_qs, u"b/img1.jpg"_qs, u"b/img1.xmp"_qs, u"img0.jpg"_qs};
    }
    QString Comment(const QString& folder) {
        CTQFolder record;
        const uint32_t oid = FolderOid(folder);
        if (oid == 0 || Engine().GetFolder(oid, record) != 10001u)
            return u"(none)"_qs;
        return record.Comment() + u'|' + record.FriendlyName();
    }
    bool Run(bool move, uint32_t target = 0, const QString& path = QString()) {
        auto processor = Processor(move ? FP::FP_MOVE : FP::FP_COPY);
        const uint32_t into = target != 0 || !path.isEmpty() ? target : FolderOid(Archive());
        return move ? processor->MoveFolder(FolderOid(Tree()), into, path)
                    : processor->CopyFolder(FolderOid(Tree()), into, path);
    }
};

// Copy and move of the tree into "Archive": the three folders made on disk and in the
// database with their comments and friendly names, the files folder by folder; a move
// keeps the OIDs and removes the source folders from disk and database.
TEST_F(FileProcessorFoldersTest, CopyAndMoveRecreateTheTreeWithItsRecords) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QDir(Tree()).removeRecursively();
        QDir(Archive()).removeRecursively();
        MakeTree();
        const uint32_t a0 = FileOid(Tree(u"a"_qs), u"img0.jpg"_qs);
        m_boxes.clear();
        EXPECT_TRUE(Run(move));
        EXPECT_EQ(FilesBelow(Archive(u"2005"_qs)), TreeFiles());
        EXPECT_EQ(FilesBelow(Tree()), move ? QStringList() : TreeFiles());
        EXPECT_EQ(QDir(Tree()).exists(), !move);
        for (const QString& sub : {QString(), u"a"_qs, u"b"_qs}) {
            const QString target = sub.isEmpty() ? Archive(u"2005"_qs) : Archive(u"2005/"_qs + sub);
            EXPECT_NE(FolderOid(target), 0u) << sub.toStdString();
            EXPECT_EQ(Comment(target), u"comment "_qs + sub + u"|named "_qs + sub);
            EXPECT_EQ(FolderOid(Tree(sub)) != 0, !move) << sub.toStdString();
        }
        EXPECT_EQ(Names(Archive(u"2005/a"_qs)), (QStringList{u"img0.jpg"_qs, u"img1.jpg"_qs}));
        EXPECT_EQ(Names(Archive(u"2005"_qs)), QStringList{u"img0.jpg"_qs});
        EXPECT_EQ(FileOid(Archive(u"2005/a"_qs), u"img0.jpg"_qs) == a0, move);
        EXPECT_EQ(HelpIds(), std::vector<uint32_t>{});
    }
}

// What is left where a move cannot take everything: a file whose read-only target was
// not to be replaced keeps its folder and every folder above it, on disk and in the
// database; a folder whose files all stayed keeps its sub-tree unmoved. Emptied folders go.
TEST_F(FileProcessorFoldersTest, AMoveKeepsEveryFolderThatStillHoldsFiles) {
    const struct {
        const char* name;
        QStringList readOnlyTargets;
        QStringList left;
        std::vector<uint32_t> boxes;
    } cases[] = {
        {"one file in a stays", {u"a/img0.jpg"_qs}, {u"a/img0.jpg"_qs}, {1801, 64}},
        {"every file of a stays", {u"a/img0.jpg"_qs, u"a/img0.xmp"_qs, u"a/img1.jpg"_qs, u"a/img1.xmp"_qs},
         {u"a/deep/img0.jpg"_qs, u"a/img0.jpg"_qs, u"a/img0.xmp"_qs, u"a/img1.jpg"_qs, u"a/img1.xmp"_qs},
         {1801, 64, 64, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Tree()).removeRecursively();
        QDir(Archive()).removeRecursively();
        WriteJpegs(Tree(u"a/deep"_qs), 1);
        MakeTree();
        for (const QString& file : c.readOnlyTargets) {
            const QString target = Archive(u"2005/"_qs + file);
            QDir().mkpath(QFileInfo(target).path());
            WriteFile(target, "older");
            QFile::setPermissions(target, QFile::ReadOwner);
        }
        m_boxes.clear();
        m_answers = {IDYES};
        m_answers.insert(m_answers.end(), 8, IDNO);
        EXPECT_TRUE(Run(true));
        EXPECT_EQ(FilesBelow(Tree()), c.left);
        EXPECT_EQ(HelpIds(), c.boxes);
        for (const QString& file : c.left)
            if (file.endsWith(u".jpg"_qs)) {
                EXPECT_NE(FileOid(QFileInfo(Tree(file)).path(), QFileInfo(file).fileName()), 0u)
                    << file.toStdString();
            }
        EXPECT_NE(FolderOid(Tree()), 0u);
        EXPECT_NE(FolderOid(Tree(u"a"_qs)), 0u);
        EXPECT_FALSE(QDir(Tree(u"b"_qs)).exists());
        EXPECT_EQ(FolderOid(Tree(u"b"_qs)), 0u);
        EXPECT_EQ(FilesBelow(Archive(u"2005/b"_qs)).size(), 4);
        // Nothing is lost: every file is on one side or the other.
        EXPECT_EQ(FilesBelow(Tree()).size() + FilesBelow(Archive(u"2005"_qs)).size(),
                  TreeFiles().size() + 1 + c.readOnlyTargets.size());
        for (const QString& file : c.readOnlyTargets)
            QFile::setPermissions(Archive(u"2005/"_qs + file), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Operations that change nothing: an existing target folder answered No (asked once,
// naming it), a source gone from disk, and a target inside the source tree, refused.
TEST_F(FileProcessorFoldersTest, RefusedOrCancelledOperationsLeaveBothSidesAlone) {
    const struct {
        const char* name;
        bool move;
        std::function<void()> prepare;
        std::function<QString()> target;
        bool result;
        std::vector<uint32_t> boxes;
        QStringList archive;
    } cases[] = {
        {"existing target answered No", false, [&] { QDir().mkpath(Archive(u"2005"_qs)); },
         [] { return QString(); }, true, {1801}, {}},
        {"source gone from disk", true, [&] { QDir(Tree()).removeRecursively(); }, [] { return QString(); }, true,
         {}, {}},
        {"move into a sub-folder", true, [] {}, [&] { return Tree(u"a"_qs); }, false, {1800}, {}},
        {"move into itself", true, [] {}, [&] { return Tree(); }, false, {1800}, {}},
        {"copy into its own parent", false, [] {}, [&] { return Folder(QString()); }, false, {1800}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Tree()).removeRecursively();
        QDir(Archive()).removeRecursively();
        MakeTree();
        const uint32_t source = FolderOid(Tree());
        const QStringList before = FilesBelow(Tree());
        c.prepare();
        m_boxes.clear();
        m_answers = {IDNO};
        auto processor = Processor(c.move ? FP::FP_MOVE : FP::FP_COPY);
        const QString path = c.target();
        const uint32_t target = path.isEmpty() ? FolderOid(Archive()) : 0;
        EXPECT_EQ(c.move ? processor->MoveFolder(source, target, path) : processor->CopyFolder(source, target, path),
                  c.result);
        EXPECT_EQ(HelpIds(), c.boxes);
        if (!c.boxes.empty() && c.boxes.front() == 1801) {
            EXPECT_TRUE(m_boxes.front().text.contains(u"named '2005'"_qs));
        }
        EXPECT_EQ(FilesBelow(Archive()), c.archive);
        if (QDir(Tree()).exists()) {
            EXPECT_EQ(FilesBelow(Tree()), before);
        }
        EXPECT_EQ(FolderOid(Tree()), source);
    }
}

// A source in the document's off-line cache list: every folder the copy makes joins it.
TEST_F(FileProcessorFoldersTest, NewFoldersOfACachedSourceJoinTheOfflineList) {
    MakeTree();
    m_document->AddOfflineCachedFolder(FolderOid(Tree()));
    EXPECT_TRUE(Run(false));
    for (const QString& sub : {u"2005"_qs, u"2005/a"_qs, u"2005/b"_qs})
        EXPECT_TRUE(m_document->IsOfflineCached(FolderOid(Archive(sub)), false)) << sub.toStdString();
}

// Records that cannot be read end the operation with the engine's text; names the
// program cannot spell and a deep tree go through without a crash and without a loss.
TEST_F(FileProcessorFoldersTest, BadRecordsNamesAndDeepTreesEndCleanly) {
    MakeTree();
    const uint32_t source = FolderOid(Tree());
    for (const auto& [from, into] : {std::pair<uint32_t, uint32_t>{0x7fff0000u, FolderOid(Archive())},
                                     std::pair<uint32_t, uint32_t>{source, 0x7fff0000u}}) {
        m_boxes.clear();
        EXPECT_FALSE(Processor(FP::FP_MOVE)->MoveFolder(from, into, QString()));
        EXPECT_EQ(HelpIds(), std::vector<uint32_t>{19});
        EXPECT_EQ(FilesBelow(Tree()), TreeFiles());
    }
    const QByteArray odd = QFile::encodeName(Tree(u"a"_qs)) + "/bad\xff\xfe.jpg";
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    WriteFile(Tree(u"b/line\nbreak.jpg"_qs), Jpeg(3));
    QString deep = Tree(u"b"_qs);
    for (int level = 0; level < 100; ++level)
        deep += u"/d"_qs;
    ASSERT_TRUE(QDir().mkpath(deep));
    WriteFile(deep + u"/bottom.jpg"_qs, Jpeg(4));
    const qsizetype files = FilesBelow(Tree()).size();
    m_answers = std::deque<int>(8, IDNO);
    EXPECT_TRUE(Run(true));
    EXPECT_TRUE(QFile::exists(Archive(u"2005/b"_qs) + deep.mid(Tree(u"b"_qs).size()) + u"/bottom.jpg"_qs));
    EXPECT_TRUE(QFile::exists(Archive(u"2005/b/line\nbreak.jpg"_qs)));
    struct stat st {};
    const bool oddMoved = ::stat((QFile::encodeName(Archive(u"2005/a"_qs)) + "/bad\xff\xfe.jpg").constData(), &st) == 0;
    const bool oddKept = ::stat(odd.constData(), &st) == 0;
    // The listing cannot spell that name, so the file stays where it is, and so does its
    // folder, on disk and in the database.
    EXPECT_TRUE(oddKept);
    EXPECT_FALSE(oddMoved);
    EXPECT_TRUE(QDir(Tree(u"a"_qs)).exists());
    EXPECT_NE(FolderOid(Tree(u"a"_qs)), 0u);
    EXPECT_FALSE(QDir(Tree(u"b"_qs)).exists());
    // The temporary home cannot remove what the framework cannot list.
    ::unlink(odd.constData());
    EXPECT_EQ(FilesBelow(Tree()).size() + FilesBelow(Archive(u"2005"_qs)).size(), files);
}

} // namespace
