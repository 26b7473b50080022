// The commands that hand the selection to other parts of the program: the external tools
// and "Send to" entries, the import and export modules and the batch converter, the
// selection builder, the slide show and the reviewer, the category splashers, the smart
// rename and the document's XMP functions; and the bookmarks and category membership of the
// selected files. Each takes the selection and ends silently when it is empty.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/DlgSmartRename.h"
#include "document/SmartRenameRun.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/CurrentSelection.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbBatchConverter.h"
#include "thumbs/ThumbLog.h"
#include "thumbs/ThumbTavoraDocCommands.h"
#include "thumbs/ThumbWindowServices.h"

#include <QCursor>
#include <optional>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
// A result that ApplySplasher and Unassign treat as nothing to write, not as a failure.
constexpr uint32_t AlreadyAssigned = 10120;
constexpr uint32_t NotAssigned = 10020;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t PanelCoachId = 12980;
constexpr uint32_t LargeSelectionCoachId = 12985;
constexpr uint32_t SlideShowCoachId = 13004;
constexpr uint32_t ProtectedCategoryId = 13018;
constexpr uint32_t BatchSucceededId = 13500;
constexpr uint32_t BatchFailedId = 13501;
// The run flags of the selection builder: its dialog first; from a result set also 0x400.
constexpr uint32_t SelectionFlags = 1;
constexpr uint32_t ResultSetSelectionFlags = 0x401;
constexpr int32_t ReviewSortOrder = 1;
constexpr int32_t SlideShowMode = 1;
// The scope kinds of the import and export modules and the smart rename.
constexpr int32_t FolderScope = 1;
constexpr int32_t CategoryScope = 2;
constexpr int32_t BookmarksScope = 3;

using EToolMenu = SThumbWindowServices::EToolMenu;

SThumbWindowServices& Services() {
    return SThumbWindowServices::Get();
}

// The line is a parameter because __LINE__ in here would name this helper instead of the place
// that failed.
void LogCode(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, QStringView(), line, Source);
}

void ShowEngineError(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}

// Both ends belong to the range.
bool InRange(uint32_t id, uint32_t first, uint32_t last) {
    return id >= first && id <= last;
}

} // namespace

// A document that implements the commands itself is preferred. Otherwise an adapter around the
// program's document is made on first need and kept in m_docCommands. The result is null when
// there is neither, so callers have to test it.
CThumbDocCommands* CThumbWindow::DocCommands() {
    if (auto* own = dynamic_cast<CThumbDocCommands*>(m_document))
        return own;
    if (!m_docCommands)
        if (CTavoraDoc* document = TavoraDocument())
            m_docCommands = std::make_unique<CThumbTavoraDocCommands>(*document);
    return m_docCommands.get();
}

// True means the command belongs here, even when its method then did nothing, for example because
// the selection was empty. The ranges are tested before the switch because their entries differ
// just by offset.
bool CThumbWindow::OnToolCommand(uint32_t id) {
    if (InRange(id, FirstSendToCommand, LastSendToCommand)) {
        SendTo(id);
        return true;
    }
    if (InRange(id, FirstUserToolCommand, LastUserToolCommand) || id == ToolCommand) {
        RunUserTool(id);
        return true;
    }
    if (InRange(id, FirstApplySplasherCommand, LastApplySplasherCommand)) {
        // The offset from the first command is the index into the engine's splasher list: the
        // command three after the first applies entry 3, counted from 0.
        ApplySplasher(id - FirstApplySplasherCommand);
        return true;
    }
    switch (id) {
    case ToggleBookmarkCommand: ToggleBookmark(); return true;
    case RunSelectionCommand: RunSelection(); return true;
    case PropertyWindowCommand: TogglePropertyWindow(); return true;
    case SlideShowCommand: RunSlideShow(); return true;
    case ReviewCommand: Review(); return true;
    case ImportExportCommand: ImportExport(); return true;
    case BatchProcessorCommand: RunModule(SImportExportRequest::BatchConverter); return true;
    case ContactSheetsCommand: RunModule(SImportExportRequest::ContactSheet); return true;
    case IPTCImportCommand: RunModule(SImportExportRequest::IPTCImport); return true;
    case EXIFImportCommand: RunModule(SImportExportRequest::EXIFImport); return true;
    case BatchConvertCommand: BatchConvert(); return true;
    case SplasherDialogCommand: OpenSplasherDialog(); return true;
    case NewSplasherCommand: NewSplasher(); return true;
    case UnassignCommand: Unassign(); return true;
    case SmartRenameCommand: SmartRename(); return true;
    case RefreshXMPCacheCommand: RefreshXMPCache(); return true;
    case ApplyXMPTemplateCommand: ApplyXMPTemplate(); return true;
    default: return false;
    }
}

