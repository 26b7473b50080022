#include "document/TavoraDoc.h"

#include "TQFormat.h"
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

// The widget whose destruction takes the result window with it: its MDI child frame.
QWidget* OuterOf(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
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

SResultEntry* CTavoraDoc::AddResultEntry(const QString& title, const CTQResultSet& set,
                                         const CTQSelector& selector) {
    try {
        const int32_t id = m_pResultHistory->AddResult(title, set, selector, nullptr);
        if (id == 0)
            return nullptr;
        SendResultHint(HintEntryAdded, id);
        return m_pResultHistory->GetEntry(id);
    } catch (...) {
        LogFailure(u"CTavoraDoc::AddResultEntry"_qs, __LINE__, false);
        return nullptr;
    }
}

ITavoraResultWindow* CTavoraDoc::OpenResultWindow(const CTQResultSet& set, const CTQSelector& selector) {
    CMainFrame* frame = CMainFrame::Get();
    QMdiArea* area = frame ? frame->GetMdiArea() : nullptr;
    const auto& create = Services().CreateResultWindow;
    if (!area || !create)
        return nullptr;
    std::unique_ptr<ITavoraResultWindow> made;
    QPointer<QWidget> shown;
    int32_t id = 0;
    try {
        made = create(*this);
        if (!made)
            return nullptr;
        ITavoraResultWindow* window = made.get();
        id = m_pResultHistory->AddResult(QString(), set, selector, window);
        if (id == 0)
            return nullptr;
        const QString& name = selector.Properties().Name;
        const QString title = name.isEmpty()
                                  ? TQFormat(TavoraDocText::String(InteractiveTitleId), id)
                                  : TQFormat(TavoraDocText::String(NamedTitleId), name, id);
        window->SetTitle(title);
        window->setWindowTitle(title);
        m_pResultHistory->GetEntry(id)->Name = title;
        window->Initialize(m_Workspace, id);
        shown = window;
        area->addSubWindow(made.release());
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
        if (SResultEntry* entry = id ? m_pResultHistory->GetEntry(id) : nullptr)
            entry->Window.clear();
        if (shown)
            std::unique_ptr<QWidget> gone(OuterOf(shown));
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
            if (auto* window = dynamic_cast<ITavoraResultWindow*>(entry->Window.data()))
                window->StoreLayout(m_Workspace);
            QWidget* outer = OuterOf(entry->Window);
            entry->Window.clear();
            std::unique_ptr<QWidget> gone(outer);
            gone.reset();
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
