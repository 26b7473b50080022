// The document's hints: the engine's changes reload what they touch, bulk changes defer the
// requests to show folders and categories, a refresh loads the content again.
#include "dbwindow/DBView.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "match/ThumbOCContainerPane.h"
#include "shell/DocHint.h"
#include "shell/TavoraApp.h"

namespace {

constexpr char16_t Source[] = u"DBView";
constexpr intptr_t EngineHint = 3;
constexpr intptr_t OptionsHint = 4;
constexpr intptr_t RefreshHint = 12;
constexpr intptr_t BatchBeginsHint = 13;
constexpr intptr_t BatchEndsHint = 14;
// Hints of this class go to the thumbnail windows and panes without passing through
// OnContentChanged, so they reload nothing in the view itself.
constexpr int32_t PropertyClass = 72;

} // namespace

// While m_deferring is set, ShowFolder and ShowCategory only note the id and their pending flag.
// Both flags are cleared here so that the end of the batch replays nothing asked for earlier.
// ShowBookmarks does not look at the flag and still runs at once.
void CDBView::BeginDeferredUpdates() {
    m_deferring = true;
    m_folderPending = false;
    m_categoryPending = false;
}

void CDBView::EndDeferredUpdates() {
    // Must be cleared before the calls below, or they would be deferred again instead of filling a
    // window.
    m_deferring = false;
    // The request is replayed only if its page is still the one showing. It is forced because
    // m_folder already holds the requested id and OnUpdate has just renewed m_shownStamp: an
    // unforced call could take the old window content for current.
    if (m_folderPending && m_content == FolderContent)
        ShowFolder(m_folder, true, false);
    if (m_categoryPending && m_content == CategoryContent)
        ShowCategory(m_category, true);
    m_folderPending = false;
    m_categoryPending = false;
}

void CDBView::OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object) {
    CTQWinEngine* engine = GetWinEngine();
    if (m_panel && (hint == EngineHint || hint == OptionsHint || hint == RefreshHint))
        static_cast<IThumbOCContainer&>(*m_panel).OnDocumentUpdate(sender, hint, object);
    switch (hint) {
    case EngineHint:
        // An engine hint without its object names no class, code or id, so there is nothing to act
        // on.
        if (object)
            OnEngineHint(sender, *object);
        break;
    case OptionsHint:
    case RefreshHint:
        // The view loads its own content first; the windows and panes get the hint afterwards.
        OnRefreshAll();
        HintToThumbWindows(sender, hint, object);
        HintToPanes(sender, hint, object);
        break;
    case BatchBeginsHint:
        BeginDeferredUpdates();
        HintToThumbWindows(sender, hint, object);
        HintToPanes(sender, hint, object);
        break;
    case BatchEndsHint:
        // The stamp is taken before EndDeferredUpdates, whose forced calls do not depend on it.
        if (engine)
            m_shownStamp = EngineStamp();
        HintToThumbWindows(sender, hint, object);
        HintToPanes(sender, hint, object);
        EndDeferredUpdates();
        break;
    default:
        HintToThumbWindows(sender, hint, object);
        HintToPanes(sender, hint, object);
        break;
    }
}

void CDBView::HintToThumbWindow(CThumbWindow& window, TQView* sender, intptr_t hint, const CDocHint* object) {
    window.CheckShownFolder(sender, hint, object);
}

void CDBView::HintToThumbWindows(TQView* sender, intptr_t hint, const CDocHint* object) {
    // All three windows are told, not just the active one, because a hidden window may be shown
    // again later without being filled anew.
    for (CThumbWindow* window : {&m_folderWindow, &m_categoryWindow, &m_bookmarksWindow})
        HintToThumbWindow(*window, sender, hint, object);
}

void CDBView::HintToPanes(TQView* sender, intptr_t hint, const CDocHint* object) {
    m_selTempl.OnDocumentUpdate(sender, hint, object);
    m_info.OnDocumentUpdate(sender, hint, object);
}

// Runs in a fixed order: the view reloads what the change touches, then the windows and panes hear
// of it, and last the stamp is renewed. From then on the change counts as taken in, and an
// unforced show of the same folder or category may reuse its window.
void CDBView::OnEngineHint(TQView* sender, const CDocHint& hint) {
    if (hint.Class == int32_t(CTQWinEngine::CBObjectChanged)) {
        OnContentChanged(hint);
        if (hint.Code == int32_t(CTQWinEngine::CBGroupChanged)) {
            HintToThumbWindow(m_folderWindow, sender, EngineHint, &hint);
            HintToThumbWindow(m_categoryWindow, sender, EngineHint, &hint);
            UpdateCountText();
        }
        HintToThumbWindows(sender, EngineHint, &hint);
        if (hint.Code == int32_t(CTQWinEngine::CBFileRemoved) || hint.Code == int32_t(CTQWinEngine::CBGroupChanged) ||
            hint.Code == int32_t(CTQWinEngine::CBBookmarksChanged))
            UpdateCountText();
    } else if (hint.Class == PropertyClass) {
        HintToThumbWindows(sender, EngineHint, &hint);
    }
    HintToPanes(sender, EngineHint, &hint);
    if (GetWinEngine())
        m_shownStamp = EngineStamp();
}

