#include "dbwindow/DBChildFrame.h"

#include "TQCmdUI.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBView.h"
#include "shell/DocHint.h"
#include "shell/TQDocument.h"

#include <QApplication>
#include <QMdiArea>
#include <algorithm>
#include <utility>

namespace {

// The least size of a new window: room for the left pane and the thumbnails beside it.
constexpr QSize DefaultSize(640, 480);

CDBChildFrame::RightViewMaker& Maker() {
    static CDBChildFrame::RightViewMaker maker;
    return maker;
}

} // namespace

CDBChildFrame::RightViewMaker CDBChildFrame::SetRightViewMaker(RightViewMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

CDBChildFrame::CDBChildFrame() {
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

// The panes go with the splitter, and the focus with them: that is no pane taking it, nor
// is the area's activation of another window one this frame takes part in.
CDBChildFrame::~CDBChildFrame() {
    disconnect(m_focusWatch);
    disconnect(m_areaWatch);
}

bool CDBChildFrame::OnCreateClient(TQDocument* document) {
    auto left = std::make_unique<CDBRepoView>();
    std::unique_ptr<CDBView> right = Maker() ? Maker()() : std::make_unique<CDBView>();
    m_wndSplitter.SetPane(0, left.get());
    m_wndSplitter.SetPane(1, right.get());
    setWidget(&m_wndSplitter);
    CDBRepoView* repo = left.release();
    CDBView* view = right.release();
    // Each pane belongs to the document before it is made, so that the left one registers
    // with the document's engine as it is made.
    repo->SetDocument(document);
    view->SetDocument(document);
    if (!repo->CreateView() || !view->CreateView())
        return false;
    m_wndSplitter.SetColumnInfo(0, InitialLeftWidth, 0);
    m_wndSplitter.RecalcLayout();
    SetActiveView(repo);
    m_wndSplitter.SetActivePane(repo);
    return true;
}

int32_t CDBChildFrame::GetLeftPaneWidth() const {
    int32_t ideal = 0;
    int32_t minimum = 0;
    m_wndSplitter.GetColumnInfo(0, ideal, minimum);
    return ideal;
}

void CDBChildFrame::SetLeftPaneWidth(int32_t width) {
    m_wndSplitter.SetColumnInfo(0, width, MinimumLeftWidth);
    m_wndSplitter.RecalcLayout();
}

void CDBChildFrame::SetAccelTable(uint32_t id) {
    TQChildFrame::SetAccelTable(id);
}

void CDBChildFrame::ClearAccelTable() {
    TQChildFrame::ClearAccelTable();
}

bool CDBChildFrame::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdSwitchPanes)
        return TQChildFrame::OnCmdMsg(id, code, ui);
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(true);
    else if (code == CN_COMMAND && !ui)
        SwitchPanes();
    return true;
}

bool CDBChildFrame::RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_wndSplitter.OnCmdMsg(id, code, ui))
        return true;
    TQDocument* document = GetActiveDocument();
    if (document && document->OnCmdMsg(id, code, ui))
        return true;
    return OnCmdMsg(id, code, ui);
}

void CDBChildFrame::SwitchPanes() {
    TQView* active = GetActiveView();
    if (dynamic_cast<CDBView*>(active))
        ActivatePane(0);
    else if (dynamic_cast<CDBRepoView*>(active))
        ActivatePane(1);
}

void CDBChildFrame::ActivatePane(int column) {
    if (TQView* pane = m_wndSplitter.ActivateColumn(column))
        SetActiveView(pane);
}

void CDBChildFrame::OnFocusChanged(QWidget* now) {
    if (TQView* pane = m_wndSplitter.PaneOf(now)) {
        SetActiveView(pane);
        m_wndSplitter.SetActivePane(pane);
    }
}

// Both the frame that becomes active and the one that stops being so tell their views,
// with the window that is activated.
void CDBChildFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    const bool active = window == this;
    if (!active && !m_bActive)
        return;
    m_bActive = active;
    TQView* left = m_wndSplitter.GetPane(0);
    TQDocument* document = left ? left->GetDocument() : nullptr;
    if (!document)
        return;
    CDocHint hint;
    hint.Id = active ? 1 : 0;
    hint.Param = reinterpret_cast<uintptr_t>(window);
    hint.Document = document;
    document->UpdateAllViews(nullptr, ActivationHint, &hint);
}

// A new window takes three quarters of the area, as new child windows do; the area bounds
// it.
QSize CDBChildFrame::sizeHint() const {
    const QMdiArea* area = mdiArea();
    if (!area)
        return DefaultSize;
    return QSize(std::max(DefaultSize.width(), area->width() * 3 / 4),
                 std::max(DefaultSize.height(), area->height() * 3 / 4));
}

bool CDBChildFrame::event(QEvent* event) {
    const bool handled = TQChildFrame::event(event);
    if (event->type() == QEvent::ParentChange && mdiArea() != m_area) {
        disconnect(m_areaWatch);
        m_area = mdiArea();
        if (m_area)
            m_areaWatch = connect(m_area, &QMdiArea::subWindowActivated, this,
                                  [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });
    }
    return handled;
}
