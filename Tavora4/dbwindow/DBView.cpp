/*
 * Shows one content at a time under a caption and a tool bar: thumbnails of a folder, a category
 * or bookmarks, a template editor or an info page, with an optional panel on the right. OnCreate
 * makes all these windows once, and ActivateContent later only switches between them. m_content
 * names the one shown and steers focus, painting, selection and commands. The panel's width and
 * visibility live in the profile from constructor to destructor, while the content windows
 * exchange their settings with the workspace.
 */
#include "dbwindow/DBView.h"

#include "KSWindowMessage.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"
#include "shell/TQWorkspace.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbOCContainer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// The view's One-Click bar is always the bar it made.
IThumbOCContainer* OneClickBarOf(const std::unique_ptr<QWidget>& panel) {
    // The cast is unchecked and relies on OnCreate putting a CThumbOCContainer into the panel. An
    // empty pointer gives null, which callers have to test.
    return static_cast<IThumbOCContainer*>(panel.get());
}

constexpr intptr_t ActivationHint = 15;
const QString ProfileSection = u"OCC"_qs;
const QString WidthKey = u"Width"_qs;
const QString VisibleKey = u"Visible"_qs;

// The layout record's group of thumbnail sizes of a content: folders, categories,
// bookmarks.
int SizeGroupOf(int32_t content) {
    switch (content) {
    case ITavoraDBView::FolderContent: return 0;
    case ITavoraDBView::CategoryContent: return 1;
    case ITavoraDBView::BookmarkContent: return 2;
    // Contents without thumbnails have no group; GetScaleForDisplayMode answers 1.0 for them.
    default: return -1;
    }
}

// A zoom factor, or minus a fixed thumbnail size in pixels when negative; anything else is no scale.
bool IsScale(double value) {
    // 1.5 can be a zoom factor and -1 is the smallest fixed size, one pixel. 0, -0.5, infinity and
    // NaN are all refused.
    return std::isfinite(value) && ((value > 0.0 && value <= CDBView::MaxScale) ||
                                    (value <= -1.0 && value >= -CDBView::MaxFixedSize));
}

} // namespace

uint32_t CDBView::PanelMessage() {
    // Registered at the first call and kept, so later calls return the same number without
    // registering again.
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbOCCMsg"_qs);
    return message;
}

uint32_t CDBView::SideBySideMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"KSSBSWndWndMsg"_qs);
    return message;
}

CDBView::CDBView() : m_toolBar(std::make_unique<CTQToolBar>()) {
    const int width = CTQProfile::GetInt(ProfileSection, WidthKey, DefaultPanelWidth);
    // A stored width out of range gives the default, not the nearest limit.
    m_panelWidth = width < MinPanelWidth || width > MaxPanelWidth ? DefaultPanelWidth : width;
    m_panelVisible = CTQProfile::GetInt(ProfileSection, VisibleKey, 0) == 1;
}

CDBView::~CDBView() {
    CTQProfile::WriteInt(ProfileSection, WidthKey, m_panelWidth);
    CTQProfile::WriteInt(ProfileSection, VisibleKey, m_panelVisible ? 1 : 0);
    // Reset in the body, so that both are destroyed while the view's other members still exist.
    m_sideBySide.reset();
    m_panel.reset();
}

int CDBView::OnCreate() {
    CTQWinEngine* engine = GetWinEngine();
    CTavoraDoc* document = GetDocument();
    m_caption.setObjectName(u"Caption"_qs);
    if (!m_caption.Create(WS_CHILD | WS_VISIBLE, {}, this, CaptionId))
        return -1;
    const std::pair<CThumbWindow*, int32_t> windows[] = {
        {&m_folderWindow, ContentFolder}, {&m_categoryWindow, ContentCategory}, {&m_bookmarksWindow, ContentBookmarks}};
    for (const auto& [window, kind] : windows) {
        if (!window->CreateFor(kind, this, {}))
            return -1;
        window->SetDocument(document);
        window->AttachEngine(engine);
    }
    m_selTempl.setObjectName(u"SelTempl"_qs);
    // The engine comes before Create, because the pane creates its editor from within Create.
    m_selTempl.SetEngine(engine);
    if (!m_selTempl.Create(WS_CHILD | WS_VISIBLE, {}, this, SelTemplId))
        return -1;
    m_info.setObjectName(u"Info"_qs);
    m_info.SetEngine(engine);
    if (!m_info.Create(WS_CHILD | WS_VISIBLE, {}, this, InfoId))
        return -1;
    CTQWnd::Place(&m_rebar, WS_CHILD | WS_VISIBLE, {}, this, ReBarId);
    if (!CreateToolBar())
        return -1;
    // A new bar height shifts the top edge of each content window, so the whole view is laid out
    // again.
    m_rebar.SetHeightChanged([this](int) {
        RecalcLayout();
        update();
        m_rebar.ShrinkBand(1);
    });
    m_rebar.show();
    // A bar that cannot be made leaves the view without one.
    if (auto bar = std::make_unique<CThumbOCContainer>(engine, document); bar->Create(this, PanelId)) {
        bar->setObjectName(u"OCContainer"_qs);
        bar->setEnabled(m_panelVisible);
        bar->setVisible(m_panelVisible);
        m_panel = std::move(bar);
    }
    // From here on RecalcLayout counts the tool bar; a resize that arrives during creation is laid
    // out without it.
    m_created = true;
    ShowContentWindows();
    RecalcLayout();
    return 0;
}

