// The commands the view answers itself: the levels of detail, the sort direction, the
// light-table reset, the One-Click panel, the maximised pane, the side-by-side window and
// context help.
#include "dbwindow/DBView.h"

#include "DlgPrompt.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "TQToolBar.h"
#include "dbwindow/DBChildFrame.h"
#include "document/TavoraDoc.h"
#include "KSWindowMessageEvent.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"
#include "thumbs/DlgThumbLens.h"

#include <QApplication>
#include <cmath>

namespace {

constexpr uint32_t HelpContextCommand = 1;
constexpr uint32_t InfoHelpContext = 1;
constexpr uint32_t TemplateHelpContext = 145072;
constexpr uint32_t ViewHelpContext = 59649;

} // namespace

// Serves three kinds of call: with update and ui it sets the state of the command's item, with
// neither it runs the command, and any other combination changes nothing. The result tells whether
// the id belongs to the view, not whether something was done, so a command that finds no window
// still returns true.
bool CDBView::OnViewCommand(uint32_t id, bool update, CCmdUI* ui) {
    if (OnDisplayMode(id, update, ui))
        return true;
    // A command item only asks whether the command has a handler.
    const bool run = !update && !ui;
    // May be null, so the cases that use it test it first.
    CThumbWindow* window = GetActiveThumbWindow();
    switch (id) {
    case SortDirectionCommand:
        if (update && ui) {
            ui->Enable(true);
            // The check mark shows the active window's keep flag, the same flag that
            // ToggleSortDirection inverts.
            ui->SetCheck(window && window->GetKeepFlag() ? 1 : 0);
        } else if (run) {
            ToggleSortDirection();
        }
        return true;
    case LightTableResetCommand:
        if (update && ui) {
            const CTQWinEngine* engine = GetWinEngine();
            // The reset writes an order to the database, so it is offered only while the database
            // can be written.
            ui->Enable(engine && engine->IsMutable());
        } else if (run) {
            ResetLightTable();
        }
        return true;
    case PanelCommand:
        if (update && ui) {
            ui->Enable(true);
            ui->SetCheck(m_panelVisible ? 1 : 0);
        } else if (run) {
            TogglePanel();
        }
        return true;
    case ThumbSizeCommand:
        if (update && ui)
            ui->Enable(HasThumbLens());
        else if (run)
            AdjustThumbSize();
        return true;
    case FilterMenuCommand:
        if (update && ui)
            ui->Enable(true);
        else if (run)
            ShowDropDown(EditFiltersCommand);
        return true;
    case SideBySideCommand:
        if (update && ui)
            ui->Enable(bool(CSideBySideWindow::GetMaker()));
        else if (run)
            ShowSideBySide();
        return true;
    case SideBySideConfigCommand:
        if (update && ui)
            ui->Enable(bool(CSideBySideWindow::GetConfigDialog()));
        else if (run)
            ConfigureSideBySide();
        return true;
    case SideBySideResetCommand:
        if (update && ui)
            ui->Enable(m_sideBySide != nullptr);
        else if (run)
            ResetSideBySide();
        return true;
    case MaximizeCommand:
        if (update && ui) {
            const auto* frame = dynamic_cast<const CDBChildFrame*>(GetParentFrame());
            ui->SetCheck(frame && frame->IsPaneMaximized() ? 1 : 0);
            // The template pane can be maximised without a thumbnail window; other content needs a
            // visible one.
            ui->Enable(m_content == TemplateContent || (window && window->isVisible()));
        } else if (run) {
            ToggleMaximized();
        }
        return true;
    default: return false;
    }
}

// Translates the three commands into modes 0, 1 and 2. False for other ids lets OnViewCommand go
// on to its own switch.
bool CDBView::OnDisplayMode(uint32_t id, bool update, CCmdUI* ui) {
    int32_t mode = 0;
    switch (id) {
    case CompactModeCommand: mode = 0; break;
    case DetailedModeCommand: mode = 1; break;
    case MinimalModeCommand: mode = 2; break;
    default: return false;
    }
    if (update && ui) {
        const CThumbWindow* window = GetActiveThumbWindow();
        const bool shown = window && window->isVisible();
        ui->Enable(shown);
        ui->SetCheck(shown && window->GetDisplayMode() == mode ? 1 : 0);
    } else if (!update && !ui) {
        SetDisplayMode(mode);
    }
    return true;
}

