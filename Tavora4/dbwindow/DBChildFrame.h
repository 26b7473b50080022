#pragma once

#include "dbwindow/DBSplitterWnd.h"
#include "shell/TQChildFrame.h"
#include "thumbs/ThumbFrameHost.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class CDBView;
class QMdiSubWindow;

// The window of one open database: the left pane with the tabs of its trees, selections
// and preview, and the right pane with the thumbnails, side by side. The pane with the
// focus is the active view; commands reach it first and then the other pane. The windows
// inside load their keyboard tables into it while they have the focus.
class CDBChildFrame : public TQChildFrame, public CThumbFrameHost {
public:
    static constexpr uint32_t IdSwitchPanes = 32818;
    static constexpr int32_t InitialLeftWidth = 320;
    static constexpr int32_t MinimumLeftWidth = 40;
    // The hint the frame's activation sends to the document's views.
    static constexpr intptr_t ActivationHint = 15;

    // Makes the right pane of every new frame; tests set their own. An empty maker makes
    // the program's database view.
    using RightViewMaker = std::function<std::unique_ptr<CDBView>()>;
    static RightViewMaker SetRightViewMaker(RightViewMaker maker);

    CDBChildFrame();
    ~CDBChildFrame() override;

    // The left pane (a CDBRepoView) and the right one (a CDBView), both of the document.
    bool OnCreateClient(TQDocument* document) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The panes, the active one first, then the document, then the frame.
    bool RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    CDBSplitterWnd& GetSplitter() { return m_wndSplitter; }
    int32_t GetLeftPaneWidth() const;
    // The width, with the least width of the left pane, applied at once.
    void SetLeftPaneWidth(int32_t width);
    void MaximizePane(int column) { m_wndSplitter.MaximizeColumn(column); }
    void RestorePanes() { m_wndSplitter.RestoreColumns(); }
    bool IsPaneMaximized() const { return m_wndSplitter.IsColumnMaximized(); }

    // The keyboard tables, for the windows that find their frame as a host.
    void SetAccelTable(uint32_t id) override;
    void ClearAccelTable() override;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void OnFocusChanged(QWidget* now);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void SwitchPanes();
    void ActivatePane(int column);

    CDBSplitterWnd m_wndSplitter;
    QPointer<QMdiArea> m_area;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_areaWatch;
    bool m_bActive = false;
};
