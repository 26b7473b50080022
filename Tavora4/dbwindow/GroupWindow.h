#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDBChildFrame;
class CDBReBar;
class CGroupTree;
class CGroupTreeDocHost;
class CTQToolBar;
class CTQWinEngine;
class IGroupBuilderPane;
class QWidget;

// The category window of the categories tab: the category tool bar in its band bar at the
// top, the category tree in the middle and the expression builder at the bottom. The
// builder's height and minimised state live in the profile; Back and Next walk the
// document's category history. The window is how the left pane and the document show,
// select, load and save the category of the tab.
class CGroupWindow : public CDBPaneWindow {
public:
    static constexpr uint32_t WindowId = 1202;
    static constexpr uint32_t TreeId = 110;
    static constexpr uint32_t RebarId = 109;
    static constexpr uint32_t ToolBarId = 148;
    static constexpr uint32_t BuilderId = 1752;
    enum ECommand : uint32_t { IdMaximizeView = 32779, IdHistoryBack = 34237, IdHistoryNext = 34238 };
    // The builder's report of a change of its size: wParam 0 with lParam the tracked
    // rectangle (a CRect), wParam 1 after it was minimised or restored.
    static constexpr uint32_t BuilderMessage = 0x0400 + 1;
    enum EBuilderReport : uintptr_t { BuilderTracked = 0, BuilderMinimized = 1 };
    static constexpr int DefaultBuilderHeight = 250;
    static constexpr int MinimizedBuilderHeight = 21;

    // The builder below the tree, made when the window is created; none leaves the tree
    // the whole height below the bar.
    using BuilderMaker = std::function<std::unique_ptr<IGroupBuilderPane>(CGroupTree& tree, QWidget* parent)>;
    static BuilderMaker& Builder();
    // The history dialog over the document's category history with the entry preselected:
    // true for OK with a chosen category. The program's "History" dialog unless replaced;
    // empty, the arrows of Back and Next do nothing.
    using HistoryDialog = std::function<bool(CTQWinEngine& engine, const std::vector<uint32_t>& history,
                                             uint32_t preselect, uint32_t& chosen, QWidget* parent)>;
    static HistoryDialog& History();

    CGroupWindow();
    ~CGroupWindow() override;

    // The OID of the tree's selected category, 0 when none is selected.
    virtual uint32_t GetSelectedCategory();
    // Selects the category's item, brings it into view and shows its files.
    virtual bool SelectCategory(uint32_t category);
    // The category's files in the right pane, recorded in the history.
    virtual void ShowCategory(uint32_t category);

    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override;
    void SaveState(CTQWorkspace& workspace) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;
    void RecalcLayout();

    CTavoraDoc* GetDocument() const { return m_pDocument; }
    CDBChildFrame* GetFrame() const;
    CGroupTree* GetTree() const { return m_pTree.get(); }
    CTQToolBar* GetToolBar() const { return m_pToolBar.get(); }
    CDBReBar* GetRebar() const { return m_pRebar.get(); }
    IGroupBuilderPane* GetBuilder() const { return m_pBuilder.get(); }
    // The height of the expanded builder, kept while it is minimised.
    int GetBuilderHeight() const { return m_nBuilderHeight; }
    // The builder's report of its new size or state, as a direct call.
    void OnBuilderReport(uintptr_t report, intptr_t rect);

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool CreateToolBar();
    void CreateBuilder();
    void StoreBuilderState() const;
    bool OnOwnCmdMsg(uint32_t id, bool update, CCmdUI* ui);
    void OnMaximize(bool update, CCmdUI* ui);
    void OnHistory(bool back, bool update, CCmdUI* ui);
    intptr_t OnDropDown(intptr_t lParam);
    void OnHistoryDropDown(bool back);

    std::unique_ptr<CGroupTreeDocHost> m_pHost;
    std::unique_ptr<CGroupTree> m_pTree;
    std::unique_ptr<CDBReBar> m_pRebar;
    std::unique_ptr<CTQToolBar> m_pToolBar;
    std::unique_ptr<IGroupBuilderPane> m_pBuilder;
    int m_nBuilderHeight = DefaultBuilderHeight;
    // The stored state, written back as it was read while there is no builder.
    bool m_bBuilderMinimized = false;
    CTavoraDoc* m_pDocument = nullptr;
};
