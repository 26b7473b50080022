// Dragging thumbnails out of their window: what the drag offers, and what the database
// keeps after the drop, as another program or one of the program's own targets took it.
#include "ThumbDragDropFixture.h"

#include "shell/IdleLock.h"

#include <QCursor>
#include <QFile>
#include <optional>

// The runner plays the receiver and takes two of the three selected files off the disk in each
// case, so the cases differ only in the action returned and in MarkDropped. A record goes when its
// file is gone, unless the action was a copy or one of the program's own targets took the drop.
TEST_F(ThumbDragDropTest, AMoveRemovesOnlyTheFilesThatLeftTheDiskForAnotherProgram) {
    const struct {
        const char* name;
        Qt::DropAction action;
        bool ownTarget;
        bool removed;
    } cases[] = {
        {"moved by another program", Qt::MoveAction, false, true},
        {"moved onto one of the program's targets", Qt::MoveAction, true, false},
        {"copied", Qt::CopyAction, false, false},
        {"no action, yet the files left", Qt::IgnoreAction, false, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs three files still on the disk: round 0 takes positions 0 to 2, round 3
        // positions 9 to 11.
        const std::vector<uint32_t> files = Here({3 * round, 3 * round + 1, 3 * round + 2});
        ++round;
        m_window.SelectFiles(files);
        drag = [&](CTQOleDataSource&) {
            // As a file manager would: two of the three files go.
            EXPECT_TRUE(QFile::remove(FilePath(files[0])));
            EXPECT_TRUE(QFile::remove(FilePath(files[1])));
            if (c.ownTarget)
                CTQOleDataSource::MarkDropped();
            return c.action;
        };
        // True even in the last case, where the runner answers IgnoreAction but files have left.
        // The next test gets false for the same answer with its file still in place.
        EXPECT_TRUE(Control().BeginDrag());
        EXPECT_EQ(dragged, files);
        EXPECT_TRUE(offered.contains(CTQOleDataSource::Format()));
        EXPECT_TRUE(offered.contains(QString::fromLatin1(CTQOleDataSource::FileListFormat)));
        EXPECT_EQ(Catalogued(files[0]), !c.removed);
        EXPECT_EQ(Catalogued(files[1]), !c.removed);
        EXPECT_TRUE(Catalogued(files[2]));
        EXPECT_FALSE(Control().IsDragging());
        EXPECT_TRUE(Control().GetRedraw());
    }
    EXPECT_TRUE(coaches.empty());
}

TEST_F(ThumbDragDropTest, ADragWithoutActionInsideAWindowInAnotherOrderExplainsTheLightTable) {
    m_window.SetSortPreset(QString());
    m_window.SelectFiles(Here({2}));
    QCursor::setPos(Viewport()->mapToGlobal(Viewport()->rect().center()));
    // No drag function is set, so the runner returns IgnoreAction and no file leaves the disk. The
    // coach needs both the cursor over the viewport and an order other than the light table's.
    EXPECT_FALSE(Control().BeginDrag());
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{CThumbControlEx::NoEffectPause});
    EXPECT_EQ(coaches, std::vector<uint32_t>{CThumbControlEx::LightTableCoachId});
    EXPECT_TRUE(Catalogued(m_here[2]));

    // Ended outside the control, or in light-table order, the drag explains nothing.
    coaches.clear();
    QCursor::setPos(Viewport()->mapToGlobal(QPoint(-50, -50)));
    EXPECT_FALSE(Control().BeginDrag());
    m_window.SetSortPreset(LightTablePreset());
    QCursor::setPos(Viewport()->mapToGlobal(Viewport()->rect().center()));
    EXPECT_FALSE(Control().BeginDrag());
    EXPECT_TRUE(coaches.empty());
}

TEST_F(ThumbDragDropTest, NoDragStartsOnAReadOnlyDatabaseUnderTheIdleLockOrWhileRenaming) {
    m_window.SelectFiles(Here({1}));
    {
        CIdleLock busy;
        EXPECT_FALSE(Control().BeginDrag());
    }
    ASSERT_TRUE(Control().BeginRename(1, 1));
    EXPECT_FALSE(Control().BeginDrag());
    // The runner counts its calls, so zero shows that both refusals came before the drag itself
    // was run.
    EXPECT_EQ(drags, 0);

    // The window gives up its files before the engine under it is closed and reopened read-only;
    // ShowHere then fills it again.
    m_window.Clear();
    m_engine.Close();
    CTQEngine::STQCreateInfo info;
    info.Path = m_dbDir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    ASSERT_FALSE(m_engine.IsMutable());
    ShowHere();
    m_window.SelectFiles(Here({1}));
    EXPECT_FALSE(Control().BeginDrag());
    EXPECT_EQ(drags, 0);
}
