// Files of the database dropped on a folder of the tree.
#include "ByteMutations.h"
#include "TreeDragFixture.h"

#include <QtEndian>

namespace {

class TreeDropTest : public TreeDragFixture {
protected:
    // Folder "A" of twelve pictures, "B" of nine, and "C" with the sub-folder "C/d".
    void MakeFolders() {
        WriteJpegs(Folder(u"A"_qs), 12);
        WriteJpegs(Folder(u"B"_qs), 9, 20);
        WriteJpegs(Folder(u"C/d"_qs), 1, 40);
        ASSERT_EQ(Scan(Folder(u"A"_qs)), 10001u);
        ASSERT_EQ(Scan(Folder(u"B"_qs)), 10001u);
        ASSERT_EQ(Scan(Folder(u"C"_qs), true), 10001u);
        a = FolderOid(Folder(u"A"_qs));
        b = FolderOid(Folder(u"B"_qs));
        c = FolderOid(Folder(u"C"_qs));
        Tree();
    }
    std::vector<uint32_t> FilesOf(const QString& folder, int count, int first = 0) {
        std::vector<uint32_t> oids;
        for (int i = first; i < first + count; ++i)
            oids.push_back(FileOid(Folder(folder), u"img%1.jpg"_qs.arg(i)));
        return oids;
    }
    std::unique_ptr<QMimeData> Files(const std::vector<uint32_t>& oids) {
        return Data(Block(Engine(), STransferItems::KindFiles, oids));
    }

    uint32_t a = 0, b = 0, c = 0;
};

} // namespace

// Three pictures of A dropped on B without Control end in B on disk and in the database,
// and B heads the move history.
TEST_F(TreeDropTest, ThreePicturesDroppedOnAFolderMoveThere) {
    MakeFolders();
    const auto data = Files(FilesOf(u"A"_qs, 3));
    EXPECT_EQ(DropOn(*data, b), Qt::MoveAction);
    EXPECT_EQ(OnDisk(Folder(u"A"_qs)).size(), 9);
    EXPECT_EQ(OnDisk(Folder(u"B"_qs)).size(), 12);
    EXPECT_EQ(Names(Folder(u"A"_qs)).size(), 9);
    EXPECT_EQ(Names(Folder(u"B"_qs)).size(), 12);
    EXPECT_TRUE(Names(Folder(u"B"_qs)).contains(u"img0.jpg"_qs));
    ASSERT_FALSE(Settings().Data.MoveHistory.isEmpty());
    EXPECT_TRUE(Settings().Data.MoveHistory.front().startsWith(Folder(u"B"_qs)));
    EXPECT_EQ(m_tree->GetDropHilite(), 0u);
}

// Control copies, else the drop moves; the target heads that operation's history.
TEST_F(TreeDropTest, ControlCopiesAndNoControlMoves) {
    MakeFolders();
    const struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        Qt::DropAction answer;
        int leftInA;
        const QStringList SSettingsData::*history;
    } cases[] = {
        {"Control", Qt::ControlModifier, Qt::CopyAction, 12, &SSettingsData::CopyHistory},
        {"no Control", Qt::NoModifier, Qt::MoveAction, 11, &SSettingsData::MoveHistory},
    };
    int next = 0;
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const auto data = Files(FilesOf(u"A"_qs, 1, next++));
        const QPoint point = At(b);
        EXPECT_EQ(Enter(*data, point, cs.keys), cs.answer);
        EXPECT_EQ(Over(*data, point, cs.keys), cs.answer);
        EXPECT_EQ(m_tree->GetDropHilite(), b);
        EXPECT_EQ(DropAt(*data, point, cs.keys), cs.answer);
        EXPECT_EQ(OnDisk(Folder(u"A"_qs)).size(), cs.leftInA);
        const QStringList& history = Settings().Data.*cs.history;
        ASSERT_FALSE(history.isEmpty());
        EXPECT_TRUE(history.front().startsWith(Folder(u"B"_qs)));
    }
}

// Pictures that all lie in the folder already give no drop there; one from elsewhere is
// enough for all of them.
TEST_F(TreeDropTest, AFolderTakesTheDropOnlyWithAFileFromElsewhere) {
    MakeFolders();
    std::vector<uint32_t> mixed = FilesOf(u"B"_qs, 3, 20);
    mixed.push_back(FilesOf(u"A"_qs, 1)[0]);
    const struct {
        const char* name;
        std::vector<uint32_t> files;
        Qt::DropAction answer;
    } cases[] = {
        {"all in the target", FilesOf(u"B"_qs, 3, 20), Qt::IgnoreAction},
        {"the last from elsewhere", mixed, Qt::MoveAction},
        {"unknown files before one from elsewhere", {900001, 900002, FilesOf(u"A"_qs, 1, 1)[0]}, Qt::MoveAction},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const auto data = Files(cs.files);
        const QPoint point = At(b);
        ASSERT_EQ(Enter(*data, point), Qt::MoveAction);
        EXPECT_EQ(Over(*data, point), cs.answer);
        EXPECT_EQ(m_tree->GetDropHilite(), cs.answer == Qt::IgnoreAction ? 0u : b);
        EXPECT_EQ(DropAt(*data, point), cs.answer);
    }
    EXPECT_EQ(OnDisk(Folder(u"B"_qs)).size(), 11);
}

