// Dragging a folder of the tree onto another folder.
#include "TreeDragFixture.h"

#include <QLabel>
#include <QScrollBar>

namespace {

class FolderDragTest : public TreeDragFixture {
protected:
    // "r" with "a" (with a1, a1/a2 and a1/a2/a3), "s" and the off-line "o".
    void MakeRecords() {
        const QString root = m_env.Home() + u"/r"_qs;
        r = Record(root);
        a = Record(root + u"/a"_qs, r);
        a1 = Record(root + u"/a/a1"_qs, a);
        a2 = Record(root + u"/a/a1/a2"_qs, a1);
        a3 = Record(root + u"/a/a1/a2/a3"_qs, a2);
        s = Record(root + u"/s"_qs, r);
        o = Record(root + u"/o"_qs, r);
        m_host.offline.insert(o);
    }
    // Nothing of a drag is left: no picture, no highlight, the mouse free.
    void ExpectDragGone() {
        EXPECT_FALSE(m_tree->IsFolderDragging());
        EXPECT_EQ(m_tree->DragImage(), nullptr);
        EXPECT_EQ(m_tree->GetDropHilite(), 0u);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_FALSE(DragTimer()->isActive());
    }

    uint32_t r = 0, a = 0, a1 = 0, a2 = 0, a3 = 0, s = 0, o = 0;
};

} // namespace

// A press and a move past the start distance on a writable folder grab the mouse and
// show the folder's picture under the cursor.
TEST_F(FolderDragTest, PressAndMoveOnAWritableFolderStartsTheDragWithItsPicture) {
    MakeRecords();
    Tree();
    StartDrag(a);
    ASSERT_TRUE(m_tree->IsFolderDragging());
    EXPECT_EQ(m_tree->GetSelectedFolder(), a);
    EXPECT_EQ(QWidget::mouseGrabber(), Viewport());
    ASSERT_NE(m_tree->DragImage(), nullptr);
    EXPECT_TRUE(m_tree->DragImage()->isVisible());
    EXPECT_FALSE(m_tree->DragImage()->pixmap().isNull());
    Release(At(a));
    ExpectDragGone();
}

// No drag starts where the folder cannot be changed.
TEST_F(FolderDragTest, NoDragStartsOnAFolderThatCannotBeChanged) {
    MakeRecords();
    const struct {
        const char* name;
        bool canModify;
        bool readOnly;
        uint32_t driveType;
        bool starts;
    } cases[] = {
        {"writable fixed drive", true, false, 3, true},
        {"the document cannot modify", false, false, 3, false},
        {"read-only on a removable drive", true, true, 2, false},
        {"writable removable drive", true, false, 2, true},
        {"CD-ROM", true, false, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.canModify = c.canModify;
        m_host.readOnly = c.readOnly ? std::set<uint32_t>{a} : std::set<uint32_t>{};
        m_host.driveTypes = {{m_env.Home() + u"/r"_qs, c.driveType}};
        Tree();
        StartDrag(a);
        EXPECT_EQ(m_tree->IsFolderDragging(), c.starts);
        Release(At(a));
        ExpectDragGone();
    }
}

// The folder is refused on itself, its parent and anywhere inside its own sub-tree (a
// copy into it would copy itself without end), and on an off-line folder; a refused
// target shows no highlight and the no-entry cursor, and its release asks nothing.
TEST_F(FolderDragTest, RefusedTargetsShowNoHighlightAndTheirReleaseDoesNothing) {
    MakeRecords();
    const struct {
        const char* name;
        uint32_t target;
        bool accepted;
    } targets[] = {
        {"itself", a, false},
        {"its parent", r, false},
        {"a direct child", a1, false},
        {"a grandchild", a2, false},
        {"a great-grandchild", a3, false},
        {"an off-line folder", o, false},
        {"a sibling", s, true},
    };
    for (const auto operation : {IDBRepoTreeHost::FolderOperationCopy, IDBRepoTreeHost::FolderOperationMove})
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(t.name) + (operation == IDBRepoTreeHost::FolderOperationCopy ? " copy" : " move"));
            m_host.folderOperation = IDBRepoTreeHost::FolderOperationCancel;
            m_host.calls.clear();
            Tree();
            const uint32_t target = t.target;
            StartDrag(a);
            MoveTo(At(target));
            EXPECT_EQ(m_tree->GetDropHilite(), t.accepted ? target : 0u);
            EXPECT_EQ(Viewport()->cursor().shape(), t.accepted ? Qt::ArrowCursor : Qt::ForbiddenCursor);
            m_host.folderOperation = operation;
            if (!t.accepted) {
                Release(At(target));
                EXPECT_TRUE(m_host.Calls(u"AskFolderOperation"_qs).isEmpty());
                EXPECT_EQ(ParentOf(a), r);
            } else {
                m_tree->CancelFolderDrag();
            }
            ExpectDragGone();
        }
}

