// The pane's commands, the reports of its thumbnail window and one-click bar, and the
// drop-down menus of its tool bar.
#include "match/RSContainer.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQFilter.h"
#include "TQFilterStore.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQNotify.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQToolBar.h"
#include "TQToolBarDefs.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "DlgPrompt.h"
#include "document/TavoraDoc.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ThumbOCContainerPane.h"
#include "shell/DocHint.h"
#include "shell/ResultEntry.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QKeyEvent>
#include <QMenu>
#include <cmath>

namespace {

// MFC's private help message, which the Windows headers do not define.
constexpr uint32_t WM_COMMANDHELP = 0x0365;
constexpr uint32_t HELP_CONTEXT = 1;
constexpr uint32_t ErrorHelpId = 19;
// Serves twice, as the id of the question's text and as the last argument of its message box.
constexpr uint32_t ReplaceQuestion = 6102;
constexpr uint32_t OneClickIntroduction = 12981;
constexpr uint32_t SwitchToCategory = 34228;
constexpr uint32_t SwitchToFolder = 34229;
constexpr uint32_t FirstSplasher = 34129;
// Moves use the ids from here up to the first copy id. MaxMenuItems keeps them apart: the
// twentieth move folder has 32852, and copies begin at 32853. Raising that limit would make the
// two ranges overlap.
constexpr uint32_t FirstMoveFolder = 32833;
constexpr uint32_t MoreMoveFolders = 32822;
constexpr uint32_t FirstCopyFolder = 32853;
constexpr uint32_t MoreCopyFolders = 32820;
constexpr uint32_t MoreText = 509;
constexpr uint32_t EditFiltersText = 3504;

QString Text(uint32_t id) {
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

QString LogSource() {
    return u"CRSContainer"_qs;
}

// Item i carries the command first + i, so the third name after 34129 has 34131. A command can be
// traced back to its name only by position, hence the names must keep the order of their source
// list. Names beyond the limit are left out.
void AddItems(QMenu& menu, uint32_t first, const QStringList& names) {
    for (int i = 0; i < names.size() && i < CRSContainer::MaxMenuItems; ++i)
        menu.addAction(names[i])->setData(first + uint32_t(i));
}

} // namespace

// Without an application object nothing counts as locked.
bool CRSContainer::IsIdleLocked() const {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

// The caption, the thumbnails, the one-click bar, then the pane's own commands.
bool CRSContainer::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The first part to accept a command ends the search, so an id handled by the caption or the
    // thumbnails never reaches the pane's own cases.
    if (m_wndCaption.OnCmdMsg(id, code, ui))
        return true;
    if (m_wndThumbs.OnCmdMsg(id, code, ui))
        return true;
    if (m_pOneClick && m_pOneClick->OnCmdMsg(id, code, ui))
        return true;
    if (code == CN_UPDATE_COMMAND_UI && ui && OnUpdateCommand(id, *ui))
        return true;
    if (code == CN_COMMAND && !ui && OnCommand(id))
        return true;
    // A command that comes with a ui object only asks whether someone would handle it, so nothing
    // is carried out. The scratch object keeps the caller's ui unchanged. A new command therefore
    // needs a case in OnUpdateCommand as well as in OnCommand, or the answer here is left to the
    // base class.
    if (code == CN_COMMAND && ui) {
        CCmdUI probe;
        probe.m_nID = id;
        if (OnUpdateCommand(id, probe))
            return true;
    }
    return IRSContainer::OnCmdMsg(id, code, ui);
}

// True means that the id belongs to the pane, even when the command has just been disabled.
bool CRSContainer::OnUpdateCommand(uint32_t id, CCmdUI& ui) {
    const bool thumbs = m_wndThumbs.isVisible();
    const int32_t mode = m_wndThumbs.GetDisplayMode();
    switch (id) {
    case IdMaximize:
        ui.Enable(thumbs);
        ui.SetCheck(m_pResultWnd && m_pResultWnd->GetSplitter().IsPaneMaximized() ? 1 : 0);
        return true;
    case IdCompactView:
    case IdDetailedView:
    case IdThumbsOnly:
        ui.Enable(thumbs);
        // Compact, detailed and thumbnails-only stand for the modes 0, 1 and 2, the same numbers
        // that OnCommand passes on, so exactly one of the three can be checked.
        ui.SetCheck(mode == (id == IdCompactView ? 0 : id == IdDetailedView ? 1 : 2) ? 1 : 0);
        return true;
    case IdAdjustSize:
        // The popup, like the dialogs below, comes from the pane factory; where none is registered
        // the command stays disabled.
        ui.Enable(bool(SResultPaneFactory::Get().ThumbLens));
        return true;
    case IdToggleSortOrder:
        ui.Enable(true);
        // Checked means that the sorter runs without reversing; see SortMatches.
        ui.SetCheck(m_wndThumbs.GetKeepFlag() ? 1 : 0);
        return true;
    case IdSaveTemplate: {
        CTavoraDoc* document = Document();
        ui.Enable(document && document->CanModify() && !IsIdleLocked() &&
                  bool(SResultPaneFactory::Get().SaveSelTemplate));
        return true;
    }
    case IdEditTemplate:
        ui.Enable(!IsIdleLocked());
        return true;
    case IdPersistentSet: {
        CTQWinEngine* engine = Engine();
        // Storing writes to the engine, so it has to be mutable, and there must be at least one
        // thumbnail to store.
        ui.Enable(!IsIdleLocked() && engine && engine->IsMutable() && m_wndThumbs.GetItemCount() > 0 &&
                  bool(SResultPaneFactory::Get().CreatePersSel));
        return true;
    }
    case IdToggleOneClick:
        ui.Enable(true);
        ui.SetCheck(m_bOneClickVisible ? 1 : 0);
        return true;
    case IdNextMatch:
        // The same limit as in NextMatch: with five items the command is enabled up to index 3.
        ui.Enable(m_wndThumbs.GetFocusIndex() < m_wndThumbs.GetItemCount() - 1);
        return true;
    case IdPreviousMatch:
        ui.Enable(m_wndThumbs.GetFocusIndex() > 0);
        return true;
    default:
        return false;
    }
}

bool CRSContainer::OnCommand(uint32_t id) {
    switch (id) {
    case IdMaximize: OnMaximize(); return true;
    case IdCompactView: OnDisplayMode(0, true); return true;
    case IdDetailedView: OnDisplayMode(1, true); return true;
    // This mode is not written to the document's layout, unlike the two others.
    case IdThumbsOnly: OnDisplayMode(2, false); return true;
    case IdAdjustSize: OnAdjustThumbnailSize(); return true;
    case IdToggleSortOrder:
        // The flag has to change first, because OnSortSelected sorts again with it. That call also
        // shows the entry and saves the layout.
        m_wndThumbs.SetKeepFlag(!m_wndThumbs.GetKeepFlag());
        OnSortSelected();
        return true;
    case IdSaveTemplate: OnSaveSelectionTemplate(); return true;
    case IdEditTemplate:
        if (m_pResultWnd)
            m_pResultWnd->EditSelectionAndRerun(true);
        return true;
    case IdPersistentSet: OnMakePersistentSelection(); return true;
    case IdToggleOneClick: OnToggleOneClick(); return true;
    default: return false;
    }
}

void CRSContainer::OnMaximize() {
    if (!m_pResultWnd)
        return;
    CResWndSplitterWnd& splitter = m_pResultWnd->GetSplitter();
    // One command works both ways, and the splitter itself holds the state, so no flag here can
    // get out of step with it.
    if (splitter.IsPaneMaximized())
        splitter.RestorePanes();
    else
        splitter.MaximizePane(1);
}

// Each mode has its own thumbnail size, so the scale is set together with the mode.
void CRSContainer::OnDisplayMode(int32_t mode, bool save) {
    m_wndThumbs.SetDisplayMode(mode, ModeScale(mode));
    if (save && m_pResultWnd)
        m_pResultWnd->SaveLayoutToDocument();
}

void CRSContainer::OnToggleOneClick() {
    // The flag changes even when there is no bar, so the choice still reaches the profile.
    m_bOneClickVisible = !m_bOneClickVisible;
    if (m_pOneClick) {
        m_pOneClick->setEnabled(m_bOneClickVisible);
        m_pOneClick->setVisible(m_bOneClickVisible);
    }
    // Must follow setVisible, since the layout asks the bar whether it is visible before reserving
    // its width.
    RecalcLayout();
}

void CRSContainer::OnAdjustThumbnailSize() {
    const auto& popup = SResultPaneFactory::Get().ThumbLens;
    if (!popup)
        return;
    CRect button;
    if (m_pToolBar)
        m_pToolBar->GetItemRect(m_pToolBar->CommandToIndex(IdAdjustSize), &button);
    // The popup opens at the lower left corner of its button, or at the origin when there is no
    // toolbar.
    const QPoint at = m_pToolBar ? m_pToolBar->mapToGlobal(QPoint(button.left, button.bottom)) : QPoint();
    const int32_t mode = m_wndThumbs.GetDisplayMode();
    const double scale = ModeScale(mode);
    // The stored scale is split into the two forms the popup works with: -150 becomes 150 pixels
    // with factor 1.0, and 0.5 becomes 0 pixels with factor 0.5.
    int32_t pixels = scale < 0 ? int32_t(std::trunc(-scale)) : 0;
    double factor = scale < 0 ? 1.0 : scale;
    if (!popup(pixels, factor, at, SmallestThumbnail, LargestThumbnail, this))
        return;
    // Pixels other than 0 take precedence and are stored as a negative number, the reverse of the
    // split above. This has to precede ShowOriginal, which reads the size again through ModeScale.
    SetModeScale(mode, pixels != 0 ? -double(pixels) : factor);
    ShowOriginal(m_nCurrentEntry, false);
    if (m_pResultWnd)
        m_pResultWnd->SaveLayoutToDocument();
}

void CRSContainer::OnSaveSelectionTemplate() {
    const auto& dialog = SResultPaneFactory::Get().SaveSelTemplate;
    SResultEntry* record = FindRecord();
    CTQWinEngine* engine = Engine();
    // Does nothing and gives no message when the dialog, the record or the engine is missing.
    if (dialog && record && engine)
        dialog(*engine, record->Selector, this);
}

void CRSContainer::OnMakePersistentSelection() {
    const auto& dialog = SResultPaneFactory::Get().CreatePersSel;
    const SResultEntry* record = FindRecord();
    // StorePersistentSelection dereferences the engine without a check of its own and relies on
    // this one.
    if (!dialog || !record || !Engine())
        return;
    // The dialog starts with the name of the result and may change it; the changed name is the one
    // stored.
    QString name = record->Name;
    if (!dialog(name, this))
        return;
    uint32_t code = TQErr::Ok;
    try {
        // The wait cursor lives only inside the try block, so it is gone before the error box
        // appears.
        CWaitCursor wait;
        code = StorePersistentSelection(*record, name);
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, LogSource());
        code = e.GetCode();
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, LogSource());
        code = TQErr::Framework;
    } catch (...) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"...", __LINE__, LogSource());
        code = TQErr::Unknown;
    }
    if (code != TQErr::Ok)
        ShowPersSelError(code);
}

