#pragma once

#include "DragEvents.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/FakeTreeHost.h"
#include "document/DragDropFixture.h"
#include "shell/TQView.h"

#include <QTest>
#include <QTimer>

// Hands the document's hints to the tree, as the folder window does.
class TreeHintView : public TQView {
public:
    void OnUpdate(TQView*, intptr_t hint, const CDocHint* object) override {
        if (tree)
            tree->OnDocumentUpdate(hint, object);
    }
    CDBRepoTree* tree = nullptr;
};

// The drag payload's database with a shown folder tree over it, bound as on opening; the
// tree's host is faked, its document is the database's own. Drags are driven with mouse
// events on the tree's viewport, drops with drag events carrying payload blocks.
class TreeDragFixture : public DragDropFixture {
protected:
    TreeDragFixture() {
        Settings().Data.ShowFolderThumbnails = 0;
        Settings().Data.ShowDriveNodes = 0;
        m_host.engine = &Engine();
        m_host.settings = &Settings();
        m_host.document = m_document;
        CDBTreeDropTarget::SetClock([this] { return m_now; });
    }
    ~TreeDragFixture() override {
        CDBTreeDropTarget::SetClock(nullptr);
        CDBTreeDropTarget::SetFolderLookup(nullptr);
        m_hints.tree = nullptr;
        m_tree.reset();
    }

    // Builds the tree of the database's folders, every branch open.
    CDBRepoTree& Tree() {
        if (!m_tree) {
            m_tree = std::make_unique<CDBRepoTree>(m_host);
            m_tree->resize(400, 600);
            m_tree->show();
            m_tree->OnDocumentUpdate(2, nullptr);
            m_hints.tree = m_tree.get();
            m_hints.SetDocument(m_document);
        }
        EXPECT_TRUE(m_tree->Fill(&Engine(), 0));
        m_tree->expandAll();
        return *m_tree;
    }
    // A folder record below parent, which need not exist on disk.
    uint32_t Record(const QString& path, uint32_t parent = 0) {
        CTQFolder folder(CTQURI(path, true), 0, parent);
        CTQEngine& core = Engine();
        EXPECT_EQ(core.AddFolder(folder), TQErr::Ok) << path.toStdString();
        return folder.Oid();
    }
    uint32_t ParentOf(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(Engine().GetFolder(folder, record), TQErr::Ok);
        return record.ParentFolder();
    }
    QModelIndex IndexOf(uint32_t folder) { return m_tree->Model().IndexOf(m_tree->FindFolderItem(folder)); }
    QPoint At(uint32_t folder) {
        m_tree->scrollTo(IndexOf(folder));
        return m_tree->visualRect(IndexOf(folder)).center();
    }
    QWidget* Viewport() { return m_tree->viewport(); }

    // Presses on the folder and moves past the start distance: the folder drag runs.
    void StartDrag(uint32_t folder) {
        const QPoint from = At(folder);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Viewport(), from + QPoint(QApplication::startDragDistance() + 2, 0));
    }
    void MoveTo(const QPoint& point) { QTest::mouseMove(Viewport(), point); }
    void Release(const QPoint& point) { QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, point); }
    static void Fire(QTimer* timer) {
        ASSERT_TRUE(timer);
        QMetaObject::invokeMethod(timer, "timeout");
    }
    QTimer* DragTimer() { return m_tree->findChild<QTimer*>(u"folderDragTimer"_qs); }
    QTimer* HoverTimer() { return m_tree->DropTarget().findChild<QTimer*>(u"dropHoverTimer"_qs); }

    // The drag events of a drop, each answered as the tree's target answers it.
    Qt::DropAction Enter(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Enter(Viewport(), data, point, keys);
    }
    Qt::DropAction Over(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Over(Viewport(), data, point, keys, &m_lastRect);
    }
    Qt::DropAction DropAt(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Drop(Viewport(), data, point, keys);
    }
    void Leave() { DragEvents::Leave(Viewport()); }
    // Enters at the folder, moves over it and drops there.
    Qt::DropAction DropOn(const QMimeData& data, uint32_t folder, Qt::KeyboardModifiers keys = {}) {
        const QPoint point = At(folder);
        Enter(data, point, keys);
        Over(data, point, keys);
        return DropAt(data, point, keys);
    }

    FakeTreeHost m_host;
    TreeHintView m_hints;
    std::unique_ptr<CDBRepoTree> m_tree;
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    QRect m_lastRect;
};
