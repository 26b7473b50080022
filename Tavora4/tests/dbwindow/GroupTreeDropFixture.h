/*
 * Sets up the category tree so that drags can be replayed step by step and their effect on the
 * database watched. SetUp puts test functions into static hooks for the clock, the drag source and
 * the category writer, and only then loads the tree; TearDown takes them out again. Payloads are
 * built from OIDs, sent to the tree's viewport as enter, over and drop events, and judged by the
 * returned action, the tree's items and the counted writes.
 */
#pragma once

#include "DragEvents.h"
#include "GroupTreeFixture.h"
#include "OwnFormatPayload.h"
#include "dbwindow/GroupTreeDropTarget.h"
#include "document/TQOleDataSource.h"

#include <QDropEvent>
#include <QMimeData>
#include <chrono>
#include <map>

// The category tree bound to its database as on opening, its drop target driven with
// drag events that carry payload blocks; the target's clock and the drop's drag source
// are chosen by the test, and every category write is counted by OID.
class GroupTreeDropTest : public GroupTreeTest {
protected:
    void SetUp() override {
        GroupTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        CDropHover::SetClock([this] { return m_now; });
        CGroupTreeDropTarget::SetSourceLookup([this](const QDropEvent&) { return m_source; });
        CGroupTree::SetGroupWriter([this](CTQWinEngine& engine, CTQGroup& group, bool add) {
            // Makes a chosen write fail before it reaches the engine: an add is picked by name, a
            // change of an existing category by OID.
            if (add ? group.Name() == m_failAdd : group.Oid() == m_failSet)
                return TQErr::Unknown;
            // Counted before the engine is called, so a write that the engine refuses counts too,
            // while a forced failure does not.
            ++m_writes[group.Oid()];
            return add ? engine.AddGroup(group) : engine.SetGroup(group);
        });
        m_tree->OnDocumentUpdate(2, nullptr);
    }
    void TearDown() override {
        // The hooks are static and capture this fixture, so they must not outlast it.
        CGroupTree::SetGroupWriter(nullptr);
        CGroupTreeDropTarget::SetSourceLookup(nullptr);
        CDropHover::SetClock(nullptr);
        GroupTreeTest::TearDown();
    }

    std::unique_ptr<QMimeData> Payload(int32_t kind, const std::vector<uint32_t>& oids) {
        return Wrap(Block(kind, oids));
    }
    QByteArray Block(int32_t kind, const std::vector<uint32_t>& oids) {
        return OwnFormatPayload::Block(m_engine, kind, oids);
    }
    static std::unique_ptr<QMimeData> Wrap(const QByteArray& block) { return OwnFormatPayload::Data(block); }

    // A point on the category's picture.
    QPoint At(uint32_t oid) {
        QTreeWidgetItem* item = m_tree->ItemOf(oid);
        // Scrolling comes first because the item's rectangle is relative to the viewport and
        // changes with it.
        m_tree->scrollToItem(item);
        const QRect cell = m_tree->visualItemRect(item);
        return {cell.left() + 4, cell.center().y()};
    }
    QWidget* Viewport() { return m_tree->viewport(); }
    Qt::DropAction Enter(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Enter(Viewport(), data, point, keys);
    }
    Qt::DropAction Over(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Over(Viewport(), data, point, keys);
    }
    Qt::DropAction DropAt(const QMimeData& data, const QPoint& point, Qt::KeyboardModifiers keys = {}) {
        return DragEvents::Drop(Viewport(), data, point, keys);
    }
    Qt::DropAction DropOn(const QMimeData& data, uint32_t oid, Qt::KeyboardModifiers keys = {}) {
        const QPoint point = At(oid);
        Enter(data, point, keys);
        Over(data, point, keys);
        return DropAt(data, point, keys);
    }
    // The tree's own drag of the category, dropped on the target.
    Qt::DropAction DragCategory(uint32_t source, uint32_t target) {
        m_tree->SelectCategory(source);
        m_tree->SetDraggedCategory(source);
        const auto data = Payload(STransferItems::KindCategories, {source});
        return DropOn(*data, target);
    }
    uint32_t ChildNamed(uint32_t parent, const QString& name) {
        const CTQGroup group = Category(parent);
        for (uint32_t child : group.Children())
            if (Category(child).Name() == name)
                return child;
        return 0;
    }
    uint32_t ItemParent(uint32_t oid) {
        // Gives 0 both for a top-level category and for one without an item.
        QTreeWidgetItem* item = m_tree->FindCategoryItem(oid);
        return item && item->parent() ? m_tree->OidOf(item->parent()) : 0;
    }
    // Looks before reading, so that asking about a category adds no entry to the map.
    int Writes(uint32_t oid) { return m_writes.count(oid) ? m_writes[oid] : 0; }

    // Stands still until a test moves it on, so hover times do not depend on how fast the test
    // runs.
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    QObject* m_source = nullptr;
    std::map<uint32_t, int> m_writes;
    QString m_failAdd;
    uint32_t m_failSet = 0;
};
