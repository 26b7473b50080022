// The selection tree follows the engine's notifications and the document's hints, passes
// them on to the open result windows and shows the selected item in the right pane.
#include "dbwindow/SelTree.h"

#include "TQGUIWinDefs.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "document/TavoraResultWindow.h"
#include "dbwindow/SelTreeHost.h"
#include "shell/DocHint.h"
#include "shell/RessourceCache.h"
#include "shell/ResultHistory.h"
#include "shell/TavoraApp.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

enum EHint : intptr_t {
    HintIdle = 1, HintEngineChange = 3, HintColorsChanged = 4, HintEntryAdded = 5, HintEntryRemoved = 6,
    HintWindowOpened = 7, HintWindowClosed = 8,
};
constexpr int32_t ObjectChanged = 13;
enum ECode : int32_t {
    TemplateAdded = 34, TemplateRemoved = 35, TemplateChanged = 36, PersistentAdded = 40, PersistentChanged = 41,
    PersistentRemoved = 42,
};
// The hint's code of an entry that is a persistent result.
constexpr int32_t PersistentEntry = 1;

// Showing a view moves the focus, which must not come back into the focus handler; one
// flag for every tree of the process.
bool g_inFocusHandler = false;

} // namespace

void CSelTree::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    switch (hint) {
    case HintIdle:
        if (m_bPersistentRefresh) {
            m_bPersistentRefresh = false;
            RefreshPersistentIcons();
        }
        break;
    case HintEngineChange:
        if (object && object->Class == ObjectChanged)
            OnEngineChange(object->Code, object->Id);
        break;
    case HintColorsChanged:
        ApplyColors();
        viewport()->update();
        break;
    case HintEntryAdded:
    case HintEntryRemoved:
    case HintWindowClosed:
        if (object && object->Code == PersistentEntry)
            RefreshPersistentIcons();
        else
            RebuildHistory();
        break;
    case HintWindowOpened:
        OnResultWindowOpened(object);
        break;
    default:
        break;
    }
    PassToResultWindows(hint, object);
}

void CSelTree::OnEngineChange(int32_t code, uint32_t oid) {
    if (!m_pTemplates)
        return;
    switch (code) {
    case TemplateAdded:
        OnTemplateAdded(oid);
        break;
    case TemplateRemoved:
        DeleteItem(FindChildByData(m_pTemplates, oid));
        break;
    case TemplateChanged: {
        CTQSelector selector;
        CTQWinEngine* engine = m_host.Engine();
        if (engine && engine->GetSelectionTemplate(oid, selector) == TQErr::Ok) {
            selector.Oid() = oid;
            UpdateTemplateItem(selector, false);
        } else {
            Log(u"Reading changed selection template %1"_qs.arg(oid), __LINE__);
        }
        break;
    }
    case PersistentAdded:
        OnPersistentAdded(oid);
        break;
    case PersistentChanged:
        // Many changes come at once (a rerun stores every result): the icons follow once,
        // on the next idle hint.
        m_bPersistentRefresh = true;
        break;
    case PersistentRemoved:
        DeleteItem(FindChildByData(m_pPersistent, oid));
        break;
    default:
        break;
    }
}

void CSelTree::OnTemplateAdded(uint32_t oid) {
    CTQSelector selector;
    CTQWinEngine* engine = m_host.Engine();
    if (!engine || engine->GetSelectionTemplate(oid, selector) != TQErr::Ok) {
        Log(u"Reading added selection template %1"_qs.arg(oid), __LINE__);
        return;
    }
    selector.Oid() = oid;
    QTreeWidgetItem* item = AddTemplateItem(selector, isVisible());
    if (!m_bNewTemplate)
        return;
    m_bNewTemplate = false;
    setCurrentItem(item);
    // Editing starts once the notification has returned, as a posted message would.
    QTimer::singleShot(0, this, [this, oid] {
        if (QTreeWidgetItem* added = FindChildByData(m_pTemplates, oid))
            EditLabel(added);
    });
}

void CSelTree::OnPersistentAdded(uint32_t oid) {
    CTQPersistantSelection selection(oid);
    CTQWinEngine* engine = m_host.Engine();
    if (!engine || engine->GetPersSel(selection) != TQErr::Ok) {
        Log(u"Reading added persistant selection %1"_qs.arg(oid), __LINE__);
        return;
    }
    QTreeWidgetItem* item = AddPersistentItem(selection);
    SortChildren(m_pPersistent);
    setCurrentItem(item);
}

void CSelTree::OnResultWindowOpened(const CDocHint* object) {
    if (!object)
        return;
    if (object->Code == PersistentEntry) {
        RefreshPersistentIcons();
        return;
    }
    if (QTreeWidgetItem* item = FindChildByData(m_pHistory, object->Id))
        SetImage(item, ImageHistoryOpen);
}

// The document hands the result windows its result-history hints itself; every other hint
// reaches them from here. A window may close in answer: the windows are taken first.
void CSelTree::PassToResultWindows(intptr_t hint, const CDocHint* object) {
    CResultHistory* history = m_host.ResultHistory();
    if (!history || (hint >= HintEntryAdded && hint <= HintWindowClosed))
        return;
    std::vector<QPointer<QWidget>> windows;
    for (const std::unique_ptr<SResultEntry>& entry : history->Entries())
        if (entry->Window)
            windows.push_back(entry->Window);
    for (const QPointer<QWidget>& shown : windows)
        if (auto* window = dynamic_cast<ITavoraResultWindow*>(shown.data()))
            window->OnDocumentUpdate(hint, object);
}

void CSelTree::ApplyColors() {
    if (CTavoraApp* app = TavoraApp()) {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, QColorOf(app->GetResourceCache().TreeBkColor));
        colours.setColor(QPalette::Text, QColorOf(app->GetResourceCache().TreeTextColor));
        setPalette(colours);
    }
}

void CSelTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (!m_bFilling)
        OnSelectionChanged(itemFromIndex(current));
}

// A change made while one is handled (a view that selects another item) is not handled again.
void CSelTree::OnSelectionChanged(QTreeWidgetItem* item) {
    if (m_bHandlingSelection)
        return;
    const QScopedValueRollback<bool> handling(m_bHandlingSelection, true);
    if (item)
        scrollToItem(item);
    switch (KindOf(item)) {
    case KindBookmarks:
        m_host.ShowBookmarksInView();
        break;
    case KindTemplate:
        m_host.ShowSelectionTemplateInView(DataOf(item));
        break;
    case KindPersistent:
        if (isVisible())
            m_host.DisableDatabaseView();
        break;
    default:
        m_host.DisableDatabaseView();
        break;
    }
}

void CSelTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    if (g_inFocusHandler || m_pLabelEdit)
        return;
    const QScopedValueRollback<bool> guard(g_inFocusHandler, true);
    OnSelectionChanged(currentItem());
}