// The commands of other parts show disabled while those parts are missing; the rest of the
// commands here have rules of their own, and the others fall to the window's table.
bool CThumbWindow::UpdateToolCommand(uint32_t id, CCmdUI& ui) {
    const bool sendTo = InRange(id, FirstSendToCommand, LastSendToCommand);
    const bool userTool = InRange(id, FirstUserToolCommand, LastUserToolCommand) || id == ToolCommand;
    const bool splasher = InRange(id, FirstApplySplasherCommand, LastApplySplasherCommand);
    bool on = false;
    if (sendTo) {
        // The own menu is looked for, and if need be created, just when the main frame has none.
        const bool menu = MainFrameToolMenu(int(EToolMenu::SendTo)) || OwnToolMenu(int(EToolMenu::SendTo));
        on = menu && CanModify() && HasSelection() && IsSelectionOnline(true);
    } else if (userTool) {
        // With a tools menu present the table decides; without one the command falls through and
        // is disabled.
        if (MainFrameToolMenu(int(EToolMenu::Tools)))
            return false;
    } else if (splasher || id == SplasherDialogCommand) {
        on = CanModify() && HasSelection();
    } else {
        const auto& s = Services();
        switch (id) {
        case SlideShowCommand: on = bool(s.RunSlideShow) && NotBusy() && HasSelection(); break;
        case ReviewCommand:
            if (s.RunReviewer)
                return false;
            break;
        case BatchConvertCommand:
            if (s.ChooseBatchConversion && s.MakeBatchConverter)
                return false;
            break;
        // The two category commands need a category as content; removing files also needs a real
        // category OID, since Unassign loads that category.
        case NewSplasherCommand: on = m_contentKind == ContentCategory && CanModify() && HasSelection(); break;
        case UnassignCommand:
            on = m_contentKind == ContentCategory && m_contentId != 0 && CanModify() && HasSelection();
            break;
        default: return false;
        }
    }
    ui.Enable(on);
    return true;
}

// Creates the menu on first use and keeps it. A kind other than Tools gets the "Send to" menu. As
// long as no factory is registered the result is null, and a later call tries again.
CTQToolMenu* CThumbWindow::OwnToolMenu(int kind) {
    std::unique_ptr<CTQToolMenu>& menu = EToolMenu(kind) == EToolMenu::Tools ? m_toolsMenu : m_sendToMenu;
    if (!menu && Services().MakeToolMenu)
        menu = Services().MakeToolMenu(EToolMenu(kind));
    return menu.get();
}

CTQToolMenu* CThumbWindow::MainFrameToolMenu(int kind) const {
    const auto& menu = Services().MainFrameToolMenu;
    return menu ? menu(EToolMenu(kind)) : nullptr;
}

// The context menu marks its "Send to" entries as the window's own for one command.
void CThumbWindow::SendTo(uint32_t id) {
    // Read and reset in one step, ahead of the early returns, so that a command that ends without
    // running cannot leave the mark for the next one.
    const bool own = std::exchange(m_sendToMenuOwn, false);
    std::vector<uint32_t> files;
    if (!m_engine || !GetSelectedFiles(files))
        return;
    CTQToolMenu* menu = own ? OwnToolMenu(int(EToolMenu::SendTo)) : MainFrameToolMenu(int(EToolMenu::SendTo));
    if (menu)
        menu->RunTool(id, m_engine, files);
}

