#pragma once

#include "dbwindow/GroupBuilderHost.h"
#include "dbwindow/GroupBuilderPane.h"

#include <memory>

class CGroupBuilder;
class CGroupTree;
class CGroupWindow;

// The expression builder as the category window holds it: the builder's window below the
// tree, its size reports handed to the window, its key table loaded into the window's
// database frame while it has the focus and its coach messages shown over the window.
class CGroupWindowBuilder : public IGroupBuilderPane, public IGroupBuilderHost {
public:
    // The program's builder for a category window; none for another parent or when the
    // builder's window cannot be made.
    static std::unique_ptr<IGroupBuilderPane> Make(CGroupTree& tree, QWidget* parent);

    CGroupWindowBuilder(CGroupTree& tree, CGroupWindow& window);
    ~CGroupWindowBuilder() override;

    QWidget* Widget() override;
    void SetMinimized(bool minimized) override;
    bool IsMinimized() const override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void SetEngine(CTQWinEngine* engine) override;

    void OnBuilderMessage(uintptr_t wParam, intptr_t lParam) override;
    void SetAccelTable(uint32_t id) override;
    void ClearAccelTable() override;
    void ShowCoachMessage(uint32_t id) override;

private:
    CGroupWindow& m_window;
    std::unique_ptr<CGroupBuilder> m_pBuilder;
};
