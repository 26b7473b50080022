#include "document/TavoraDoc.h"

#include "TQFormat.h"
#include "TQPersistantSelection.h"
#include "document/TavoraDocText.h"
#include "shell/DocHint.h"
#include "document/TavoraResultWindow.h"
#include "shell/MainFrame.h"
#include "shell/ResultHistory.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

enum : intptr_t { HintEntryAdded = 5, HintEntryRemoved = 6, HintWindowOpened = 7, HintWindowClosed = 8 };
constexpr uint32_t NamedTitleId = 33;
constexpr uint32_t InteractiveTitleId = 34;
constexpr uint32_t Success = 10001;

// The widget whose destruction takes the result window with it: its MDI child frame.
QWidget* OuterOf(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
}

QMdiArea* ResultArea() {
    CMainFrame* frame = CMainFrame::Get();
    return frame ? frame->GetMdiArea() : nullptr;
}

} // namespace

void CTavoraDoc::SendResultHint(intptr_t hint, int32_t id) {
    CDocHint object;
    object.Code = id > SResultEntry::LastRunId ? 1 : 0;
    object.Id = uint32_t(id);
    object.Document = this;
    SendHintToResultWindows(hint, &object);
}

void CTavoraDoc::SendHintToResultWindows(intptr_t hint, const CDocHint* object) {
    ApplyPendingRemovals();
    UpdateAllViews(nullptr, hint, object);
    // Result windows are no views of the document: they get every hint from here. A
    // window may close in answer, which changes the list: the windows are taken first.
    std::vector<QPointer<QWidget>> windows;
    for (const auto& entry : m_pResultHistory->Entries())
        if (entry->Window)
            windows.push_back(entry->Window);
    for (const QPointer<QWidget>& shown : windows)
        if (auto* window = dynamic_cast<ITavoraResultWindow*>(shown.data()))
            window->OnDocumentUpdate(hint, object);
}

SResultEntry* CTavoraDoc::AddResultEntry(const QString& title, CTQResultSet set,
                                         const CTQSelector& selector) {
    try {
        const int32_t id = m_pResultHistory->AddResult(title, std::move(set), selector, nullptr);
        if (id == 0)
            return nullptr;
        SendResultHint(HintEntryAdded, id);
        return m_pResultHistory->GetEntry(id);
    } catch (...) {
        LogFailure(u"CTavoraDoc::AddResultEntry"_qs, __LINE__, false);
        return nullptr;
    }
}

ITavoraResultWindow* CTavoraDoc::OpenResultWindow(CTQResultSet set, const CTQSelector& selector) {
    const auto& create = Services().CreateResultWindow;
    if (!ResultArea() || !create)
        return nullptr;
    try {
        std::unique_ptr<ITavoraResultWindow> made = create(*this);
        if (!made)
            return nullptr;
        const int32_t id = m_pResultHistory->AddResult(QString(), std::move(set), selector, made.get());
        if (id == 0)
            return nullptr;
        const QString& name = selector.Properties().Name;
        const QString title = name.isEmpty()
                                  ? TQFormat(TavoraDocText::String(InteractiveTitleId), id)
                                  : TQFormat(TavoraDocText::String(NamedTitleId), name, id);
        m_pResultHistory->GetEntry(id)->Name = title;
        return PresentResultWindow(std::move(made), id, title, true);
    } catch (...) {
        LogFailure(u"CTavoraDoc::OpenResultWindow"_qs, __LINE__, false);
        return nullptr;
    }
}

ITavoraResultWindow* CTavoraDoc::PresentResultWindow(std::unique_ptr<ITavoraResultWindow> made,
                                                     int32_t id, const QString& title, bool added) {
    QMdiArea* area = ResultArea();
    ITavoraResultWindow* window = made.get();
    QPointer<QWidget> shown;
    try {
        m_pResultHistory->GetEntry(id)->Window = window;
        window->SetTitle(title);
        window->setWindowTitle(title);
        window->Initialize(m_Workspace, id);
        shown = window;
        // A window made inside a frame of its own comes with it.
        area->addSubWindow(OuterOf(made.release()));
        if (added)
            SendResultHint(HintEntryAdded, id);
        SendResultHint(HintWindowOpened, id);
        OuterOf(window)->show();
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(OuterOf(window)));
        window->Raise();
        QTimer::singleShot(0, window, [window] { window->setFocus(); });
        return window;
    } catch (...) {
        LogFailure(u"CTavoraDoc::OpenResultWindow"_qs, __LINE__, false);
        // The entry stays without its window; the window goes.
        if (SResultEntry* entry = m_pResultHistory->GetEntry(id))
            entry->Window.clear();
        if (shown)
            std::unique_ptr<QWidget> gone(OuterOf(shown));
        return nullptr;
    }
}