// Some programs cannot take many files at once, so a large selection asks first.
void CThumbWindow::RunUserTool(uint32_t id) {
    std::vector<uint32_t> files;
    CTQToolMenu* menu = MainFrameToolMenu(int(EToolMenu::Tools));
    if (!menu || !m_engine || !GetSelectedFiles(files))
        return;
    // The limit itself passes without a question; the first file beyond it brings the message, and
    // any answer but OK ends the command.
    if (files.size() > ToolFilesWithoutQuestion &&
        ShowCoachMessageOkCancel(LargeSelectionCoachId, CDlgPrompt::IconInformation, 0, QString(), this) != IDOK)
        return;
    // The general command names no tool, so the menu gets just the files; the numbered commands
    // pass their id to pick the entry.
    if (id == ToolCommand)
        menu->OnToolCommand(m_engine, files);
    else
        menu->RunTool(id, m_engine, files);
}

// The document changes the bookmarks first; the repaint then shows the new marks, and the focus is
// settled last because the list may have become shorter.
void CThumbWindow::ToggleBookmark() {
    std::vector<uint32_t> files;
    CThumbDocCommands* document = DocCommands();
    if (!document || !GetSelectedFiles(files))
        return;
    try {
        const CIdleLock idle;
        document->SetBookmarks(files);
        m_control.viewport()->update();
        KeepFocusInside();
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// The bookmarks window may have lost the files it showed last; the grid then kept its focus
// inside the shorter list, on its new last item, which becomes the selected one.
void CThumbWindow::KeepFocusInside() {
    // A negative index means that no item has the focus, as in an empty grid, so there is nothing
    // to select.
    const int focus = m_control.GetFocusIndex();
    if (focus < 0)
        return;
    m_control.SetItemSelected(focus, true);
    m_control.SetFocusItem(focus, true);
    m_control.EnsureVisible(focus);
}

// An empty selection is handed on as well: the builder then starts without originals.
void CThumbWindow::RunSelection() {
    CThumbDocCommands* document = DocCommands();
    if (!document)
        return;
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    // The result of GetSelectedFiles is left unread above, so an empty list reaches the builder
    // too. The flags depend on the content: 0x401 from a result set, 1 from anything else.
    document->RunSelection(files, m_contentKind == ContentResultSet ? ResultSetSelectionFlags : SelectionFlags);
}

// Does nothing before the window is created. The panel is hidden and disabled rather than
// destroyed, so showing it again reuses the same object.
void CThumbWindow::TogglePropertyWindow() {
    if (!m_created)
        return;
    CThumbPropWnd& panel = Panel();
    if (m_panelShown) {
        m_panelShown = false;
        panel.setEnabled(false);
        panel.hide();
    } else {
        ShowCoachMessage(PanelCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        m_panelShown = true;
        panel.setEnabled(true);
        panel.show();
        // The panel is filled when it appears, with the current selection and focus, so it does
        // not open with files from before it was hidden.
        std::vector<uint32_t> files;
        GetSelectedFiles(files);
        panel.SetFiles(files, GetFocusedFile(), false);
    }
    // Runs after either change, with m_panelShown already at its new value and the window's size
    // unchanged.
    LayOut(width(), height());
}

// One selected file starts the show there among all the shown files.
void CThumbWindow::RunSlideShow() {
    const auto& run = Services().RunSlideShow;
    std::vector<uint32_t> files;
    if (!run || !m_engine || !GetSelectedFiles(files))
        return;
    // With one of forty shown files selected, the show gets the shown files and begins at the
    // focused one. Two or more selected files are shown by themselves. The hint is left out when
    // the window shows a single file, as the show then holds nothing more than the selection.
    if (files.size() == 1) {
        GetShownFiles(files);
        if (files.size() > 1)
            ShowCoachMessage(SlideShowCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
    }
    run(*m_engine, m_document, this, files, GetFocusedFile(), SlideShowMode);
}

void CThumbWindow::Review() {
    const auto& run = Services().RunReviewer;
    std::vector<uint32_t> files;
    if (run && GetSelectedFiles(files))
        run(m_document, files, ReviewSortOrder, this);
}

// Translates the content into the pair of scope kind and OID used by ImportExport and SmartRename.
// Bookmarks have the fixed id 1; contents without a scope, such as a result set, give 0 and 0.
std::pair<int32_t, uint32_t> CThumbWindow::ContentScope() const {
    switch (m_contentKind) {
    case ContentFolder: return {FolderScope, m_contentId};
    case ContentCategory: return {CategoryScope, m_contentId};
    case ContentBookmarks: return {BookmarksScope, 1};
    default: return {0, 0};
    }
}

void CThumbWindow::ImportExport() {
    CThumbDocCommands* document = DocCommands();
    std::vector<uint32_t> files;
    if (!document || !GetSelectedFiles(files))
        return;
    // The category assignment is put away before the import and export dialog is requested.
    document->ShowCategoryAssignment(false);
    SCurrentSelection selection;
    selection.Kind = SCurrentSelection::SelectionWithCount;
    const auto [kind, id] = ContentScope();
    selection.Short = int16_t(kind);
    selection.Further = int32_t(id);
    // The list is moved, not copied, so files must not be used after this line.
    selection.Files = std::move(files);
    document->RunImportExport(selection.DialogRequest());
}

// The common way into the modules that OnToolCommand names by number. Unlike ImportExport it
// passes no content scope, just the files.
void CThumbWindow::RunModule(int32_t module) {
    CThumbDocCommands* document = DocCommands();
    std::vector<uint32_t> files;
    if (!document || !GetSelectedFiles(files))
        return;
    SCurrentSelection selection;
    selection.Kind = SCurrentSelection::SelectionWithCount;
    selection.Files = std::move(files);
    selection.Last = true;
    SImportExportRequest request = selection.DialogRequest();
    // Set after DialogRequest has built the request, so the module asked for replaces the kind
    // derived from the selection.
    request.Kind = module;
    document->RunImportExport(request);
}

// Choosing a preset comes first, and cancelling there creates no converter. After that the order
// is fixed: Init, LoadPresetFile, Run, the message, Finish.
void CThumbWindow::BatchConvert() {
    const auto& services = Services();
    std::vector<uint32_t> files;
    if (!services.ChooseBatchConversion || !services.MakeBatchConverter || !m_engine || !GetSelectedFiles(files))
        return;
    try {
        QString preset;
        if (!services.ChooseBatchConversion(this, preset))
            return;
        const std::unique_ptr<CThumbBatchConverter> module =
            services.MakeBatchConverter(m_document, *m_engine, SCurrentSelection::SelectionWithCount, files);
        // The conditions are tested from left to right, so a preset is loaded just into an
        // initialised module. On failure the unique_ptr disposes of the module, and neither Run
        // nor Finish is called.
        if (!module || !module->Init() || !module->LoadPresetFile(preset))
            return;
        const bool success = module->Run();
        const uint32_t text = success ? BatchSucceededId : BatchFailedId;
        TQMessageBox::Show(TQFormat(LoadTavora4String(text), module->OutputFolder()),
                           MB_OK | (success ? MB_ICONINFORMATION : MB_ICONERROR), text);
        // Finish follows a failed run as well and is told the result; it comes after the message,
        // which still needs the output folder.
        module->Finish(success);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        LogThumbException(__LINE__, Source);
    } catch (...) {
        LogCode(10002, __LINE__);
    }
}

void CThumbWindow::OpenSplasherDialog() {
    const auto& open = Services().ApplySplasher;
    std::vector<uint32_t> files;
    if (open && m_engine && GetSelectedFiles(files))
        open(*m_engine, files, QCursor::pos(), this);
}

// Categories that held every file already need no writing; the first category that cannot
// be read or written ends the run, and the user learns of it, the categories before it
// keeping the files.
void CThumbWindow::ApplySplasher(size_t index) {
    std::vector<uint32_t> files;
    // The index comes from a command range that may be wider than the list of splashers, so it is
    // checked before the list is accessed.
    if (!m_engine || !GetSelectedFiles(files) || index >= m_engine->GroupSplashers().size())
        return;
    try {
        const CWaitCursor wait;
        const CIdleLock idle;
        // A copy of the bits, so the loop does not depend on the engine's list while SetGroup
        // writes categories.
        const CBitVector categories = m_engine->GroupSplashers()[index].Groups;
        uint32_t code = Success;
        // Visits the set bits in rising order: with bits 3 and 9 set, NextSet(0) gives 3,
        // NextSet(4) gives 9 and NextSet(10) gives npos. A code other than Success ends the loop
        // as well.
        for (uint32_t oid = categories.NextSet(0); oid != CBitVector::npos && code == Success;
             oid = categories.NextSet(oid + 1)) {
            CTQGroup category;
            code = m_engine->GetGroup(oid, category);
            // The files are added to the local category object, and SetGroup then stores it. If
            // all were in it already, the code is turned back to Success and the loop goes on
            // without a write.
            if (code == Success)
                code = category.AddImage(&m_engine->Catalog(), files);
            if (code == Success)
                code = m_engine->SetGroup(category);
            else if (code == AlreadyAssigned)
                code = Success;
        }
        if (code != Success) {
            LogCode(code, __LINE__);
            ShowEngineError(code);
        }
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::NewSplasher() {
    const auto& open = Services().NewSplasher;
    std::vector<uint32_t> files;
    if (open && m_engine && GetSelectedFiles(files))
        open(*m_engine, files, this);
}

// A sealed or system category is never written by hand.
void CThumbWindow::Unassign() {
    std::vector<uint32_t> files;
    if (!m_engine || m_contentId == 0 || !GetSelectedFiles(files))
        return;
    try {
        const CWaitCursor wait;
        CTQGroup category;
        // A category that cannot be read ends the command without a message.
        if (m_engine->GetGroup(m_contentId, category) != Success)
            return;
        if (category.Flags() & (CTQGroup::GroupSystem | CTQGroup::GroupSealed)) {
            TQMessageBox::Show(LoadTavora4String(ProtectedCategoryId), MB_OK | MB_ICONINFORMATION, ProtectedCategoryId);
            return;
        }
        const CIdleLock idle;
        const uint32_t code = category.RemoveImage(files);
        // Neither code leaves anything to store, so a beep answers instead of an error box and
        // SetGroup is not called.
        if (code == AlreadyAssigned || code == NotAssigned) {
            CThumbControlEx::SoundBeep();
            return;
        }
        // A failed removal passes its own code on, so one test covers both the removal and the
        // write.
        const uint32_t written = code == Success ? m_engine->SetGroup(category) : code;
        if (written != Success)
            ShowEngineError(written);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// Needs the window's own document, not the adapter from DocCommands. The dialog works out the list
// of new names; the renaming itself starts after it was accepted.
void CThumbWindow::SmartRename() {
    std::vector<uint32_t> files;
    if (!m_document || !GetSelectedFiles(files))
        return;
    try {
        const auto [kind, id] = ContentScope();
        CDlgSmartRename dialog(m_document, CQDLBlobDB::SSelector{uint16_t(kind), id}, this);
        if (!dialog.SetFiles(files) || dialog.DoModal() != QDialog::Accepted)
            return;
        std::vector<SRenameEntry> entries;
        dialog.GetRenameList(entries);
        // The bracket stays open until the end of the try block and so encloses the whole rename
        // run; it is closed by its destructor, also when the run throws.
        const CTavoraDoc::UpdateBracket batch(*m_document);
        ::RunSmartRename(m_document, entries);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::RefreshXMPCache() {
    CThumbDocCommands* document = DocCommands();
    std::vector<uint32_t> files;
    if (document && GetSelectedFiles(files))
        document->RefreshXMPCache(files);
}

void CThumbWindow::ApplyXMPTemplate() {
    CThumbDocCommands* document = DocCommands();
    std::vector<uint32_t> files;
    if (document && GetSelectedFiles(files))
        document->ApplyXMPTemplate(files);
}