void CDBView::RecalcLayout() {
    const int clientWidth = width();
    const int clientHeight = height();
    const bool panel = m_panel && m_panelVisible;
    // With a client width of 1000 and a panel of 200 the content is 802 wide. The panel starts at
    // 802 and ends at 1002, so its last 2 pixels fall outside the client area.
    const int contentWidth = panel ? clientWidth - m_panelWidth + 2 : clientWidth;
    int top = 0;
    if (m_captionVisible) {
        m_caption.show();
        m_caption.setGeometry(0, 0, contentWidth, m_caption.GetHeight());
        top = m_caption.GetHeight();
    } else {
        m_caption.hide();
    }
    if (m_created) {
        m_rebar.setGeometry(0, top, contentWidth, m_rebar.GetBarHeight());
        top += m_rebar.GetBarHeight();
    }
    QWidget* contents[] = {&m_folderWindow, &m_categoryWindow, &m_bookmarksWindow, &m_selTempl, &m_info};
    // Hidden windows get the same rectangle as the shown one, so a change of content needs no new
    // layout. If caption and bar take 56 of a height of 40, the height becomes 0 instead of -16.
    for (QWidget* content : contents)
        content->setGeometry(0, top, contentWidth, std::max(clientHeight - top, 0));
    m_rebar.update();
    if (panel)
        m_panel->setGeometry(contentWidth, 0, m_panelWidth, clientHeight + 1);
    // The drop-down list keeps inside the main window.
    if (const CMainFrame* frame = CMainFrame::Get(); frame && frame->isAncestorOf(&m_sortBox)) {
        // If the box starts at 900 in a frame 1000 wide, there is room for 100, and a wider list
        // is cut to a minimum of 100. A box outside the main window keeps its list width.
        const int left = m_sortBox.mapTo(frame, QPoint(0, 0)).x();
        const int room = frame->width() - left;
        m_sortBox.view()->setMinimumWidth(left + SortBoxDropWidth > frame->width() ? std::max(room, 0)
                                                                                    : SortBoxDropWidth);
    }
}

void CDBView::resizeEvent(QResizeEvent*) {
    RecalcLayout();
}

void CDBView::focusInEvent(QFocusEvent*) {
    RecalcLayout();
    switch (m_content) {
    case FolderContent:
    case CategoryContent:
    // WindowOf is not null here, as these three cases are the ones it answers with a window.
    case BookmarkContent: WindowOf(m_content)->setFocus(); break;
    case InfoContent: m_info.setFocus(); break;
    case TemplateContent: m_selTempl.setFocus(); break;
    default: break;
    }
}

