#pragma once

#include "builder/SelDefWnd.h"
#include "dbwindow/SelDefEditor.h"

// The selection builder's in-place template editor as the selection-template pane's
// editor: the pane's calls go to the one editor window it owns.
class CSelDefWndEditor : public ISelDefEditor {
public:
    QWidget* Window() override { return &m_window; }
    bool Create(QWidget* parent, uint32_t id) override;
    void SetEngine(CTQWinEngine* engine) override { m_window.SetEngine(engine); }
    uint32_t SetSelector(uint32_t selector) override { return m_window.SetSelector(selector); }
    uint32_t GetSelector() const override { return m_window.GetSelector(); }
    uint32_t Save() override { return m_window.Save(); }
    uint32_t Reset() override { return m_window.Reset(); }
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override { return m_window.OnCmdMsg(id, code, ui); }

    CSelDefWnd& EditorWindow() { return m_window; }

private:
    CSelDefWnd m_window;
};