// The Ok of a declined replacement too: nothing went wrong.
uint32_t CRSContainer::StorePersistentSelection(const SResultEntry& record, const QString& name) {
    // The caller must have made sure that there is an engine.
    CTQWinEngine& engine = *Engine();
    CTQPersistantSelection selection;
    if (engine.GetPersSel(name, selection) == TQErr::Ok) {
        const QString question = TQFormat(Text(ReplaceQuestion), name);
        if (TQMessageBox::Show(question, MB_YESNO | MB_ICONQUESTION, ReplaceQuestion) != IDYES)
            return TQErr::Ok;
        // The existing selection was read in full above and only these parts are replaced, so
        // whatever else it holds, such as its name, is written back as it was.
        selection.SetDirty(false);
        selection.Properties().Selector = record.Selector;
        selection.Properties().ResultSet = record.ResultSet;
        return engine.UpdatePersSel(selection);
    }
    CTQPersistantSelection created;
    CTQPersistantSelection::SData& data = created.Properties();
    data.Name = name;
    data.Dirty = false;
    data.SelectorOid = record.Selector.Oid();
    data.Selector = record.Selector;
    data.ResultSet = record.ResultSet;
    return engine.AddPersSel(created);
}

void CRSContainer::ShowPersSelError(uint32_t code) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}

