#pragma once

#include "TQWnd.h"
#include "shell/TQWorkspace.h"

#include <QPointer>
#include <QTabBar>
#include <cstdint>
#include <memory>

class CResultWnd;
class CTavoraDoc;
class IDualImageView;
class IRSFileInfoWnd;
class IRSOrgControl;
struct STQFileDescriptor;

// The left pane's content of a result window: the "Originals" list and the "View" viewer
// as two pages with their tabs at the bottom, and the file info strip below both pages.
class CRSTab : public CTQWnd {
public:
    enum EPage : int32_t { OriginalsPage = 0, ViewPage = 1 };
    enum : uint32_t { IdOriginals = 1401, IdViewer = 1402, IdInfoStrip = 1403 };

    explicit CRSTab(CResultWnd* window);
    ~CRSTab() override;

    // Makes the list, the viewer and the strip; false when one cannot be made.
    bool CreateContent();
    void Attach(CTavoraDoc* document, const CTQWorkspace& workspace);
    // Shows the page; the previous page.
    int32_t SelectPage(int32_t page);
    // For a set without originals: the list goes, with its tab, for the window's life.
    void RemoveOriginalsPage();
    int32_t GetCurrentPage() const { return m_nCurrentPage; }
    // A click on a tab: the viewer's layout and the maximised column follow the page.
    void OnTabClicked(int32_t page);
    void SaveLayout(CTQWorkspace& workspace);
    // The viewer's requests (0 to 9); what it is answered.
    intptr_t OnDualViewRequest(uintptr_t request, intptr_t column);
    // "TQDualView", which the viewer sends to the tab it lives in.
    static uint32_t DualViewMessage();

    IRSOrgControl* GetOriginals() const { return m_list.get(); }
    IDualImageView* GetViewer() const { return m_viewer.get(); }
    IRSFileInfoWnd* GetInfoStrip() const { return m_strip.get(); }
    const QTabBar& GetTabBar() const { return m_tabs; }

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    void LayoutPages();
    // The tab index of a page, -1 when its tab is gone.
    int TabOf(int32_t page) const;

    CResultWnd* m_window;
    CTavoraDoc* m_document = nullptr;
    QTabBar m_tabs;
    std::unique_ptr<IDualImageView> m_viewer;
    std::unique_ptr<IRSOrgControl> m_list;
    std::unique_ptr<IRSFileInfoWnd> m_strip;
    int m_nInfoHeight = 0;
    int32_t m_nCurrentPage = OriginalsPage;
    CTQWorkspace m_viewerLayout;
    bool m_bReMaximize = false;
    bool m_bOriginalsRemoved = false;
};
