// The common rules of the program's drop targets, through a target of the test's own.
#include "DragDropFixture.h"

#include "shell/IdleLock.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <optional>

namespace {

// A target that handles files and categories and keeps what it was dropped.
class RecordingTarget : public CTQOleDropTarget {
public:
    std::vector<STransferItems> drops;
    bool flagAtDrop = false;

protected:
    bool HandlesKind(int32_t kind) const override {
        return kind == STransferItems::KindFiles || kind == STransferItems::KindCategories;
    }
    Qt::DropAction OnDrop(QWidget*, const QMimeData*, Qt::DropAction action, const QPoint&) override {
        flagAtDrop = CTQOleDataSource::WasDropped();
        drops.push_back(GetPayload());
        return action;
    }
};

class DropTargetTest : public DragDropFixture {
protected:
    DropTargetTest() {
        m_target.Register(&m_widget);
        m_target.SetEngine(&Engine());
    }
    // Enters the window with the data; the action it answered, none when it refused.
    Qt::DropAction Enter(const QMimeData& data, Qt::KeyboardModifiers keys) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&m_widget, &enter);
        return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Drop(const QMimeData& data, Qt::DropAction action, Qt::KeyboardModifiers keys) {
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        drop.setDropAction(action);
        QCoreApplication::sendEvent(&m_widget, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    void Leave() {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&m_widget, &leave);
    }

    QWidget m_widget;
    RecordingTarget m_target;
};

// The target's answer to each drag: only its own database's payloads of a kind it handles,
// never while the idle work is locked; Control copies, else the drop moves.
TEST_F(DropTargetTest, TargetsTakeOnlyTheirDatabasesPayloads) {
    const std::vector<uint32_t> files = Masters();
    const uint32_t category = AddCategory(u"Trip"_qs);
    QMimeData text;
    text.setText(u"img0.jpg"_qs);
    QByteArray folders = Block(Engine(), STransferItems::KindFiles, files);
    qToLittleEndian(int32_t(STransferItems::KindFolders), folders.data() + 2);
    const struct {
        const char* name;
        QByteArray block; // empty: the text alone
        bool locked;
        Qt::KeyboardModifiers keys;
        Qt::DropAction answer;
    } cases[] = {
        {"no own format", {}, false, Qt::NoModifier, Qt::IgnoreAction},
        {"idle lock held", Block(Engine(), 1, files), true, Qt::NoModifier, Qt::IgnoreAction},
        {"another database", Block(m_other, 1, files), false, Qt::NoModifier, Qt::IgnoreAction},
        {"a kind it does not handle", folders, false, Qt::NoModifier, Qt::IgnoreAction},
        {"no payload", QByteArray(40, '\x01'), false, Qt::NoModifier, Qt::IgnoreAction},
        {"files, Control up", Block(Engine(), 1, files), false, Qt::NoModifier, Qt::MoveAction},
        {"files, Control down", Block(Engine(), 1, files), false, Qt::ControlModifier, Qt::CopyAction},
        {"categories", Block(Engine(), 3, {category}), false, Qt::ShiftModifier, Qt::MoveAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QMimeData> own = Data(c.block);
        const QMimeData& data = c.block.isEmpty() ? text : *own;
        std::optional<CIdleLock> lock;
        if (c.locked)
            lock.emplace();
        EXPECT_EQ(Enter(data, c.keys), c.answer);
        EXPECT_EQ(m_target.GetPayload().Kind == STransferItems::KindNone, c.answer == Qt::IgnoreAction);
        Leave();
        EXPECT_EQ(m_target.GetPayload().Kind, STransferItems::KindNone);
    }
    EXPECT_TRUE(m_target.drops.empty());
}

// The drop flag: a drop on one of the program's targets sets it before the target acts;
// a drag that ended elsewhere, or a drop the target refused, leaves it clear.
TEST_F(DropTargetTest, TheDropFlagTellsTheSourceWhereTheDragEnded) {
    const std::vector<uint32_t> files = Masters();
    {
        CTQOleDataSource source(&Engine());
        ASSERT_TRUE(source.SetItems(files));
        ASSERT_TRUE(source.CacheFormats(9));
        EXPECT_FALSE(CTQOleDataSource::WasDropped());
        ASSERT_EQ(Enter(*source.GetData(), Qt::ControlModifier), Qt::CopyAction);
        EXPECT_EQ(Drop(*source.GetData(), Qt::CopyAction, Qt::ControlModifier), Qt::CopyAction);
        EXPECT_TRUE(CTQOleDataSource::WasDropped());
        EXPECT_TRUE(m_target.flagAtDrop);
        ASSERT_EQ(m_target.drops.size(), 1u);
        EXPECT_EQ(m_target.drops[0].FileOids, files);
        EXPECT_EQ(m_target.GetPayload().Kind, STransferItems::KindNone);
    }
    {
        CTQOleDataSource source(&Engine());
        ASSERT_TRUE(source.SetItems(files));
        ASSERT_TRUE(source.CacheFormats(9));
        EXPECT_FALSE(CTQOleDataSource::WasDropped());
        Enter(*source.GetData(), Qt::NoModifier);
        Leave();
        EXPECT_FALSE(CTQOleDataSource::WasDropped());
    }
    {
        CTQOleDataSource source(&m_other);
        ASSERT_TRUE(source.SetItems({1}));
        ASSERT_TRUE(source.CacheFormats(1));
        Enter(*source.GetData(), Qt::NoModifier);
        EXPECT_EQ(Drop(*source.GetData(), Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
        EXPECT_FALSE(CTQOleDataSource::WasDropped());
        EXPECT_EQ(m_target.drops.size(), 1u);
    }
}

// After a drag the source tells whether files of its payload have gone from disk, as when
// another program moved them.
TEST_F(DropTargetTest, TheSourceNoticesFilesMovedAway) {
    const std::vector<uint32_t> files = Masters();
    CTQOleDataSource source(&Engine());
    EXPECT_FALSE(source.AnyFileMissing());
    ASSERT_TRUE(source.SetItems(files));
    EXPECT_FALSE(source.AnyFileMissing());
    ASSERT_TRUE(QFile::rename(Src(u"img2.jpg"_qs), Dst(u"img2.jpg"_qs)));
    EXPECT_TRUE(source.AnyFileMissing());
}

// A target that is bound to another database takes that database's payloads instead.
TEST_F(DropTargetTest, SetEngineBindsTheTargetToAnotherDatabase) {
    const std::unique_ptr<QMimeData> mine = Data(Block(Engine(), 1, {1}));
    const std::unique_ptr<QMimeData> theirs = Data(Block(m_other, 1, {1}));
    m_target.SetEngine(&m_other);
    EXPECT_EQ(Enter(*mine, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_EQ(Enter(*theirs, Qt::NoModifier), Qt::MoveAction);
    m_target.SetEngine(nullptr);
    EXPECT_EQ(Enter(*theirs, Qt::NoModifier), Qt::IgnoreAction);
}

} // namespace