intptr_t CRSContainer::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CThumbWindow::Message())
        return OnThumbMessage(wParam, lParam);
    if (message == OneClickMessage())
        return OnOneClickMessage(wParam, lParam);
    if (message == WM_COMMANDHELP) {
        if (CTavoraApp* app = TavoraApp())
            app->WinHelp(lParam != 0 ? uint32_t(lParam) : HelpContextId, HELP_CONTEXT);
        return 1;
    }
    if (message == WM_NOTIFY && lParam != 0) {
        // Notification records start with an NMHDR, so the code can be read before the actual type
        // is known. Only after the test for a drop-down may the same pointer be taken as
        // NMTOOLBAR.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TBN_DROPDOWN && header->idFrom == IdToolBar) {
            const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
            return OnDropDown(uint32_t(record->iItem), record->rcButton);
        }
    }
    return IRSContainer::WindowProc(message, wParam, lParam);
}

// The database window's preview follows the focused match when the filter state changes,
// as it follows the database view's focused file.
intptr_t CRSContainer::OnThumbMessage(uintptr_t wParam, intptr_t lParam) {
    switch (wParam) {
    case CThumbWindow::NotifyFocus: {
        // The record may be null, which is passed on as file 0.
        const auto* record = reinterpret_cast<const SThumbWindowMessage*>(lParam);
        if (m_pResultWnd)
            m_pResultWnd->ShowMatchInfo(record ? record->FocusedOid : 0);
        // The caption shows zero while the new totals are gathered, since that takes one engine
        // read for each selected file.
        m_wndCaption.SetSelectionTotals(0, 0, 0);
        UpdateSelectionTotals();
        break;
    }
    case CThumbWindow::NotifyFilter:
        m_wndCaption.SetFiltered(lParam == 1);
        // A filter changes how many thumbnails are shown and also which of the texts applies.
        UpdateImageCount();
        if (CTavoraDoc* document = Document())
            document->SetPreviewFile(GetFocusedMatch());
        break;
    case CThumbWindow::NotifyTab:
        if (m_pResultWnd)
            m_pResultWnd->PostSwitchPanes();
        break;
    default:
        break;
    }
    return 0;
}

