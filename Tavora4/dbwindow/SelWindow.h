#pragma once

#include "dbwindow/DBPaneWindow.h"
#include "dbwindow/DBReBar.h"

#include <cstdint>
#include <memory>

class CDBChildFrame;
class CSelTree;
class CSelTreeDocHost;
class CTQToolBar;

// The selection window of the selections tab: a tool bar over the tree of the bookmarks,
// the selection templates, the persistent results and the result history.
class CSelWindow : public CDBPaneWindow {
public:
    enum EId : uint32_t { IdReBar = 125, IdToolBarBand = 124, ToolBarId = 717 };
    enum ECommand : uint32_t { IdNewSelection = 32889, IdSelectionBuilder = 32890 };

    CSelWindow();
    ~CSelWindow() override;

    // The entry id of the selected result history entry, 0 when another or none is selected.
    virtual int32_t GetSelectedHistoryEntry();
    // The OID of the selected persistent result, 0 when another or none is selected.
    virtual uint32_t GetSelectedPersistentSelection();
    virtual bool IsBookmarksSelected();

    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The tool bar's buttons from the commands' states.
    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;

    CTavoraDoc* GetDocument() const { return m_pDocument; }
    CSelTree* GetTree() const { return m_pTree.get(); }
    CTQToolBar* GetToolBar() const { return m_toolBar.get(); }
    CDBReBar& ReBar() { return m_rebar; }

protected:
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool CreateToolBar();
    void LayOut();
    bool OwnCommand(uint32_t id, int code, CCmdUI* ui);
    bool CanRunSelectionBuilder() const;
    void RunSelectionBuilder();

    std::unique_ptr<CSelTreeDocHost> m_pHost;
    std::unique_ptr<CSelTree> m_pTree;
    CDBReBar m_rebar;
    std::unique_ptr<CTQToolBar> m_toolBar;
    CTavoraDoc* m_pDocument = nullptr;
};
