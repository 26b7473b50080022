// Dropping thumbnails back on their window reorders them: what the drag is refused, where
// the files land, what order is stored for the content and what the user sees meanwhile.
#include "ThumbDragDropFixture.h"

#include "shell/IdleLock.h"
#include "thumbs/ThumbControlExDropTarget.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <optional>

namespace {

// Grab converts to Format_RGB32, whose pixels read back with alpha 0xFF, so the colour compared
// with them has to be opaque too.
constexpr QRgb Yellow = 0xFFFFFF00;

} // namespace

// A refusal has to hold at each stage: enter, move and drop are all sent even after the enter was
// refused, and the order must then still be m_here.
TEST_F(ThumbDragDropTest, TheControlRefusesWhatItCannotReorder) {
    const uint32_t category = m_category;
    const struct {
        const char* name;
        QByteArray block;
        bool lightTable;
        bool locked;
        Qt::KeyboardModifiers keys;
        Qt::DropAction enter;
    } cases[] = {
        {"files of another database", Block(m_other, STransferItems::KindFiles, {1, 2}), true, false, {}, Qt::IgnoreAction},
        {"categories", Block(m_engine, STransferItems::KindCategories, {category}), true, false, {}, Qt::IgnoreAction},
        {"not in light-table order", Block(m_engine, STransferItems::KindFiles, Here({1})), false, false, {}, Qt::IgnoreAction},
        {"idle lock held", Block(m_engine, STransferItems::KindFiles, Here({1})), true, true, {}, Qt::IgnoreAction},
        {"own files", Block(m_engine, STransferItems::KindFiles, Here({1})), true, false, {}, Qt::MoveAction},
        {"own files with Control", Block(m_engine, STransferItems::KindFiles, Here({1})), true, false,
         Qt::ControlModifier, Qt::CopyAction},
    };
    const QString light = LightTablePreset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.SetSortPreset(c.lightTable ? light : QString());
        // Held across all three events and released only before the order is read, so the lock is
        // in force when the drop arrives as well.
        std::optional<CIdleLock> lock;
        if (c.locked)
            lock.emplace();
        const std::unique_ptr<QMimeData> data = Data(c.block);
        EXPECT_EQ(Enter(*data, LeftHalf(0), c.keys), c.enter);
        const bool taken = c.enter != Qt::IgnoreAction;
        // Over an item a drag moves, Control or not.
        EXPECT_EQ(Move(*data, LeftHalf(0), c.keys), taken ? Qt::MoveAction : Qt::IgnoreAction);
        // Only taken or refused is compared here, because Drop presets the event to CopyAction
        // with Control and to MoveAction without it.
        EXPECT_EQ(Drop(*data, LeftHalf(0), c.keys) != Qt::IgnoreAction, taken);
        lock.reset();
        // File 1 dropped on the left half of item 0 goes before it, giving 1, 0, 2 and so on.
        EXPECT_EQ(Shown(), taken ? Here({1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) : m_here);
        ShowHere();
    }
}