intptr_t CRSContainer::OnOneClickMessage(uintptr_t wParam, intptr_t lParam) {
    ShowCoachMessage(OneClickIntroduction);
    if (wParam == 0 && lParam != 0) {
        const auto* rect = reinterpret_cast<const CRect*>(lParam);
        // The report holds the bar's new rectangle and only its width is used: 640 to 780 gives
        // 140. The layout then moves the bar, and the destructor stores the width.
        m_nOneClickWidth = rect->right - rect->left;
        RecalcLayout();
    } else if (wParam == 1 && lParam != 0) {
        // Handed on unchanged; the thumbnail window receives it under the same registered message.
        KSWindowMessageEvent::Send(&m_wndThumbs, OneClickMessage(), wParam, lParam);
    } else if (wParam == 2 && lParam != 0) {
        const auto* record = reinterpret_cast<const SOCCCommand*>(lParam);
        CTavoraDoc* document = Document();
        // The item may be null and is tested before its id is read. A switch to a category is done
        // here and is also passed to the thumbnails below; a switch to a folder ends here.
        if (document && record->Item && record->Command == SwitchToCategory)
            document->GotoCategory(record->Item->Id);
        else if (document && record->Item && record->Command == SwitchToFolder)
            document->GotoFolder(record->Item->Id, 0);
        // Every command but the folder switch is the thumbnails' to carry out.
        if (record->Command != SwitchToFolder)
            KSWindowMessageEvent::Send(&m_wndThumbs, OneClickMessage(), wParam, lParam);
    }
    return 0;
}

void CRSContainer::keyPressEvent(QKeyEvent* event) {
    // Covers the case where the pane itself has the focus; Tab in the thumbnails arrives as
    // NotifyTab instead. Without a result window the key takes the ordinary way.
    if (event->key() == Qt::Key_Tab && m_pResultWnd) {
        m_pResultWnd->PostSwitchPanes();
        return;
    }
    IRSContainer::keyPressEvent(event);
}