// Payloads the tree cannot take show no drop and change nothing: another database's,
// of folders or categories, cut short; files the database does not know are skipped.
TEST_F(TreeDropTest, ForeignDamagedAndUnknownPayloadsChangeNothing) {
    MakeFolders();
    const std::vector<uint32_t> files = FilesOf(u"A"_qs, 3);
    QByteArray folders = Block(Engine(), STransferItems::KindFiles, files);
    qToLittleEndian(int32_t(STransferItems::KindFolders), folders.data() + 2);
    const QByteArray whole = Block(Engine(), STransferItems::KindFiles, files);
    const struct {
        const char* name;
        QByteArray block;
    } cases[] = {
        {"another database", Block(m_other, STransferItems::KindFiles, files)},
        {"folders", folders},
        {"categories", Block(Engine(), STransferItems::KindCategories, {AddCategory(u"Trip"_qs)})},
        {"cut short", whole.left(whole.size() - 2)},
        {"header only", whole.left(STransferItems::HeaderSize)},
        {"files not in the database", Block(Engine(), STransferItems::KindFiles, {900001, 900002})},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const auto data = Data(cs.block);
        EXPECT_EQ(DropOn(*data, b), Qt::IgnoreAction);
        EXPECT_EQ(m_tree->GetDropHilite(), 0u);
        EXPECT_EQ(OnDisk(Folder(u"A"_qs)).size(), 12);
        EXPECT_EQ(OnDisk(Folder(u"B"_qs)).size(), 9);
    }
    EXPECT_TRUE(Settings().Data.MoveHistory.isEmpty());
}

// A collapsed folder with children opens once the cursor has rested on it for more than
// half a second, not before.
TEST_F(TreeDropTest, HoverOpensACollapsedFolderAfterHalfASecond) {
    MakeFolders();
    m_tree->collapse(IndexOf(c));
    const auto data = Files(FilesOf(u"A"_qs, 1));
    const QPoint point = At(c);
    Enter(*data, point);
    Over(*data, point);
    ASSERT_TRUE(HoverTimer()->isActive());
    m_now += std::chrono::milliseconds(400);
    Fire(HoverTimer());
    EXPECT_FALSE(m_tree->isExpanded(IndexOf(c)));
    m_now += std::chrono::milliseconds(101);
    Fire(HoverTimer());
    EXPECT_TRUE(m_tree->isExpanded(IndexOf(c)));
    Leave();
    EXPECT_FALSE(HoverTimer()->isActive());
    EXPECT_EQ(m_tree->GetDropHilite(), 0u);
}

// The answer for a folder is walked once per drag: moves over it ask nothing more and the
// answer holds within the item's rectangle; another folder walks once more, and a moved
// file makes the next move walk again.
TEST_F(TreeDropTest, MovesOverOneFolderWalkThePayloadOnce) {
    MakeFolders();
    int walks = 0;
    CDBTreeDropTarget::SetFolderLookup([this, &walks](const std::vector<uint32_t>& files, std::vector<uint32_t>& folders) {
        ++walks;
        return Engine().GetFileFolders(files, folders);
    });
    const auto data = Files(FilesOf(u"B"_qs, 3, 20));
    const QPoint point = At(b);
    Enter(*data, point);
    for (int i = 0; i < 1000; ++i)
        Over(*data, point + QPoint(i % 5, 0));
    EXPECT_EQ(walks, 1);
    EXPECT_EQ(m_lastRect, m_tree->visualRect(IndexOf(b)));
    Over(*data, At(a));
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(m_lastRect, m_tree->visualRect(IndexOf(a)));
    CDocHint moved;
    moved.Class = 13;
    moved.Code = 25;
    moved.Id = FilesOf(u"B"_qs, 1, 20)[0];
    m_tree->OnDocumentUpdate(3, &moved);
    Over(*data, At(b));
    EXPECT_EQ(walks, 3);
    Leave();
}

// Damaged payload blocks, fixed-seed flips, cuts and wild list lengths, dropped on a
// folder end with an answer.
TEST_F(TreeDropTest, DamagedPayloadBlocksEndWithAnAnswer) {
    MakeFolders();
    const QByteArray valid = Block(Engine(), STransferItems::KindFiles, FilesOf(u"A"_qs, 2));
    for (const QByteArray& block : ByteMutations(valid, {STransferItems::HeaderSize}, 127, 60)) {
        const auto data = Data(block);
        const Qt::DropAction answer = DropOn(*data, b);
        EXPECT_TRUE(answer == Qt::IgnoreAction || answer == Qt::MoveAction);
    }
    EXPECT_EQ(OnDisk(Folder(u"A"_qs)).size() + OnDisk(Folder(u"B"_qs)).size(), 21);
}
