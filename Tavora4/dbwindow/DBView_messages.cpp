// The messages of the view's children: the caption's edited description, the thumbnail
// windows' focus, filter and order reports, the One-Click panel's and the side-by-side
// window's.
#include "dbwindow/DBView.h"

#include "DlgPrompt.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/ThumbWindowMessage.h"

namespace {

constexpr char16_t Source[] = u"DBView";
constexpr uint32_t SwitchPanesCommand = 32818;

// Call only from a catch block: the bare throw raises the current exception again to sort it by
// type, and with none in flight it would end the program. Without an engine or log the exception
// is dropped unrecorded.
void LogToEngine(CTQWinEngine* engine, int line) {
    CQDLLogfile* log = engine ? engine->LogFile() : nullptr;
    if (!log)
        return;
    try {
        throw;
    } catch (const CTQException& e) {
        log->AddError(e, line, Source);
    } catch (const std::exception& e) {
        log->AddError(e, line, Source);
    } catch (...) {
        log->AddError(TQErr::Unknown, line, Source);
    }
}

} // namespace

intptr_t CDBView::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // OnDropDown answers all notifications, so the base class sees none of them.
    if (message == WM_NOTIFY)
        return OnDropDown(lParam);
    if (message == CommandHelpMessage)
        return OnContextHelp(lParam);
    if (message == CDBCaption::Message())
        return OnCaptionMessage(wParam, lParam);
    if (message == CThumbWindow::Message())
        return OnThumbWindowMessage(wParam, lParam);
    if (message == PanelMessage())
        return OnPanelMessage(wParam, lParam);
    if (message == SideBySideMessage())
        return OnSideBySideMessage(wParam);
    return CTQBaseView::WindowProc(message, wParam, lParam);
}

intptr_t CDBView::OnCaptionMessage(uintptr_t wParam, intptr_t lParam) {
    CTQWinEngine* engine = GetWinEngine();
    // Only a message with wParam 0 and a text is taken. The text is read as zero-terminated UTF-16
    // and copied into a QString before it is stored.
    if (wParam != 0 || lParam == 0 || !engine)
        return 0;
    try {
        // The caption is told 1 only if the engine accepted the text; a refusal, an exception or a
        // page without a description all give 0.
        return StoreDescription(*engine, QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam))) ? 1 : 0;
    } catch (...) {
        LogToEngine(engine, __LINE__);
        return 0;
    }
}

// Reads the current record, replaces its text and writes it back, so the other fields keep their
// values. A category keeps the text as its description, a folder as its comment; the other pages
// have nowhere to store it.
bool CDBView::StoreDescription(CTQWinEngine& engine, const QString& text) {
    if (m_content == CategoryContent) {
        CTQGroup group;
        if (engine.GetGroup(m_category, group) != TQErr::Ok)
            return false;
        group.Description() = text;
        return engine.SetGroup(group) == TQErr::Ok;
    }
    if (m_content == FolderContent) {
        CTQFolder folder;
        if (engine.GetFolder(m_folder, folder) != TQErr::Ok)
            return false;
        folder.Comment() = text;
        return engine.SetFolder(folder) == TQErr::Ok;
    }
    return false;
}

intptr_t CDBView::OnThumbWindowMessage(uintptr_t wParam, intptr_t lParam) {
    CThumbWindow* active = GetActiveThumbWindow();
    switch (wParam) {
    case CThumbWindow::NotifyReload: ReloadActive(); break;
    case CThumbWindow::NotifyFilter:
        // A filter can change which file has the focus, so the preview follows it; without an
        // active window the preview gets 0.
        if (CTavoraDoc* document = GetDocument())
            document->SetPreviewFile(active ? active->GetFocusedFile() : 0);
        // The message's own value counts only when there is no active window to ask.
        m_caption.SetFiltered(active ? active->IsFilterActive() : lParam != 0);
        UpdateCountText();
        break;
    case CThumbWindow::NotifyTab: CTQGUIMessages::PostCommand(SwitchPanesCommand); break;
    case CThumbWindow::NotifyFocus:
        if (const auto* record = reinterpret_cast<const SThumbWindowMessage*>(lParam);
            record && active && record->Window == active)
            OnSelectionChanged(*active, record->FocusedOid);
        break;
    default: break;
    }
    return 0;
}