// The dragged files leave their places and go in as one block, in the order of the payload rather
// than of the grid: 5, 2 stays 5, 2. When 3, 7, 9 are dropped on 7, itself part of the block, they
// gather where 3 stood, so 4, 5 and 6 move behind them. A payload file that the window doesn't
// show is skipped and the rest still move.
TEST_F(ThumbDragDropTest, DroppedFilesLandBeforeOrAfterTheItemInTheirDraggedOrder) {
    const int last = kHere - 1;
    const struct {
        const char* name;
        std::vector<uint32_t> files;
        bool right;
        int on;
        std::vector<uint32_t> order;
    } cases[] = {
        {"right half of the last item", Here({5, 2}), true, last, Here({0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 5, 2})},
        {"left half of the first item", Here({7, 3}), false, 0, Here({7, 3, 0, 1, 2, 4, 5, 6, 8, 9, 10, 11})},
        {"a selection on one of its own items", Here({3, 7, 9}), false, 7, Here({0, 1, 2, 3, 7, 9, 4, 5, 6, 8, 10, 11})},
        {"right half of a middle item", Here({0, 11}), true, 4, Here({1, 2, 3, 4, 0, 11, 5, 6, 7, 8, 9, 10})},
        {"a file not shown is passed over", {m_away[0], m_here[1]}, false, 3, Here({0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected orders all start from m_here, so the result of the case before must not
        // carry over.
        ShowHere();
        EXPECT_EQ(DragTo(c.files, c.right ? RightHalf(c.on) : LeftHalf(c.on)), Qt::MoveAction);
        EXPECT_EQ(Shown(), c.order);
        EXPECT_TRUE(Control().IsManualOrder());
        // The focus goes by position, not by file: after the first case it is at index 11, which
        // now holds file 2.
        EXPECT_EQ(Control().GetFocusIndex(), c.on);
        // Looking up each file has to agree with the new order, which fails if the lookup still
        // holds positions from before the move.
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(Control().FindFileIndex(c.order[i]), int(i));
    }
}

// Each kind of content is reordered by the same drag, then the store is read back. The result set
// is reordered on screen like the others but leaves nothing stored.
TEST_F(ThumbDragDropTest, TheNewOrderIsStoredForTheFolderTheCategoryAndTheBookmarksOnly) {
    const struct {
        const char* name;
        int32_t kind;
        CTQEngine::EBlobStoreID store;
        bool stores;
    } cases[] = {
        {"folder", ContentFolder, CTQEngine::StoreSort1, true},
        {"category", ContentCategory, CTQEngine::StoreSort2, true},
        {"bookmarks", ContentBookmarks, CTQEngine::StoreSort3, true},
        {"result set", ContentResultSet, CTQEngine::StoreSort1, false},
    };
    const QString light = LightTablePreset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.SetContentKind(c.kind);
        // Bookmarks and the result set have no id of their own here and are shown with content 0.
        const uint32_t content = c.kind == ContentFolder ? m_folder : c.kind == ContentCategory ? m_category : 0;
        const std::vector<uint32_t> files =
            c.kind == ContentCategory ? std::vector<uint32_t>{m_here[0], m_here[1], m_away[0]} : m_here;
        m_window.ShowFiles(files, content, 1.0);
        m_window.SetSortPreset(light);
        // Read after the preset is set, since sorting may already have changed the order passed to
        // ShowFiles.
        const std::vector<uint32_t> before = Shown();
        // Index 2 is the last item of the three-file category, so there a, b, c becomes b, c, a;
        // the longer lists have items after it.
        ASSERT_EQ(DragTo({before[0]}, RightHalf(2)), Qt::MoveAction);
        const std::vector<uint32_t> after = Shown();
        EXPECT_NE(after, before);
        // The bookmarks' order is kept under key 1, although they were shown with content 0.
        const uint32_t key = c.kind == ContentBookmarks ? 1 : content;
        EXPECT_EQ(Stored(c.store, key), c.stores ? after : std::vector<uint32_t>());
    }
    // Key 0 is the content that the bookmarks and the result set were shown with; an order found
    // under it would have been stored by mistake.
    EXPECT_TRUE(Stored(CTQEngine::StoreSort1, 0).empty());
    EXPECT_TRUE(Stored(CTQEngine::StoreSort3, 0).empty());
}

TEST_F(ThumbDragDropTest, TheMarkerShowsLeftOfTheCellUnderTheDragAndGoesWhenItLeaves) {
    const std::unique_ptr<QMimeData> data = Files(Here({0}));
    ASSERT_EQ(Enter(*data, LeftHalf(4)), Qt::MoveAction);
    ASSERT_EQ(Move(*data, LeftHalf(4)), Qt::MoveAction);
    const QRect cell = Cell(4);
    const QRect marker = Control().GetDropTarget().GetMarker();
    // The marker fills the four columns just left of the cell and reaches two pixels past it above
    // and below. From the left the columns are white, yellow, yellow, black.
    EXPECT_EQ(marker, QRect(cell.left() - 4, cell.top() - 2, 4, cell.height() + 4));
    QImage shot = Grab();
    const int middle = cell.center().y();
    EXPECT_EQ(shot.pixel(cell.left() - 2, middle), Yellow);
    EXPECT_EQ(shot.pixel(cell.left() - 4, middle), 0xFFFFFFFF) << "white edge on the left";
    EXPECT_EQ(shot.pixel(cell.left() - 1, middle), 0xFF000000) << "black edge on the right";
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            yellow += shot.pixel(x, y) == Yellow ? 1 : 0;
    // Two yellow columns, each without the marker's top and bottom row. The whole viewport is
    // counted, so a second marker or one left behind would raise the sum.
    EXPECT_EQ(yellow, 2 * (marker.height() - 2)) << "no marker elsewhere";

    // The right half of the same cell puts the marker on its other side, so the old strip has to
    // be repainted as well as the new one drawn.
    ASSERT_EQ(Move(*data, RightHalf(4)), Qt::MoveAction);
    shot = Grab();
    EXPECT_NE(shot.pixel(cell.left() - 2, middle), Yellow) << "the old place is cleaned";
    EXPECT_EQ(shot.pixel(cell.right() + 3, middle), Yellow);

    Leave();
    EXPECT_TRUE(Control().GetDropTarget().GetMarker().isEmpty());
    shot = Grab();
    EXPECT_NE(shot.pixel(cell.right() + 3, middle), Yellow);
}

TEST_F(ThumbDragDropTest, ADragNearTheBottomEdgeScrollsOneRow) {
    m_window.resize(320, 160);
    QCoreApplication::processEvents();
    // With at least two rows out of view, a scroll by more than one row would show in the top row
    // and not be cut off by the end of the list.
    ASSERT_GT(Control().GetRowCount(), Control().GetVisibleRowCount() + 1);
    const std::unique_ptr<QMimeData> data = Files(Here({0}));
    const int height = Viewport()->height();
    ASSERT_EQ(Enter(*data, {20, height / 2}), Qt::MoveAction);
    EXPECT_EQ(Control().GetTopRow(), 0);
    // The top row is read straight after the event, so the scroll must happen while the move is
    // handled. Five pixels from the bottom takes it from 0 to 1, the middle leaves it at 1, and
    // five pixels from the top brings it back to 0.
    Move(*data, {20, height - 5});
    EXPECT_EQ(Control().GetTopRow(), 1);
    Move(*data, {20, height / 2});
    EXPECT_EQ(Control().GetTopRow(), 1);
    Move(*data, {20, 5});
    EXPECT_EQ(Control().GetTopRow(), 0);
    Leave();
}

// Cut, flipped and lengthened payloads end in an answer, accepted only for what reads as
// files of this database.
TEST_F(ThumbDragDropTest, DamagedPayloadsAreRefusedWithoutHarm) {
    const QByteArray valid = Block(m_engine, STransferItems::KindFiles, Here({0, 1, 2}));
    std::vector<QByteArray> blocks;
    // Starts with an empty block and stops short of the full length, so each of these is truly
    // cut.
    for (qsizetype cut = 0; cut < valid.size(); cut += 3)
        blocks.push_back(valid.left(cut));
    // A fixed seed gives the same damaged blocks on each run, so a failure can be repeated.
    QRandomGenerator random(153);
    for (int i = 0; i < 200; ++i) {
        QByteArray flipped = valid;
        // Flips exactly one bit of one byte. The block may still read as files of this database,
        // which is why the loop below accepts either answer.
        flipped[random.bounded(int(flipped.size()))] ^= char(1 << random.bounded(8));
        blocks.push_back(flipped);
    }
    QByteArray wild = valid;
    // Puts a huge value into the four bytes right after the header, while the block keeps its
    // length.
    qToLittleEndian(uint32_t(0x7FFFFFF0), wild.data() + STransferItems::HeaderSize);
    blocks.push_back(wild);
    QByteArray version = valid;
    qToLittleEndian(uint16_t(4), version.data());
    const std::unique_ptr<QMimeData> newer = Data(version);
    EXPECT_EQ(Enter(*newer, LeftHalf(0)), Qt::IgnoreAction) << "another version";
    EXPECT_EQ(Drop(*newer, LeftHalf(0)), Qt::IgnoreAction);
    QByteArray noise(64, '\0');
    for (char& c : noise)
        c = char(random.bounded(256));
    blocks.push_back(noise);
    // These blocks are entered and moved but never dropped, so the number of files shown has to
    // stay the same whichever answer was given.
    for (const QByteArray& block : blocks) {
        const std::unique_ptr<QMimeData> data = Data(block);
        const Qt::DropAction action = Enter(*data, LeftHalf(0));
        EXPECT_TRUE(action == Qt::IgnoreAction || action == Qt::MoveAction);
        Move(*data, LeftHalf(0));
        Leave();
        ASSERT_EQ(Shown().size(), size_t(kHere));
    }
}
