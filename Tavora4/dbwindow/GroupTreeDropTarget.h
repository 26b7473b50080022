#pragma once

#include "dbwindow/DropHover.h"
#include "document/TQOleDropTarget.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

class CGroupTree;
class CTQGroup;
class QDropEvent;
class QTreeWidgetItem;

// The category tree's drop target. Files of the same database dropped on a category are
// assigned to it (Control copies; a move also takes them out of the category whose
// thumbnails they were dragged from); a category dragged from the tree itself and dropped
// on another is copied, referred to, moved or reordered as the operation dialog says.
// Hovering near the edges scrolls, hovering over a collapsed category for half a second
// opens it.
class CGroupTreeDropTarget : public CTQOleDropTarget {
public:
    // The window the drag of a drop event started in; null for another program.
    using SourceLookup = std::function<QObject*(const QDropEvent& event)>;
    static constexpr uint32_t FormulaQuestion = 6018;
    static constexpr uint32_t DropCoach = 12989;

    CGroupTreeDropTarget();
    ~CGroupTreeDropTarget() override;

    void SetTree(CGroupTree* tree) { m_pTree = tree; }
    // The hover's scrolling and opening at the point; the action the point would take.
    Qt::DropAction OnDragScroll(QWidget* window, Qt::KeyboardModifiers keys, const QPoint& point);

    // How a drop's drag source is found; an empty one asks the event.
    static void SetSourceLookup(SourceLookup lookup);

protected:
    bool HandlesKind(int32_t kind) const override;
    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                               const QPoint& point) override;
    Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                              const QPoint& point) override;
    void OnDragLeave(QWidget* window) override;
    Qt::DropAction OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                          const QPoint& point) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The item whose picture or label lies under the point.
    QTreeWidgetItem* HitItem(const QPoint& point) const;
    bool IsCandidate(const QTreeWidgetItem* item) const;
    Qt::DropAction Hover(Qt::KeyboardModifiers keys, const QPoint& point);
    bool DropCategory(QTreeWidgetItem* dropItem, const QPoint& point);
    bool WalksIntoSource(const CTQGroup& target, uint32_t source);
    bool DropFiles(uint32_t target, Qt::DropAction action);
    bool MoveFiles(CTQGroup& source, CTQGroup& target);
    bool CopyFiles(CTQGroup& target);
    // Whether the drag started in the right pane's thumbnails of the category.
    bool DraggedFrom(uint32_t category) const;
    void Log(const QString& text, uint32_t code, int line) const;

    CGroupTree* m_pTree = nullptr;
    CDropHover m_hover;
    QPointer<QObject> m_dropSource;
};