void CDBView::OnSelectionChanged(CThumbWindow& window, uint32_t focused) {
    if (CTavoraDoc* document = GetDocument())
        document->SetPreviewFile(focused);
    std::vector<uint32_t> files;
    CollectSelection(window, files);
    m_caption.SetCountAndSize(uint32_t(files.size()), SelectionSize(window, files));
}

// Adds up the file sizes in one of two ways. A selection below DirectSizeReads is read file by
// file; a larger one first builds a table for the whole window, which later selections of any
// length then use until it is dropped.
int64_t CDBView::SelectionSize(CThumbWindow& window, const std::vector<uint32_t>& files) {
    CTQWinEngine* engine = GetWinEngine();
    if (!engine)
        return 0;
    // A table made for another window does not cover this one's files.
    if (m_sizesOf != &window)
        m_sizes.reset();
    if (!m_sizes && files.size() >= DirectSizeReads)
        FillSizeTable(window);
    int64_t size = 0;
    for (const uint32_t oid : files) {
        // A file missing from the table is read directly, and one the engine cannot read adds
        // nothing to the sum.
        if (m_sizes)
            if (const auto found = m_sizes->find(oid); found != m_sizes->end()) {
                size += found->second;
                continue;
            }
        CTQCatFile file;
        if (engine->GetFile(oid, file) == TQErr::Ok)
            size += file.Properties().FileSize;
    }
    return size;
}

// The caller must have made sure there is an engine. Files that cannot be read are left out of the
// table, and SelectionSize then tries them one by one.
void CDBView::FillSizeTable(CThumbWindow& window) {
    CTQWinEngine* engine = GetWinEngine();
    const std::vector<SThumbFileEntry>& shown = window.Files();
    auto& sizes = m_sizes.emplace();
    sizes.reserve(shown.size());
    CTQCatFile file;
    for (const SThumbFileEntry& entry : shown)
        if (engine->GetFile(entry.Oid, file) == TQErr::Ok)
            sizes.emplace(entry.Oid, file.Properties().FileSize);
    // Records whose files the table holds, which SelectionSize checks before using it.
    m_sizesOf = &window;
}

intptr_t CDBView::OnPanelMessage(uintptr_t wParam, intptr_t lParam) {
    ShowCoachMessage(OneClickCoachMessage);
    CThumbWindow* active = GetActiveThumbWindow();
    switch (wParam) {
    case 0:
        // The panel reports its new rectangle; only the width is kept, and the layout is worked
        // out again from it.
        if (const auto* rect = reinterpret_cast<const CRect*>(lParam)) {
            m_panelWidth = rect->right - rect->left;
            RecalcLayout();
        }
        break;
    case 1:
        if (active)
            KSWindowMessageEvent::Send(active, PanelMessage(), wParam, lParam);
        break;
    case 2: {
        const auto* record = reinterpret_cast<const SOCCCommand*>(lParam);
        CTavoraDoc* document = GetDocument();
        // Both switch commands take their target from the item, so a record without one is
        // ignored.
        if (!record || !record->Item)
            break;
        if (document && uint32_t(record->Command) == SwitchToCategoryCommand)
            document->GotoCategory(record->Item->Id);
        if (document && uint32_t(record->Command) == SwitchToFolderCommand)
            document->GotoFolder(record->Item->Id, 0);
        // The active window is fetched again because GotoCategory may have changed it, and the
        // command must reach the window now showing. A switch to a folder is finished at this
        // point and is not passed on.
        if (uint32_t(record->Command) != SwitchToFolderCommand && (active = GetActiveThumbWindow()))
            KSWindowMessageEvent::Send(active, PanelMessage(), wParam, lParam);
        break;
    }
    default: break;
    }
    return 0;
}

intptr_t CDBView::OnSideBySideMessage(uintptr_t wParam) {
    // Wparam 0 releases the side-by-side window the view holds; other values change nothing.
    if (wParam == 0)
        m_sideBySide.reset();
    return 0;
}
