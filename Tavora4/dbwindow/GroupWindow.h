#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <cstdint>
#include <memory>

class CDBChildFrame;
class CGroupTree;
class CGroupTreeDocHost;

// The category window of the categories tab: for now the category tree alone, filling the
// window, loaded when the database's layout is taken and given the document's updates and
// the commands on the route.
class CGroupWindow : public CDBPaneWindow {
public:
    static constexpr uint32_t TreeId = 110;

    CGroupWindow();
    ~CGroupWindow() override;

    // The OID of the tree's selected category, 0 when none is selected.
    virtual uint32_t GetSelectedCategory();
    virtual bool SelectCategory(uint32_t category);
    // The category's files in the right pane, recorded in the history.
    virtual void ShowCategory(uint32_t category);

    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    CTavoraDoc* GetDocument() const { return m_pDocument; }
    CDBChildFrame* GetFrame() const;
    CGroupTree* GetTree() const { return m_pTree.get(); }

protected:
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::unique_ptr<CGroupTreeDocHost> m_pHost;
    std::unique_ptr<CGroupTree> m_pTree;
    CTavoraDoc* m_pDocument = nullptr;
};