void CDBView::OnContentChanged(const CDocHint& hint) {
    switch (uint32_t(hint.Code)) {
    case CTQWinEngine::CBFolderChanged: OnFolderUpdated(hint.Id); break;
    // Nothing to reload in the view; the thumbnail windows still get this hint from OnEngineHint.
    case CTQWinEngine::CBFolderThumbChanged: break;
    case CTQWinEngine::CBFileAdded: OnFileAddedOrMoved(hint, false); break;
    case CTQWinEngine::CBFileChanged:
        // A file read again may have changed its size.
        m_sizes.reset();
        UpdateCountText();
        break;
    case CTQWinEngine::CBFileMoved: OnFileAddedOrMoved(hint, true); break;
    case CTQWinEngine::CBGroupChanged: OnCategoryChanged(hint.Id); break;
    case CTQWinEngine::CBBookmarksChanged:
        // Forced, since ShowBookmarks otherwise returns early when the bookmarks are showing and
        // the stamp has not moved.
        if (m_content == BookmarkContent)
            ShowBookmarks(true);
        break;
    case CTQWinEngine::CBSortDefinitionsChanged:
        FillSortPresets();
        ApplySortPreset();
        break;
    default: UpdateCountText(); break;
    }
}

void CDBView::OnFolderUpdated(uint32_t folder) {
    CTQWinEngine* engine = GetWinEngine();
    if (m_content == FolderContent) {
        // A change to any other folder leaves the shown one alone. The reload is unforced, so
        // ShowFolder decides by the engine stamp whether the window has to be filled again.
        if (folder == m_folder) {
            ShowFolder(m_folder, false, false);
            UpdateCountText();
        }
        return;
    }
    CTQGroup group;
    // A category that refers to the changed folder may list its files, so it is reloaded.
    // Otherwise m_folder is forgotten, which keeps the next ShowFolder from reusing the folder
    // window, as reuse needs the ids to match.
    if (m_content == CategoryContent && engine && engine->GetGroup(m_category, group) == TQErr::Ok &&
        group.HasReference(folder, CTQGroup::RefFolder))
        ShowCategory(m_category, true);
    else
        m_folder = 0;
}

void CDBView::OnFileAddedOrMoved(const CDocHint& hint, bool moved) {
    // The table of sizes was built from the earlier set of files; SelectionSize builds it again
    // when needed.
    m_sizes.reset();
    if (moved)
        UpdateCountText();
    CTQWinEngine* engine = GetWinEngine();
    if (!engine)
        return;
    if (m_content == FolderContent) {
        uint32_t folder = 0;
        // The folder is filled again only if the file now belongs to it.
        if (engine->GetFileFolder(hint.Id, folder) == TQErr::Ok && folder == m_folder) {
            ShowFolder(m_folder, true, false);
            if (!moved)
                UpdateCountText();
        }
    } else if (m_content == CategoryContent) {
        CTQGroup group;
        // An added file reloads the category without a membership test; a moved one does so only
        // if the group's images contain its id.
        if (!moved)
            ShowCategory(m_category, false);
        else if (engine->GetGroup(m_category, group) == TQErr::Ok && group.Images().Test(hint.Id))
            ShowCategory(m_category, false);
    }
}

void CDBView::OnCategoryChanged(uint32_t category) {
    CTQWinEngine* engine = GetWinEngine();
    // The shown category is affected if it is the changed one or depends on it, so a change to one
    // category can reload another.
    bool affected = category == m_category;
    if (!affected && engine && m_category != 0) {
        const uint32_t code = engine->GroupDependsOn(m_category, {category}, affected);
        // NotFound is let pass without a log entry; other failures are logged, and the update goes
        // on.
        if (code != TQErr::Ok && code != TQErr::NotFound)
            if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                log->AddError(code, TQFormat(u"GroupDependsOn %lu", m_category), __LINE__, Source);
    }
    if (m_content == CategoryContent) {
        if (affected)
            ShowCategory(m_category, true);
        // Needed even after ShowCategory, which returns before its own caption update while
        // requests are deferred.
        UpdateCaption(engine, m_category);
    } else {
        // No category is showing: forgetting the id makes the next ShowCategory fill the window
        // rather than reuse it.
        m_category = 0;
    }
}

void CDBView::OnRefreshAll() {
    m_caption.SetDescription(m_caption.GetDescription());
    RecalcLayout();
    // Zeroing the ids defeats the reuse test of the unforced calls below. With folder 7 showing,
    // m_folder becomes 0, so ShowFolder(7, false, false) finds a different id and fills the
    // window. Both ids are cleared whatever is showing, so the hidden page is filled again too
    // when next shown.
    const uint32_t category = std::exchange(m_category, 0);
    const uint32_t folder = std::exchange(m_folder, 0);
    switch (m_content) {
    case CategoryContent: ShowCategory(category, false); break;
    case FolderContent: ShowFolder(folder, false, false); break;
    case BookmarkContent: ShowBookmarks(true); break;
    default: break;
    }
}

// Unlike OnRefreshAll this keeps the ids and forces the fill, so ShowFolder still sees the same
// folder and treats it as a reload, not as a newly opened one.
void CDBView::ReloadActive() {
    switch (m_content) {
    case CategoryContent: ShowCategory(m_category, true); break;
    case FolderContent: ShowFolder(m_folder, true, false); break;
    case BookmarkContent: ShowBookmarks(true); break;
    default: break;
    }
}