// Escape, a focus loss and the window's deactivation end the drag as if it never began.
TEST_F(FolderDragTest, EscapeFocusLossAndDeactivationCancelTheDrag) {
    MakeRecords();
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Escape", [this] { QTest::keyClick(m_tree.get(), Qt::Key_Escape); }},
        {"focus loss",
         [this] {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(m_tree.get(), &out);
         }},
        {"deactivation",
         [this] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(m_tree->window(), &deactivate);
         }},
    };
    m_host.folderOperation = IDBRepoTreeHost::FolderOperationMove;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.calls.clear();
        Tree();
        StartDrag(a);
        MoveTo(At(s));
        ASSERT_EQ(m_tree->GetDropHilite(), s);
        c.cancel();
        ExpectDragGone();
        Release(At(s));
        EXPECT_TRUE(m_host.Calls(u"AskFolderOperation"_qs).isEmpty());
        EXPECT_EQ(ParentOf(a), r);
    }
}

// A release away from every folder of the tree copies nothing.
TEST_F(FolderDragTest, ReleaseOutsideTheTreeDoesNothing) {
    MakeRecords();
    m_host.folderOperation = IDBRepoTreeHost::FolderOperationCopy;
    Tree();
    StartDrag(a);
    MoveTo(At(s));
    const QPoint outside(Viewport()->width() + 50, Viewport()->height() + 50);
    MoveTo(outside);
    EXPECT_EQ(m_tree->GetDropHilite(), 0u);
    Release(outside);
    ExpectDragGone();
    EXPECT_TRUE(m_host.Calls(u"AskFolderOperation"_qs).isEmpty());
}

// Resting on a collapsed folder with children starts the drag timer with 200 ms; its first tick
// opens the folder and stops it.
TEST_F(FolderDragTest, TheDragTimerOpensACollapsedFolderOnItsFirstTick) {
    MakeRecords();
    const uint32_t t = Record(m_env.Home() + u"/t"_qs);
    const uint32_t t1 = Record(m_env.Home() + u"/t/t1"_qs, t);
    Tree();
    m_tree->collapse(IndexOf(t));
    StartDrag(a);
    MoveTo(At(t));
    ASSERT_EQ(m_tree->GetDropHilite(), t);
    EXPECT_TRUE(DragTimer()->isActive());
    EXPECT_EQ(DragTimer()->interval(), CDBRepoTree::DragTimerFirstMs);
    EXPECT_FALSE(m_tree->isExpanded(IndexOf(t)));
    Fire(DragTimer());
    EXPECT_TRUE(m_tree->isExpanded(IndexOf(t)));
    EXPECT_TRUE(m_tree->visualRect(IndexOf(t1)).isValid());
    EXPECT_FALSE(DragTimer()->isActive());
    m_tree->CancelFolderDrag();
}

// Near the bottom edge each tick scrolls a line, at 100 ms after the first.
TEST_F(FolderDragTest, TheDragTimerScrollsNearTheEdge) {
    MakeRecords();
    for (int i = 0; i < 60; ++i)
        Record(m_env.Home() + u"/many/f%1"_qs.arg(i, 2, 10, QChar(u'0')));
    Tree();
    m_tree->scrollToTop();
    StartDrag(a);
    MoveTo(QPoint(20, Viewport()->height() - 5));
    ASSERT_TRUE(DragTimer()->isActive());
    const int before = m_tree->verticalScrollBar()->value();
    Fire(DragTimer());
    EXPECT_GT(m_tree->verticalScrollBar()->value(), before);
    EXPECT_EQ(DragTimer()->interval(), CDBRepoTree::DragTimerNextMs);
    m_tree->CancelFolderDrag();
}

class FolderDragDiskTest : public TreeDragFixture {
protected:
    // "2005" with a picture and two sub-folders of one picture each, and an empty "Archive".
    void MakeFolders() {
        WriteJpegs(Folder(u"2005"_qs), 1);
        WriteJpegs(Folder(u"2005/x"_qs), 1, 1);
        WriteJpegs(Folder(u"2005/y"_qs), 1, 2);
        ASSERT_TRUE(QDir().mkpath(Folder(u"Archive"_qs)));
        ASSERT_EQ(Scan(Folder(u"2005"_qs), true), 10001u);
        ASSERT_EQ(Scan(Folder(u"Archive"_qs)), 10001u);
        year = FolderOid(Folder(u"2005"_qs));
        archive = FolderOid(Folder(u"Archive"_qs));
        ASSERT_NE(year, 0u);
        ASSERT_NE(archive, 0u);
    }
    void DragYearOntoArchive(IDBRepoTreeHost::EFolderOperation operation) {
        m_host.folderOperation = operation;
        Tree();
        StartDrag(year);
        MoveTo(At(archive));
        ASSERT_EQ(m_tree->GetDropHilite(), archive);
        Release(At(archive));
        QCoreApplication::processEvents();
    }
    // The folder's item sits under the item of the parent folder.
    bool ShownUnder(const QString& path, uint32_t parent) {
        const CDBRepoTree::Item* item = m_tree->FindFolderItem(FolderOid(path));
        return item && item->Parent == m_tree->FindFolderItem(parent);
    }