// Only builds the menu and hands it to the caller; showing it is left to OnDropDown. Without
// settings or an engine the lists are empty, but the fixed items remain.
std::unique_ptr<QMenu> CRSContainer::MakeDropDownMenu(uint32_t button) const {
    auto menu = std::make_unique<QMenu>();
    const CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
    CTQWinEngine* engine = Engine();
    switch (button) {
    case IdApplySplasher: {
        QStringList names;
        if (engine)
            for (const CTQWinEngine::SGroupSplasher& splasher : engine->GroupSplashers())
                names.push_back(splasher.Name);
        AddItems(*menu, FirstSplasher, names);
        break;
    }
    case IdRedoMove:
        AddItems(*menu, FirstMoveFolder, settings ? settings->Data.MoveHistory : QStringList());
        // Added outside the limit of AddItems, so it is present even with an empty or a full
        // history.
        menu->addAction(Text(MoreText))->setData(MoreMoveFolders);
        break;
    case IdRedoCopy:
        AddItems(*menu, FirstCopyFolder, settings ? settings->Data.CopyHistory : QStringList());
        menu->addAction(Text(MoreText))->setData(MoreCopyFolders);
        break;
    case IdEditFilters: {
        // Picking this item posts the button's own command, just as if the button had been
        // clicked.
        menu->addAction(Text(EditFiltersText))->setData(IdEditFilters);
        menu->addSeparator();
        std::vector<CTQFilter> filters;
        // An engine may have no filter store, in which case the menu ends after the separator.
        if (engine && engine->Filters())
            engine->Filters()->GetFilters(filters);
        QStringList names;
        for (const CTQFilter& filter : filters)
            names.push_back(filter.Name());
        AddItems(*menu, CThumbWindow::FirstStoredFilterCommand, names);
        break;
    }
    default:
        // Null tells OnDropDown that the button has no menu, and that method then returns 1
        // instead of 0.
        return nullptr;
    }
    return menu;
}

// The picked command goes the main window's way, as a menu's does.
intptr_t CRSContainer::OnDropDown(uint32_t button, const CRect& rect) {
    std::unique_ptr<QMenu> menu = MakeDropDownMenu(button);
    if (!menu)
        return 1;
    const QPoint at = m_pToolBar ? m_pToolBar->mapToGlobal(QPoint(rect.left, rect.bottom)) : QCursor::pos();
    // Closing the menu without a choice gives null and posts nothing. The id is read from the
    // action here, because the action is destroyed with the menu at the end of this method, while
    // a posted command runs later.
    if (const QAction* picked = RunMenu(*menu, at))
        CTQGUIMessages::PostCommand(picked->data().toUInt());
    return 0;
}

QAction* CRSContainer::RunMenu(QMenu& menu, const QPoint& at) {
    // Runs an event loop of its own and returns when the menu is closed.
    return menu.exec(at);
}

void CRSContainer::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    constexpr intptr_t HintEngine = 3;
    constexpr int32_t ClassCatalog = 13;
    constexpr int32_t SortDefinitionsChanged = 38;
    if (hint == HintEngine && object) {
        if (object->Class == ClassCatalog) {
            if (object->Code == SortDefinitionsChanged) {
                // The combo is refilled first because the definition in use may have been removed.
                // OnSortSelected then takes whatever is selected, sorts by it and saves the
                // layout, even if the name is the same, since its criteria may have changed.
                FillSortCombo();
                OnSortSelected();
            }
            // Looked up after the sorting above, so the record is the current one. The count is
            // refreshed only while the shown entry still exists in it.
            const SResultEntry* record = FindRecord();
            CTQResultSet::ConstEntry at;
            if (record && record->ResultSet.GetEntry(m_nCurrentEntry, at))
                UpdateImageCount();
        }
        // The bar receives engine hints of every class, not just the catalog's.
        if (m_pOneClick)
            m_pOneClick->OnDocumentUpdate(this, HintEngine, object);
    }
    // The thumbnail window gets each update, also those of other hints and those without an
    // object.
    m_wndThumbs.CheckShownFolder(this, hint, object);
}
