#pragma once

#include <QTableView>
#include <cstdint>

class CVSFlexGrid;
class QMimeData;

// The table view inside a grid: it raises the grid's mouse, key, edit and OLE drag
// events around Qt's own handling, in grid rows and columns and in twips from the grid's
// top-left corner.
class CVSFlexGridView : public QTableView {
public:
    explicit CVSFlexGridView(CVSFlexGrid* grid);

    // Where a point of the viewport lies in the grid widget.
    QPoint ToGrid(QPoint inViewport) const;
    // Scrolls to the index with the scroll ranges of the rows the view has now, not of
    // those it had at its last delayed layout.
    void ScrollToNow(const QModelIndex& index, ScrollHint hint = EnsureVisible);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct MouseArgs {
        int16_t button;
        int16_t shift;
        float x;
        float y;
    };
    MouseArgs Args(const QMouseEvent* event, Qt::MouseButtons buttons) const;
    // Raises OLEDragOver (state 0 or 2) and accepts the effect the handler leaves.
    void DragOver(QDragMoveEvent* event, int16_t state);
    // Takes the drop action the handler's effect allows, or ignores the event.
    static void Answer(QDropEvent* event, int32_t effect);
    bool WouldEdit(EditTrigger trigger, const QEvent* event) const;
    // A press on a node's marker, or Left and Right on a node in the first column, which
    // collapse and expand it; true when it did.
    bool ToggledByMouse(const QMouseEvent* event);
    bool ToggledByKey(const QKeyEvent* event);

    CVSFlexGrid* m_grid;
};
