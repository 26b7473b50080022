#include "document/TavoraDoc.h"

#include "DlgPrompt.h"
#include "TQFileDescriptor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultSet.h"
#include "TQURI.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "document/TavoraResultWindow.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t ShowRunDialog = 0x1;
constexpr uint32_t DialogFlag = 0x400;
constexpr uint32_t EmptyResultText = 11050;
constexpr uint32_t NoActiveFolderText = 11053;
constexpr uint32_t NoActiveCategoryText = 11054;
constexpr uint32_t ResultShownCoach = 12963;

// The main frame's active child window.
QMdiSubWindow* ActiveChild() {
    CMainFrame* frame = CMainFrame::Get();
    QMdiArea* area = frame ? frame->GetMdiArea() : nullptr;
    return area ? area->activeSubWindow() : nullptr;
}

QString& BuilderState() {
    static QString none;
    CTavoraApp* app = TavoraApp();
    CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data.SelectionBuilderState : none;
}

} // namespace

// The panes answer in the order the database window offers them: the left view (or,
// when thumbnails are preferred, the right view's thumbnails), the right view, and a
// result window's pane with the focus.
bool CTavoraDoc::GetSelectedFiles(std::vector<uint32_t>& files, bool preferThumbnails, bool currentOnly) {
    files.clear();
    QMdiSubWindow* child = ActiveChild();
    if (auto* frame = dynamic_cast<TQChildFrame*>(child)) {
        TQView* view = frame->GetActiveView();
        if (auto* left = dynamic_cast<ITavoraRepoView*>(view)) {
            if (preferThumbnails && left == m_pRepoView && m_pDBView)
                m_pDBView->GetSelectedFiles(files);
            else
                left->GetSelectedFiles(files, currentOnly);
        } else if (auto* right = dynamic_cast<ITavoraDBView*>(view)) {
            right->GetSelectedFiles(files);
        }
    } else if (auto* window = child ? dynamic_cast<ITavoraResultWindow*>(child->widget()) : nullptr) {
        window->GetSelectedFiles(files);
    }
    return !files.empty();
}

// Asked in every update pass of the tool bars: nothing is collected.
bool CTavoraDoc::AnyFileSelected(bool preferThumbnails, bool currentOnly) {
    QMdiSubWindow* child = ActiveChild();
    if (auto* frame = dynamic_cast<TQChildFrame*>(child)) {
        TQView* view = frame->GetActiveView();
        if (auto* left = dynamic_cast<ITavoraRepoView*>(view)) {
            if (preferThumbnails && left == m_pRepoView && m_pDBView)
                return m_pDBView->AnyFileSelected();
            return left->HasSelectedFiles(currentOnly);
        }
        if (auto* right = dynamic_cast<ITavoraDBView*>(view))
            return right->AnyFileSelected();
        return false;
    }
    auto* window = child ? dynamic_cast<ITavoraResultWindow*>(child->widget()) : nullptr;
    return window && window->AnyFileSelected();
}

void CTavoraDoc::HandleSelectionForFiles(const SSelectionRequest& request) {
    std::vector<STQFileDescriptor> originals;
    originals.reserve(request.Files.size());
    try {
        for (uint32_t file : request.Files) {
            uint32_t folder = 0;
            if (const uint32_t code = m_WinEngine.GetFileFolder(file, folder); code != Success) {
                TavoraDocText::Warn(TQFormat(u"No folder for the original %lu: %lu", file, code), __LINE__);
                continue;
            }
            originals.push_back({file, folder, CTQURI()});
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::HandleSelectionForFiles"_qs, __LINE__, false);
        return;
    }
    HandleSelection(originals, request.Flags, request.Template,
                    request.Selector ? &*request.Selector : nullptr);
}

void CTavoraDoc::HandleSelection(const std::vector<STQFileDescriptor>& originals, uint32_t flags,
                                 uint32_t templateOid, const CTQSelector* given) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whoever ends the run, its dialog goes with the idle lock and busy state it holds.
    const auto ended = qScopeGuard([this] {
        EndSelectionRun();
        QApplication::restoreOverrideCursor();
    });
    try {
        if (!given)
            flags &= ~DialogFlag;
        bool edit = false;
        if ((!given && templateOid == 0) || (flags & ShowRunDialog)) {
            SMatchStartChoice choice;
            choice.HasOriginals = !originals.empty();
            choice.Flag400 = (flags & DialogFlag) != 0;
            const auto& dialog = Services().RunMatchStart;
            if (!dialog || !dialog(m_WinEngine, choice))
                return;
            edit = choice.Edit;
            templateOid = choice.NewInteractive ? (given ? given->Oid() : 0) : choice.Template;
        }
        const CIdleLock lock;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        CTQSelector selector;
        if (!LoadRunSelector(templateOid, given, selector))
            return;
        edit = edit || selector.IsInterActive();
        if (!SetActiveObjects(selector))
            return;
        if (edit) {
            if (RunSelectionBuilder(selector, ReferenceNames(originals)) != Success)
                return;
            if (!SetActiveObjects(selector))
                return;
        }
        CTQResultSet result;
        bool cancelled = false;
        const uint32_t code = m_WinEngine.RunSelection(originals, selector, result, cancelled);
        if (code != Success)
            TavoraDocText::Error(TQFormat(u"RunSelection failed: %lu", code), __LINE__);
        EndSelectionRun();
        if (!cancelled)
            ShowRunOutcome(code, std::move(result), selector);
    } catch (...) {
        LogFailure(u"CTavoraDoc::HandleSelection"_qs, __LINE__, false);
    }
}