void CDBView::SetDisplayMode(int32_t mode) {
    ShowCoachMessage(DisplayModeCoachMessage);
    CThumbWindow* window = GetActiveThumbWindow();
    if (!window)
        return;
    if (NeedsReload(*window)) {
        ShowContentAgain();
        // Showing the content again may change which window is active, so the pointer is fetched
        // anew before it is used.
        window = GetActiveThumbWindow();
        if (!window)
            return;
    }
    window->SetDisplayMode(mode, GetScaleForDisplayMode(mode));
}

bool CDBView::NeedsReload(CThumbWindow&) {
    return false;
}

void CDBView::ToggleSortDirection() {
    CThumbWindow* window = GetActiveThumbWindow();
    if (!window)
        return;
    // The flag must be flipped before the preset is applied, because applying it shows the content
    // again in the resulting order.
    window->SetKeepFlag(!window->GetKeepFlag());
    ApplySortPreset();
}

// Saves the files in the order the active window shows them as the manual order of the shown
// folder, category or the bookmarks. Any answer but Yes, or a failure to get the shown files,
// leaves the stored order as it was.
void CDBView::ResetLightTable() {
    ShowCoachMessage(LightTableCoachMessage);
    if (TQMessageBox::Show(LoadTavora4String(LightTableQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CThumbWindow* window = GetActiveThumbWindow();
    CTQWinEngine* engine = GetWinEngine();
    std::vector<uint32_t> files;
    if (!window || !engine || !window->GetShownFiles(files))
        return;
    switch (m_content) {
    case FolderContent: engine->UpdateSortArray(CTQEngine::StoreSort1, m_folder, files); break;
    case CategoryContent: engine->UpdateSortArray(CTQEngine::StoreSort2, m_category, files); break;
    // Folders and categories store one order per id; the bookmarks are a single list and use the
    // constant owner 1.
    case BookmarkContent: engine->UpdateSortArray(CTQEngine::StoreSort3, 1, files); break;
    default: break;
    }
}

void CDBView::TogglePanel() {
    // The state changes even while the panel has not been built, so m_panelVisible must not be
    // read as proof that m_panel exists.
    m_panelVisible = !m_panelVisible;
    if (m_panel) {
        m_panel->setEnabled(m_panelVisible);
        m_panel->setVisible(m_panelVisible);
    }
    RecalcLayout();
}

// The selected files of the active view, thumbnails preferred, at most four of them.
void CDBView::ShowSideBySide() {
    CTavoraDoc* document = GetDocument();
    if (!document)
        return;
    std::vector<uint32_t> files;
    document->GetSelectedFiles(files, true, false);
    // The first four stay: of seven selected files, the last three are dropped.
    if (files.size() > SideBySideFiles)
        files.resize(SideBySideFiles);
    // An open window is reused: it is brought back to normal size if minimised or maximised,
    // raised, and given the new files.
    if (m_sideBySide) {
        if (m_sideBySide->isMinimized() || m_sideBySide->isMaximized())
            m_sideBySide->showNormal();
        m_sideBySide->raise();
        m_sideBySide->show();
        m_sideBySide->repaint();
        m_sideBySide->Load(files);
        return;
    }
    const CSideBySideWindow::Maker& maker = CSideBySideWindow::GetMaker();
    if (!maker)
        return;
    ShowCoachMessage(SideBySideCoachMessage);
    std::unique_ptr<CSideBySideWindow> window = maker(*document);
    // The window becomes a member only after it was created and loaded. On failure the local
    // pointer destroys it and m_sideBySide stays empty, so the next command tries again.
    if (!window || !window->CreateWnd(this, this))
        return;
    window->Load(files);
    window->show();
    m_sideBySide = std::move(window);
}

void CDBView::ConfigureSideBySide() {
    const CSideBySideWindow::ConfigDialog& dialog = CSideBySideWindow::GetConfigDialog();
    if (!dialog)
        return;
    // An open window stores its configuration before the dialog starts, and takes over the new one
    // only after the dialog returned true.
    if (m_sideBySide)
        m_sideBySide->StoreConfiguration();
    CThumbWindow* window = GetActiveThumbWindow();
    const uint32_t focused = window ? window->GetFocusedFile() : 0;
    // The dialog call has to stay the first operand: it then also runs while no side-by-side
    // window is open.
    if (dialog(GetWinEngine(), focused, this) && m_sideBySide)
        m_sideBySide->ApplyConfiguration(true);
}

void CDBView::ResetSideBySide() {
    if (!m_sideBySide)
        return;
    m_sideBySide->move(50, 50);
    m_sideBySide->resize(500, 320);
    m_sideBySide->repaint();
    m_sideBySide->raise();
}

void CDBView::ToggleMaximized() {
    auto* frame = dynamic_cast<CDBChildFrame*>(GetParentFrame());
    if (!frame)
        return;
    if (frame->IsPaneMaximized())
        frame->RestorePanes();
    else
        frame->MaximizePane(1);
}

// A request without a context goes first to the focused window, which may answer it with
// its own; else the content decides.
intptr_t CDBView::OnContextHelp(intptr_t context) {
    CTavoraApp* app = TavoraApp();
    if (context == 0) {
        QWidget* focus = QApplication::focusWidget();
        // The view itself is left out so that the request is not sent back to it. A focused window
        // that gives no answer counts as 0, and the view then chooses the context.
        if (focus && focus != this && KSWindowMessageEvent::Send(focus, CommandHelpMessage, 0, 0).value_or(0) != 0)
            return 1;
        context = m_content == InfoContent       ? InfoHelpContext
                  : m_content == TemplateContent ? TemplateHelpContext
                                                 : ViewHelpContext;
    }
    if (app)
        app->WinHelp(uint32_t(context), HelpContextCommand);
    return 1;
}

bool CDBView::RunThumbLens(SThumbLens& lens, const QPoint& at) {
    // A fixed size takes precedence over a zoom, so the popup gets scale 1.0 beside it. The lens
    // is written back only after OK; otherwise it keeps the caller's values.
    SThumbZoom zoom{lens.FixedSize, lens.FixedSize > 0 ? 1.0 : lens.Zoom};
    CDlgThumbLens popup(zoom, at.x(), at.y(), {lens.SmallerLimit, lens.LargerLimit}, this);
    if (popup.exec() != CDlgThumbLens::ResultWritten)
        return false;
    lens.FixedSize = zoom.fixedSize;
    lens.Zoom = zoom.scale;
    return true;
}

// A negative value of the layout record is minus a fixed thumbnail size in pixels, a
// positive one a zoom factor; anything else opens the popup at zoom 1.0.
void CDBView::AdjustThumbSize() {
    CThumbWindow* window = GetActiveThumbWindow();
    CTavoraDoc* document = GetDocument();
    const int group = m_content == FolderContent ? 0 : m_content == CategoryContent ? 1 : 2;
    const int32_t mode = window ? window->GetDisplayMode() : -1;
    // The mode is checked against the table's size before it is used as an index; without a window
    // it is -1 and no entry is taken.
    double* stored = window && document && mode >= 0 && mode < CTQWorkspace::ThumbModes
                         ? &document->m_Workspace.m_ThumbSizes[size_t(group)][size_t(mode)]
                         : nullptr;
    SThumbLens lens;
    // The range is tested before the cast, so the conversion to int cannot overflow; a fraction is
    // cut off, -160.7 giving 160.
    if (stored && std::isfinite(*stored) && *stored <= -1.0 && *stored >= -MaxFixedSize)
        lens.FixedSize = int(-*stored);
    else if (stored && std::isfinite(*stored) && *stored > 0.0 && *stored <= MaxScale)
        lens.Zoom = *stored;
    CRect button;
    m_toolBar->GetItemRect(m_toolBar->CommandToIndex(ThumbSizeCommand), &button);
    // The popup opens at the lower left corner of its tool bar button. Cancelling it leaves the
    // record and the shown content alone.
    if (!RunThumbLens(lens, m_toolBar->mapToGlobal(button.ToQRect().bottomLeft())) || !stored)
        return;
    *stored = lens.FixedSize > 0 ? -double(lens.FixedSize) : lens.Zoom;
    // Comes after the record was written, since the thumbnails' scale is taken from it when the
    // content is shown again.
    ShowContentAgain();
}
