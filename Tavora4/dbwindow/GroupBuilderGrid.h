#pragma once

#include "TQFGWnd.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CCmdUI;
class CGroupBuilderDropTarget;
class CTQWinEngine;
class IGroupBuilderHost;
class QMenu;

// The grid of the expression builder: the columns OR, AND and NOT under a fixed header and
// 19 body rows, each row holding at most one category (its full name, on the category's
// colour). Categories are dropped in from the category tree; nothing is typed. Every change
// of the cells is reported, so that the builder makes the formula again.
class CGroupBuilderGrid : public CTQFGWnd {
public:
    static constexpr uint32_t ControlId = 1000;
    static constexpr int32_t ColumnCount = 3;
    static constexpr int32_t RowCount = 20;
    enum ECommand : uint32_t { IdRemoveRow = 35391, IdClear = 35392 };
    // The builder's menu, whose first pop-up is the grid's context menu.
    static constexpr uint32_t MenuId = 6392;

    CGroupBuilderGrid(CTQWinEngine* engine, IGroupBuilderHost& host);
    ~CGroupBuilderGrid() override;

    void SetEngine(CTQWinEngine* engine);
    CTQWinEngine* GetEngine() const { return m_pEngine; }
    IGroupBuilderHost& Host() const { return m_host; }
    CGroupBuilderDropTarget* DropTarget() const { return m_pDropTarget.get(); }
    // Called after each change of the cells by a drop or a command.
    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    void AfterCreate() override;
    // The remove-row and clear commands: true when the id is one of them.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The context menu: the builder's commands, each enabled as the builder (the grid's
    // parent, which carries out the chosen one) answers.
    std::unique_ptr<QMenu> BuildContextMenu() const;

    void OLEStartDragFG(const QMimeData* data, int32_t* allowedEffects) override;
    void OLEDragOverFG(const QMimeData* data, int32_t* effect, int16_t button, int16_t shift, float x,
                       float y, int16_t state) override;
    void OLEDragDropFG(const QMimeData* data, int32_t* effect, int16_t button, int16_t shift, float x,
                       float y) override;
    void BeforeEditFG(int32_t row, int32_t col, int32_t* cancel) override;
    void StartEditFG(int32_t row, int32_t col, int32_t* cancel) override;
    void ValidateEditFG(int32_t row, int32_t col, int32_t* cancel) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsCommandEnabled(uint32_t id) const;
    void RemoveCurrentRow();
    void ClearCells();
    void SetColumnWidths();
    QPoint ToPixels(float x, float y) const;

    CTQWinEngine* m_pEngine;
    IGroupBuilderHost& m_host;
    std::unique_ptr<CGroupBuilderDropTarget> m_pDropTarget;
    std::function<void()> m_changed;
};