// The template's selector when one is named, else a copy of the given one (or none).
bool CTavoraDoc::LoadRunSelector(uint32_t templateOid, const CTQSelector* given, CTQSelector& selector) {
    if (templateOid == 0) {
        selector = given ? *given : CTQSelector();
        return true;
    }
    if (const uint32_t code = m_WinEngine.GetSelectionTemplate(templateOid, selector); code != Success) {
        TavoraDocText::Error(TQFormat(u"Failed to load the selection template %lu: %lu", templateOid, code),
                             __LINE__);
        return false;
    }
    return true;
}

// The active folder and category of the database window; false when the selector needs
// one of them and there is none, which the user is told.
bool CTavoraDoc::SetActiveObjects(CTQSelector& selector) {
    CTQSelector::SData& data = selector.Properties();
    data.ActiveFolder = GetSelectedFolder();
    data.ActiveCategory = GetSelectedCategory();
    const uint32_t missing = selector.WorksWithActiveCategory() && data.ActiveCategory == 0 ? NoActiveCategoryText
                             : selector.WorksWithActiveFolder() && data.ActiveFolder == 0   ? NoActiveFolderText
                                                                                            : 0;
    if (missing != 0)
        TQMessageBox::Show(TavoraDocText::String(missing), MB_ICONINFORMATION, missing);
    return missing == 0;
}

// The first original's address as the builder's one reference name: the POSIX path of a
// local file, else the address text.
QStringList CTavoraDoc::ReferenceNames(const std::vector<STQFileDescriptor>& originals) {
    if (originals.empty())
        return {};
    CTQURI address = originals.front().URI;
    if (address.AsString().isEmpty() && m_WinEngine.GetFileURI(originals.front().Oid, address) != Success)
        return {};
    return {address.IsPosixAddress() ? address.NoProtocol() : address.AsString()};
}

uint32_t CTavoraDoc::RunSelectionBuilder(CTQSelector& selector, const QStringList& names) {
    const auto& builder = Services().RunSelectionBuilder;
    if (!builder)
        return 10000;
    return builder(m_WinEngine, selector, BuilderState(), names, true);
}

void CTavoraDoc::ShowRunOutcome(uint32_t code, CTQResultSet result, const CTQSelector& selector) {
    if (code != Success) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
    } else if (result.IsEmpty()) {
        TQMessageBox::Show(TavoraDocText::String(EmptyResultText), MB_ICONWARNING, EmptyResultText);
    } else {
        OpenResultWindow(std::move(result), selector);
        ShowCoachMessage(ResultShownCoach);
    }
}

void CTavoraDoc::MatchExternalImages() {
    const auto& dialog = Services().RunExternalMatch;
    SExternalMatchChoice choice;
    try {
        if (!dialog || !dialog(*this, choice))
            return;
    } catch (...) {
        LogFailure(u"CTavoraDoc::MatchExternalImages"_qs, __LINE__, false);
        return;
    }
    HandleSelection(choice.Originals, choice.Flags, choice.Template,
                    choice.Selector ? &*choice.Selector : nullptr);
}