    uint32_t year = 0, archive = 0;
};

// Copied onto "Archive", "2005" and its sub-folders are there on disk, in the database
// and in the tree, which selects the target; the source stays.
TEST_F(FolderDragDiskTest, CopiedFolderAppearsUnderTheTargetWithItsSubFolders) {
    MakeFolders();
    DragYearOntoArchive(IDBRepoTreeHost::FolderOperationCopy);
    EXPECT_EQ(m_host.Calls(u"AskFolderOperation"_qs),
              QStringList{u"AskFolderOperation %1/ %2/"_qs.arg(Folder(u"2005"_qs), Folder(u"Archive"_qs))});
    for (const QString& name : {u"2005"_qs, u"2005/x"_qs, u"2005/y"_qs}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(OnDisk(Folder(u"Archive/"_qs + name)).size(), 1);
        EXPECT_EQ(Names(Folder(u"Archive/"_qs + name)).size(), 1);
    }
    EXPECT_TRUE(ShownUnder(Folder(u"Archive/2005"_qs), archive));
    EXPECT_TRUE(ShownUnder(Folder(u"Archive/2005/x"_qs), FolderOid(Folder(u"Archive/2005"_qs))));
    EXPECT_EQ(OnDisk(Folder(u"2005/x"_qs)).size(), 1);
    EXPECT_NE(m_tree->FindFolderItem(year), nullptr);
    EXPECT_EQ(m_tree->GetSelectedFolder(), archive);
}

// Moved, "2005" leaves its old place on disk, in the database and in the tree.
TEST_F(FolderDragDiskTest, MovedFolderLeavesItsOldPlace) {
    MakeFolders();
    DragYearOntoArchive(IDBRepoTreeHost::FolderOperationMove);
    EXPECT_EQ(OnDisk(Folder(u"Archive/2005/y"_qs)).size(), 1);
    EXPECT_TRUE(ShownUnder(Folder(u"Archive/2005/y"_qs), FolderOid(Folder(u"Archive/2005"_qs))));
    EXPECT_FALSE(QDir(Folder(u"2005"_qs)).exists());
    EXPECT_EQ(FolderOid(Folder(u"2005"_qs)), 0u);
    const CDBRepoTree::Item* old = m_tree->FindFolderItem(year);
    EXPECT_TRUE(!old || old->Parent == m_tree->FindFolderItem(archive));
}

// Cancelling the question leaves both folders as they were.
TEST_F(FolderDragDiskTest, CancelledQuestionChangesNothing) {
    MakeFolders();
    DragYearOntoArchive(IDBRepoTreeHost::FolderOperationCancel);
    EXPECT_EQ(m_host.Calls(u"AskFolderOperation"_qs).size(), 1);
    EXPECT_TRUE(OnDisk(Folder(u"Archive"_qs)).isEmpty());
    EXPECT_FALSE(QDir(Folder(u"Archive/2005"_qs)).exists());
    EXPECT_EQ(OnDisk(Folder(u"2005"_qs)).size(), 1);
}

namespace {

// The pixels of the folder's row in the highlight colour of either colour group.
int HighlightPixels(CDBRepoTree& tree, const QRect& row) {
    const QImage shot = tree.viewport()->grab(row).toImage();
    const QRgb active = tree.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = tree.palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == active || shot.pixel(x, y) == inactive;
    return count;
}

} // namespace

// The accepted target is drawn highlighted while the cursor rests on it, a refused one
// is not, and the highlight goes with the drag.
TEST_F(FolderDragTest, TheTargetRowShowsTheHighlight) {
    MakeRecords();
    Tree();
    const QRect sibling = m_tree->visualRect(IndexOf(s));
    const QRect child = m_tree->visualRect(IndexOf(a1));
    EXPECT_EQ(HighlightPixels(*m_tree, sibling), 0);
    StartDrag(a);
    MoveTo(At(a1));
    EXPECT_EQ(HighlightPixels(*m_tree, child), 0);
    MoveTo(At(s));
    EXPECT_GT(HighlightPixels(*m_tree, sibling), sibling.width() * sibling.height() / 4);
    QTest::keyClick(m_tree.get(), Qt::Key_Escape);
    EXPECT_EQ(HighlightPixels(*m_tree, sibling), 0);
}