ITavoraResultWindow* CTavoraDoc::ShowResultWindow(int32_t entryId) {
    try {
        SResultEntry* entry = FindResultEntry(entryId);
        if (!entry)
            return nullptr;
        if (entry->HasWindow()) {
            OuterOf(entry->Window)->show();
            auto* open = dynamic_cast<ITavoraResultWindow*>(entry->Window.data());
            if (open)
                open->Raise();
            return open;
        }
        const auto& create = Services().CreateResultWindow;
        std::unique_ptr<ITavoraResultWindow> made = ResultArea() && create ? create(*this) : nullptr;
        if (!made)
            return nullptr;
        const bool rerun = entry->IsOutdated();
        QPointer<QWidget> window = PresentResultWindow(std::move(made), entryId, entry->Name, false);
        if (window && rerun)
            RerunResultWindow(dynamic_cast<ITavoraResultWindow*>(window.data()), 2);
        // The run may have closed the window.
        auto* result = dynamic_cast<ITavoraResultWindow*>(window.data());
        if (result)
            result->Raise();
        return result;
    } catch (...) {
        LogFailure(u"CTavoraDoc::ShowResultWindow"_qs, __LINE__, false);
        return nullptr;
    }
}

ITavoraResultWindow* CTavoraDoc::ShowPersistentResultSet(uint32_t oid) {
    try {
        CTQPersistantSelection selection(oid);
        if (const uint32_t code = m_WinEngine.GetPersSel(selection); code != Success) {
            TavoraDocText::Error(TQFormat(u"Failed to load persistent selection %lu: %lu", oid, code),
                                 __LINE__);
            return nullptr;
        }
        const SResultEntry* entry = FindPersistentResultEntry(oid);
        int32_t id = entry ? entry->Id : 0;
        if (!entry) {
            id = m_pResultHistory->AddPersistentSelection(selection, nullptr);
            if (id == 0)
                return nullptr;
            m_pResultHistory->GetEntry(id)->SetOutdated(selection.IsDirty());
            SendResultHint(HintEntryAdded, id);
        }
        return ShowResultWindow(id);
    } catch (...) {
        LogFailure(u"CTavoraDoc::ShowPersistentResultSet"_qs, __LINE__, false);
        return nullptr;
    }
}

void CTavoraDoc::CloseResultWindow(int32_t id, bool force) {
    try {
        ApplyPendingRemovals();
        SResultEntry* entry = m_pResultHistory->GetEntry(id);
        if (!entry)
            return;
        if (entry->HasWindow()) {
            DestroyResultWindow(*entry);
            // A window that reports its closing as it goes may have taken the entry along.
            entry = m_pResultHistory->GetEntry(id);
            if (!entry)
                return;
        }
        if (entry->IsPersistent() || entry->ResultSet.IsEmpty() || force) {
            m_pResultHistory->Remove(id);
            SendResultHint(HintEntryRemoved, id);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::CloseResultWindow"_qs, __LINE__, false);
    }
}

void CTavoraDoc::DestroyResultWindow(SResultEntry& entry) {
    if (auto* window = dynamic_cast<ITavoraResultWindow*>(entry.Window.data()))
        window->StoreLayout(m_Workspace);
    QWidget* outer = OuterOf(entry.Window);
    entry.Window.clear();
    std::unique_ptr<QWidget> gone(outer);
}

void CTavoraDoc::OnResultWindowClosing(ITavoraResultWindow* window) {
    try {
        ApplyPendingRemovals();
        SResultEntry* entry = window ? m_pResultHistory->GetEntry(window->EntryId()) : nullptr;
        if (!entry)
            return;
        const int32_t id = entry->Id;
        window->StoreLayout(m_Workspace);
        entry->Window.clear();
        SendResultHint(HintWindowClosed, id);
        entry = m_pResultHistory->GetEntry(id);
        if (entry && entry->ResultSet.IsEmpty()) {
            m_pResultHistory->Remove(id);
            SendResultHint(HintEntryRemoved, id);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::OnResultWindowClosing"_qs, __LINE__, false);
    }
}

void CTavoraDoc::CloseResultWindowOfPersistentSelection(uint32_t oid) {
    if (const SResultEntry* entry = FindPersistentResultEntry(oid))
        CloseResultWindow(entry->Id, true);
}

SResultEntry* CTavoraDoc::FindResultEntry(int32_t id) {
    ApplyPendingRemovals();
    return m_pResultHistory->GetEntry(id);
}

SResultEntry* CTavoraDoc::FindPersistentResultEntry(uint32_t oid) {
    ApplyPendingRemovals();
    return m_pResultHistory->FindPersistentSelection(oid);
}

// The ids are taken first: closing changes the list under the walk.
void CTavoraDoc::CloseResultWindows(bool remove, int32_t which) {
    if (!m_pResultHistory)
        return;
    try {
        ApplyPendingRemovals();
        std::vector<int32_t> ids;
        for (const auto& entry : m_pResultHistory->Entries())
            if (which == 3 || (which == 1 && !entry->IsPersistent()) ||
                (which == 2 && entry->IsPersistent()))
                ids.push_back(entry->Id);
        for (int32_t id : ids)
            CloseResultWindow(id, remove);
    } catch (...) {
        LogFailure(u"CTavoraDoc::CloseResultWindows"_qs, __LINE__, false);
    }
}
