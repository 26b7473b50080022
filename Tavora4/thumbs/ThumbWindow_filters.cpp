// The view filters: the commands that switch them, the editor's previews, the engine's
// changes that may alter what they let through, and the reports to the parent.
#include "thumbs/ThumbWindow.h"

#include "TQFilterContainer.h"
#include "TQFilterStore.h"
#include "TQWinEngine.h"
#include "dialogs/DialogFilter.h"
#include "shell/IdleLock.h"
#include "thumbs/ThumbLog.h"

#include <QDialog>

namespace {

constexpr char16_t Source[] = u"ThumbWindowFilters";

// One editor for the whole program: two windows editing at once would each preview into
// the other's view.
bool g_filterEditorOpen = false;

class CFilterEditorGuard {
public:
    CFilterEditorGuard() { g_filterEditorOpen = true; }
    ~CFilterEditorGuard() { g_filterEditorOpen = false; }
    CFilterEditorGuard(const CFilterEditorGuard&) = delete;
    CFilterEditorGuard& operator=(const CFilterEditorGuard&) = delete;
};

} // namespace

bool CThumbWindow::IsFilterEditorOpen() {
    return g_filterEditorOpen;
}

bool CThumbWindow::OnFilterCommand(uint32_t id) {
    if (!m_filters)
        return false;
    if (id >= FirstStoredFilterCommand && id <= LastStoredFilterCommand) {
        ToggleStoredFilter(id);
        return true;
    }
    switch (id) {
    case EditFiltersCommand: EditFilters(); return true;
    case DisableFiltersCommand: DisableFilters(); return true;
    case InteractiveFilterCommand: ToggleInteractiveFilter(); return true;
    default: return false;
    }
}

int CThumbWindow::RunFilterEditor(CTQFilter& filter) {
    CDialogFilter dialog(m_engine, &filter, this, this);
    return dialog.exec();
}

// Whatever the editor's answer, the view shows the filters as they now are, and the parent
// learns whether any of them is on.
void CThumbWindow::EditFilters() {
    if (g_filterEditorOpen)
        return;
    const CFilterEditorGuard guard;
    try {
        if (RunFilterEditor(*m_filters->GetInterActiveFilter()) == QDialog::Accepted)
            m_filters->EnableInteractive(true);
        RefreshView(false);
        NotifyParent(NotifyFilter, IsFilterActive() ? 1 : 0);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::ToggleStoredFilter(uint32_t id) {
    std::vector<CTQFilter> stored;
    {
        const CIdleLock idle;
        if (CTQFilterStore* store = m_engine ? m_engine->Filters() : nullptr)
            store->GetFilters(stored);
    }
    const size_t index = id - FirstStoredFilterCommand;
    if (index >= stored.size())
        return;
    m_filterIndex = int32_t(id);
    const QString& name = stored[index].Name();
    m_filters->EnableFilter(name, !m_filters->IsFilterEnabled(name));
    // The user's own order would be lost by a refresh; the parent loads the content again.
    if (m_control.IsManualOrder())
        NotifyParent(NotifyReload, 0);
    else
        RefreshView(false);
    NotifyParent(NotifyFilter, IsFilterActive() ? 1 : 0);
}

void CThumbWindow::DisableFilters() {
    m_filters->EnableFilter(false);
    m_filters->EnableInteractive(false);
    RefreshView(false);
    NotifyParent(NotifyFilter, 0);
}

void CThumbWindow::ToggleInteractiveFilter() {
    m_filters->EnableInteractive(!m_filters->InteractiveEnabled());
    RefreshView(false);
    NotifyParent(NotifyFilter, IsFilterActive() ? 1 : 0);
}

// The edited filter is shown without being committed: only OK in the editor switches it on.
intptr_t CThumbWindow::OnFilterPreview() {
    if (!m_filters)
        return 0;
    const bool wasOn = m_filters->InteractiveEnabled();
    m_filters->EnableInteractive(true);
    RefreshView(false);
    NotifyParent(NotifyFilter, 1);
    m_filters->EnableInteractive(wasOn);
    return 0;
}

// Which filters a category change concerns the container cannot tell: any active filter
// may name categories.
void CThumbWindow::OnFilterNotification(uint32_t code) {
    if (!m_filters)
        return;
    switch (code) {
    case CTQWinEngine::CBGroupChanged:
        if (IsFilterActive())
            RefreshFiltered();
        break;
    case CTQWinEngine::CBBookmarksChanged:
        if (IsFilterActive() && m_filters->HasFilter(1, true))
            RefreshFiltered();
        break;
    case CTQWinEngine::CBFiltersChanged: m_filters->LoadFilters(true); break;
    default: break;
    }
}