// With nothing to show the view is the application's background.
void CDBView::paintEvent(QPaintEvent*) {
    if (m_content != NoContent)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

// Null marks a content without thumbnails. Callers rely on that, for example to disable the sort
// box.
CThumbWindow* CDBView::WindowOf(int32_t content) {
    switch (content) {
    case FolderContent: return &m_folderWindow;
    case CategoryContent: return &m_categoryWindow;
    case BookmarkContent: return &m_bookmarksWindow;
    default: return nullptr;
    }
}

CThumbWindow* CDBView::GetActiveThumbWindow() {
    return WindowOf(m_content);
}

QObject* CDBView::GetThumbWindow(int32_t content) {
    // A content that is not shown gives null, although its window exists.
    return content == m_content ? WindowOf(content) : nullptr;
}

void CDBView::ActivateContent(int32_t content) {
    if (content == m_content)
        return;
    // Leaving the template editor stores its edits. Activating the content already shown returns
    // above and saves nothing.
    if (m_content == TemplateContent)
        m_selTempl.SaveSelector();
    if (CTavoraDoc* document = GetDocument()) {
        // Sent before m_content changes, so a view that asks this one during the update still gets
        // the old content.
        const CDocHint hint;
        document->UpdateAllViews(nullptr, ActivationHint, &hint);
    }
    m_content = content;
    ShowContentWindows();
    // The sort box and the caption are shared by the three thumbnail windows, so they are filled
    // again from the one now shown. The info page and the template editor leave them as they are.
    if (CThumbWindow* window = GetActiveThumbWindow()) {
        SelectSortBoxEntry(window->GetSortPreset());
        m_caption.SetFiltered(window->IsFilterActive());
        UpdateCountText();
    }
    update();
}

void CDBView::ShowContentWindows() {
    const std::pair<QWidget*, int32_t> windows[] = {{&m_folderWindow, FolderContent},
                                                   {&m_categoryWindow, CategoryContent},
                                                   {&m_info, InfoContent},
                                                   {&m_bookmarksWindow, BookmarkContent},
                                                   {&m_selTempl, TemplateContent}};
    for (const auto& [window, content] : windows) {
        // Refreshed ahead of setVisible, so that the page does not come up with old data.
        if (content == m_content && content == InfoContent)
            m_info.Refresh();
        window->setEnabled(content == m_content);
        window->setVisible(content == m_content);
    }
    m_rebar.setEnabled(m_content != InfoContent);
    // The template editor keeps the tool bar enabled, but sorting needs a thumbnail window.
    m_sortBox.setEnabled(WindowOf(m_content) != nullptr);
}

void CDBView::SelectSortBoxEntry(const QString& name) {
    // MatchFixedString compares the whole text without regard to case. A preset that is not in the
    // list leaves the box on its old entry.
    const int index = m_sortBox.findText(name, Qt::MatchFixedString);
    if (index >= 0)
        m_sortBox.setCurrentIndex(index);
}

void CDBView::EnableView(bool enable) {
    setEnabled(enable);
    m_caption.SetShown(enable);
    // Enabling the view later does not bring the content back; it stays empty until one is
    // activated.
    if (!enable)
        ActivateContent(NoContent);
}

void CDBView::SetCaptionTexts(const QString& title, const QString& description) {
    m_caption.SetShown(true);
    m_caption.SetTitle(title);
    m_caption.SetDescription(description);
    // The subtitle and the counts belong to what was shown before and must not stand beside the
    // new title.
    m_caption.SetSubtitle(QString());
    m_caption.SetCountAndSize(0, 0);
}

uint32_t CDBView::GetFocusedFile() {
    CThumbWindow* window = GetActiveThumbWindow();
    return window ? window->GetFocusedFile() : 0;
}

bool CDBView::IsFocusWhereFolderOpens(uint32_t folder) {
    // The file is compared only when both folder members match, so a file noted for another folder
    // cannot make this true. Any content other than the folder gives false.
    return folder != 0 && m_content == FolderContent && folder == m_folder && folder == m_openedAtFirstFolder &&
           m_folderWindow.GetFocusedFile() == m_openedAtFirstFile;
}

uint32_t CDBView::GetFolderFocusedFile() {
    // Asks the folder window even while another content is shown, unlike GetFocusedFile.
    return m_folderWindow.GetFocusedFile();
}

void CDBView::SelectFile(uint32_t file) {
    if (CThumbWindow* window = GetActiveThumbWindow())
        window->FocusFile(file, true);
}

void CDBView::ShowFileInFolderView(uint32_t file) {
    ActivateContent(FolderContent);
    m_folderWindow.FocusFile(file, true);
}

void CDBView::GetSelectedFiles(std::vector<uint32_t>& files) {
    // Emptied first, so that a content without thumbnails gives an empty list and not the caller's
    // old entries.
    files.clear();
    if (CThumbWindow* window = GetActiveThumbWindow())
        CollectSelection(*window, files);
}

bool CDBView::CollectSelection(CThumbWindow& window, std::vector<uint32_t>& files) {
    return window.GetSelectedFiles(files);
}

// A selection that is not empty has a focused file, or a selected item where the grid
// looks first.
bool CDBView::AnyFileSelected() {
    CThumbWindow* window = GetActiveThumbWindow();
    if (!window)
        return false;
    if (window->GetFocusedFile() != 0)
        return true;
    const CThumbControlEx* control = window->GetThumbControl();
    // Index 0 is a real item, hence the comparison with 0 included. The answer comes without
    // collecting the whole selection.
    return control && control->GetFirstSelected() >= 0;
}

double CDBView::GetScaleForDisplayMode(int32_t mode) const {
    const int group = SizeGroupOf(m_content);
    const CTavoraDoc* document = GetDocument();
    // Both indexes have to be checked before the table is read. Bookmarks in mode 1 read row 2,
    // column 1; a missing document or a stored value that is no scale also gives 1.0.
    if (group < 0 || !document || mode < 0 || mode >= CTQWorkspace::ThumbModes)
        return 1.0;
    const double value = document->m_Workspace.m_ThumbSizes[size_t(group)][size_t(mode)];
    return IsScale(value) ? value : 1.0;
}

bool CDBView::ApplyWindowSettings(const CTQWorkspace& workspace) {
    // An exception ends the restoring where it stands: windows already done keep their new
    // settings, and the result is still true.
    try {
        m_folderWindow.ApplySettings(workspace);
        m_categoryWindow.ApplySettings(workspace);
        m_bookmarksWindow.ApplySettings(workspace);
        m_selTempl.ApplyWindowSettings(workspace);
        m_folderWindow.SetPanelOptions(workspace.m_nPanelSize0, workspace.m_bPanelVisible0, workspace.m_nPanelValue0);
        m_categoryWindow.SetPanelOptions(workspace.m_nPanelSize1, workspace.m_bPanelVisible1,
                                         workspace.m_nPanelValue1);
        m_bookmarksWindow.SetPanelOptions(workspace.m_nPanelSize2, workspace.m_bPanelVisible2,
                                          workspace.m_nPanelValue2);
        // A layout that names no folder opens with the info page.
        ActivateContent(workspace.m_nFolderOID != 0 ? FolderContent : InfoContent);
    } catch (...) {
    }
    return true;
}

void CDBView::StoreWindowSettings(CTQWorkspace& workspace) {
    m_folderWindow.StoreSettings(workspace);
    m_categoryWindow.StoreSettings(workspace);
    m_bookmarksWindow.StoreSettings(workspace);
    m_selTempl.StoreWindowSettings(workspace);
    // The workspace keeps these values in separately numbered members, so a table of pointers lets
    // one loop fill them for all three windows.
    const struct {
        CThumbWindow* Window;
        int32_t* Size;
        int32_t* Visible;
        int32_t* Value;
        int32_t* Flags;
    } panels[] = {
        {&m_folderWindow, &workspace.m_nPanelSize0, &workspace.m_bPanelVisible0, &workspace.m_nPanelValue0,
         &workspace.m_nPanelFlags0},
        {&m_categoryWindow, &workspace.m_nPanelSize1, &workspace.m_bPanelVisible1, &workspace.m_nPanelValue1,
         &workspace.m_nPanelFlags1},
        {&m_bookmarksWindow, &workspace.m_nPanelSize2, &workspace.m_bPanelVisible2, &workspace.m_nPanelValue2,
         &workspace.m_nPanelFlags2},
    };
    for (const auto& panel : panels) {
        // GetPanelOptions gives a bool and an unsigned value, while the workspace holds both as
        // int32_t, so they pass through locals.
        bool shown = false;
        uint32_t flags = 0;
        panel.Window->GetPanelOptions(*panel.Size, shown, *panel.Value, flags);
        *panel.Visible = shown ? 1 : 0;
        *panel.Flags = int32_t(flags);
    }
}

void CDBView::PrepareClose() {
    // Closing does not go through ActivateContent, so an open template has to be stored here.
    if (m_content == TemplateContent)
        m_selTempl.SaveSelector();
    m_sideBySide.reset();
    RememberLastActive();
}

bool CDBView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The order sets the priority: caption, shown content, panel, the view's own commands, base
    // class. The first that returns true ends the routing, so an id known to two of them reaches
    // only the earlier one.
    if (m_caption.OnCmdMsg(id, code, ui))
        return true;
    if (CThumbWindow* window = GetActiveThumbWindow(); window && window->OnCmdMsg(id, code, ui))
        return true;
    if (m_content == TemplateContent && m_selTempl.OnCmdMsg(id, code, ui))
        return true;
    if (m_content == InfoContent && m_info.OnCmdMsg(id, code, ui))
        return true;
    // The panel is asked whenever it exists, even while it is hidden.
    if (IThumbOCContainer* bar = OneClickBarOf(m_panel); bar && bar->OnCmdMsg(id, code, ui))
        return true;
    // OnViewCommand has only a flag to tell an update from a command, so other codes go straight
    // to the base class.
    if ((code == CN_UPDATE_COMMAND_UI || code == CN_COMMAND) && OnViewCommand(id, code == CN_UPDATE_COMMAND_UI, ui))
        return true;
    return CTQBaseView::OnCmdMsg(id, code, ui);
}

int64_t CDBView::EngineStamp() const {
    const CTQWinEngine* engine = GetWinEngine();
    // 0 also stands for a view without an engine.
    return engine ? engine->LastUpdate() : 0;
}

void CDBView::Beep() {
    QApplication::beep();
}
