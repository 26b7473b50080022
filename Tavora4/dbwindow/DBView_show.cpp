// What the view shows: the show operations with their reuse of a window filled since the
// last change, the sort of the files and the caption above them.
#include "dbwindow/DBView.h"

#include "Locale.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSortDefinition.h"
#include "TQSorter.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

constexpr char16_t Source[] = u"DBView";
constexpr uint32_t SortingTextId = 8;
constexpr int32_t IdleTextId = 57345;
// The one result of Sort that counts as success; SortFiles logs any other code as a warning.
constexpr uint32_t SorterDone = 10001;

const CSettings* Settings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// Logs the exception being handled as the view's, and shows a framework exception to the
// user; an engine exception is logged with its code.
void ReportFailure(int line) {
    // Only for use in a catch block, since the bare throw needs a current exception. The caller
    // passes its line so that the log points to the operation that failed.
    try {
        throw;
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, Source);
    } catch (const std::exception& e) {
        LogThumbException(line, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogThumbException(line, Source);
    }
}

// The wait cursor for the length of a show operation.
auto WaitCursor() {
    // Qt stacks override cursors, so a nested use, such as SortFiles within ShowFolder, leaves the
    // outer one in place. The guard takes the cursor back on each way out, exceptions included.
    // The caller has to keep the result in a variable, or the cursor would be restored at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

bool CDBView::RememberLastActiveOn() const {
    const CSettings* settings = Settings();
    const CTQWinEngine* engine = GetWinEngine();
    // A catalog that cannot be changed is never asked to store the focus.
    return settings && settings->Data.RememberLastImage && engine && engine->IsMutable();
}

// Stores the focused file under the id still held in m_folder or m_category. The show operations
// therefore call it first, before they change the id or the page. Bookmarks and the other pages
// store nothing.
void CDBView::RememberLastActive() {
    CTQWinEngine* engine = GetWinEngine();
    if (!RememberLastActiveOn())
        return;
    if (m_content == FolderContent) {
        // A focus never moved from where the folder opens is not stored: the first visit of
        // each folder would otherwise cost a catalog commit.
        const uint32_t file = m_folderWindow.GetFocusedFile();
        if (file != 0 && !IsFocusWhereFolderOpens(m_folder) && engine->SetFolderLastActiveOid(m_folder, file) == TQErr::Ok)
            m_openedAtFirstFolder = m_openedAtFirstFile = 0;
    } else if (m_content == CategoryContent) {
        if (const uint32_t file = m_categoryWindow.GetFocusedFile())
            engine->SetGroupLastActiveOid(m_category, file);
    }
}

void CDBView::SetIdleStatus() {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetStatusTextId(IdleTextId);
}

// The show operations fill their windows through here, so the table of sizes goes whenever a list
// is replaced. It is dropped before the fill, so that a focus report arriving meanwhile would not
// be summed from old sizes.
void CDBView::ShowFilesIn(CThumbWindow& window, const std::vector<uint32_t>& files, uint32_t owner,
                          double scale) {
    m_sizes.reset();
    window.ShowFiles(files, owner, scale);
}

void CDBView::ShowFolder(uint32_t folder, bool force, bool driveNode) {
    const auto cursor = WaitCursor();
    try {
        RememberLastActive();
        // Has to be worked out before m_folder takes the new id further down.
        const bool sameFolder = m_content == FolderContent && m_folder == folder;
        // During a batch only the latest request counts: asked for folder 5 and then 9,
        // EndDeferredUpdates shows just 9. The page is not switched here either.
        if (m_deferring) {
            m_folder = folder;
            m_folderPending = true;
            return;
        }
        CTQWinEngine* engine = GetWinEngine();
        // Folder 0 stands for no folder: the folder window is emptied and the information page
        // comes up in its place.
        if (folder == 0) {
            ShowFilesIn(m_folderWindow, {}, 0, 1.0);
            m_info.SetMode(driveNode ? 1 : 0, 0);
            // Activating the page builds it; a page already shown is built again for the mode.
            if (m_content == InfoContent)
                m_info.Refresh();
            else
                ActivateContent(InfoContent);
            m_folder = 0;
            UpdateCaption(engine, 0);
        } else if (engine && folder == m_folder && !force && EngineStamp() == m_shownStamp &&
                   m_folderWindow.GetItemCount() > 0) {
            // The window still holds this folder and the engine has not changed since, so it is
            // only brought to the front. An empty window is not reused, as it cannot be told from
            // one that was never filled.
            ActivateContent(FolderContent);
            UpdateCaption(engine, folder);
        } else if (engine) {
            m_folder = folder;
            // Taken before the files are read, so a change during the read leaves the stamp behind
            // and the next show fills the window again.
            m_shownStamp = EngineStamp();
            // Must come before the fill: SortFiles takes the sort direction from the active
            // window, which would otherwise still be the one of the previous page.
            ActivateContent(FolderContent);
            ShowFolderFiles(*engine, folder, sameFolder);
            UpdateCaption(engine, folder);
        }
    } catch (...) {
        ReportFailure(__LINE__);
    }
    SetIdleStatus();
}

void CDBView::ShowFolderFiles(CTQWinEngine& engine, uint32_t folder, bool sameFolder) {
    CTQFolder record;
    if (engine.GetFolder(folder, record) != TQErr::Ok)
        return;
    // Sorting changes the order in place, so it works on a list of its own.
    std::vector<uint32_t> files = record.Files();
    ApplySortPreset(m_folderWindow, files, 1, folder);
    ShowFilesIn(m_folderWindow, files, folder, GetScaleForDisplayMode(m_folderWindow.GetDisplayMode()));
    const CSettings* settings = Settings();
    const uint32_t stored = record.LastActiveOid();
    // Nothing stored means the folder opens at its first file after sorting. With files 31, 12, 40
    // in sorted order and no stored file, the pair below becomes this folder and 31, and
    // RememberLastActive can tell that the focus has not moved. In other cases the pair is zeroed,
    // so an older folder's values do not linger.
    const bool atFirst = stored == 0 && !files.empty();
    m_openedAtFirstFolder = atFirst ? folder : 0;
    m_openedAtFirstFile = atFirst ? files.front() : 0;
    if (settings && settings->Data.RememberLastImage) {
        // A newly opened folder gets the focus on its stored or first file; a reload asks only for
        // the stored one, with the second argument off.
        if (!sameFolder)
            m_folderWindow.FocusFile(atFirst ? files.front() : stored, true);
        else
            m_folderWindow.FocusFile(stored, false);
    }
}

void CDBView::ApplySortPreset(CThumbWindow& window, std::vector<uint32_t>& files, uint16_t kind, uint32_t owner) {
    CTQSortDefinition definition;
    // Without a usable definition the files keep the order they came in.
    if (!ResolveSortDefinition(window.GetSortPreset(), definition))
        return;
    SelectSortBoxEntry(window.GetSortPreset());
    SortFiles(definition, files, kind, owner);
}

void CDBView::ShowCategory(uint32_t category, bool force) {
    const auto cursor = WaitCursor();
    try {
        RememberLastActive();
        if (m_deferring) {
            m_category = category;
            m_categoryPending = true;
            return;
        }
        CTQWinEngine* engine = GetWinEngine();
        if (!engine)
            return;
        // Held back until UpdateCaption has run, because the error text is to replace the
        // description which that call shows.
        uint32_t failure = TQErr::Ok;
        if (category == m_category && !force && EngineStamp() == m_shownStamp &&
            m_categoryWindow.GetItemCount() > 0) {
            ActivateContent(CategoryContent);
        } else if (const CSettings* settings = Settings();
                   category == CTavoraDoc::AllImagesCategory && (!settings || (settings->Data.CategoryViewFlags & 1) == 0)) {
            // All images are listed only if the lowest bit of CategoryViewFlags is set. With flags
            // 7 the window is filled; with 6, or without settings, it is left empty.
            ShowFilesIn(m_categoryWindow, {}, 0, 1.0);
            ActivateContent(CategoryContent);
        } else {
            // As with folders, the page is activated before the files are sorted, because the
            // direction comes from the active window.
            ActivateContent(CategoryContent);
            failure = ShowCategoryFiles(*engine, category);
        }
        UpdateCaption(engine, category);
        if (failure != TQErr::Ok)
            m_caption.SetDescription(CTQWinEngine::GetErrorMessage(failure));
    } catch (...) {
        ReportFailure(__LINE__);
    }
}

uint32_t CDBView::ReadCategoryFiles(uint32_t category, std::vector<uint32_t>& files) {
    CTQWinEngine* engine = GetWinEngine();
    return engine ? engine->GetGroupImages(category, files) : TQErr::Error;
}

uint32_t CDBView::ShowCategoryFiles(CTQWinEngine& engine, uint32_t category) {
    const bool on = RememberLastActiveOn();
    // RememberLastActive covers only a category that is on show. Coming from another page, the
    // category window still holds the previous category's focus, which is stored here before
    // m_category is overwritten.
    if (on && m_category != 0 && m_category != category)
        if (const uint32_t file = m_categoryWindow.GetFocusedFile())
            engine.SetGroupLastActiveOid(m_category, file);
    const bool changed = m_category != category;
    m_category = category;
    m_shownStamp = EngineStamp();
    CTQGroup group;
    // The category of all images is not read as a group, so a failed read cannot empty its window.
    // Any other category that cannot be read gives an empty window and Ok, hence no error text in
    // the caption.
    if (category != CTavoraDoc::AllImagesCategory && engine.GetGroup(category, group) != TQErr::Ok) {
        ShowFilesIn(m_categoryWindow, {}, 0, 1.0);
        return TQErr::Ok;
    }
    std::vector<uint32_t> files;
    if (const uint32_t code = ReadCategoryFiles(category, files); code != TQErr::Ok) {
        ShowFilesIn(m_categoryWindow, {}, 0, 1.0);
        Beep();
        // ShowCategory turns this code into the text shown in the caption.
        return code;
    }
    ApplySortPreset(m_categoryWindow, files, 2, category);
    ShowFilesIn(m_categoryWindow, files, category, GetScaleForDisplayMode(m_categoryWindow.GetDisplayMode()));
    // Only a change of category moves the focus to the stored file; a reload of the same one
    // leaves it alone.
    if (changed && on && group.LastActiveOid() != 0)
        m_categoryWindow.FocusFile(group.LastActiveOid(), true);
    return TQErr::Ok;
}

void CDBView::ShowBookmarks(bool force) {
    const auto cursor = WaitCursor();
    try {
        CTQWinEngine* engine = GetWinEngine();
        // The bookmarks have no id to compare: the page on show with an unchanged stamp is enough
        // to skip the work, even if the list is empty.
        if (!engine || (m_content == BookmarkContent && !force && EngineStamp() == m_shownStamp))
            return;
        ActivateContent(BookmarkContent);
        m_shownStamp = EngineStamp();
        std::vector<uint32_t> files;
        engine->Bookmarks().Convert(files);
        // Folders sort as kind 1, categories as 2 and bookmarks as 3. Bookmarks have no owner id,
        // so a fixed 1 takes its place.
        ApplySortPreset(m_bookmarksWindow, files, 3, 1);
        ShowFilesIn(m_bookmarksWindow, files, 0, GetScaleForDisplayMode(m_bookmarksWindow.GetDisplayMode()));
        UpdateCaption(engine, 0);
    } catch (...) {
        ReportFailure(__LINE__);
    }
}

void CDBView::ShowSelectionTemplate(uint32_t selection, bool force) {
    const auto cursor = WaitCursor();
    try {
        // Comes before the early return, so edits are saved even when the same template is asked
        // for again.
        m_selTempl.SaveSelector();
        CTQWinEngine* engine = GetWinEngine();
        if (!engine || (m_content == TemplateContent && !force && selection == m_template &&
                        EngineStamp() == m_shownStamp))
            return;
        m_template = selection;
        // The template was saved a moment ago: loading the new one saves nothing again.
        m_selTempl.EnableSaving(false);
        ActivateContent(TemplateContent);
        m_shownStamp = EngineStamp();
        m_selTempl.SetTemplate(selection);
        m_selTempl.EnableSaving(true);
        UpdateCaption(engine, selection);
    } catch (...) {
        // The failure may have struck while saving was off; without this line later edits to the
        // template would not be saved.
        m_selTempl.EnableSaving(true);
        ReportFailure(__LINE__);
    }
}

// An empty preset name means the engine's default, and so does a name the engine no longer knows.
// If a window asks for a deleted preset and the default exists, the default is used; false comes
// back only if neither can be found.
bool CDBView::ResolveSortDefinition(const QString& presetName, CTQSortDefinition& definition) const {
    const CTQWinEngine* engine = GetWinEngine();
    if (!engine)
        return false;
    const QString name = presetName.isEmpty() ? engine->DefaulSortDefinition() : presetName;
    if (name.isEmpty())
        return false;
    if (engine->GetSortDefinition(name, definition))
        return true;
    return !engine->DefaulSortDefinition().isEmpty() &&
           engine->GetSortDefinition(engine->DefaulSortDefinition(), definition);
}

void CDBView::SortFiles(const CTQSortDefinition& definition, std::vector<uint32_t>& files,
                        uint16_t lightTableKind, uint32_t owner) {
    const auto cursor = WaitCursor();
    CMainFrame* frame = CMainFrame::Get();
    if (frame)
        frame->SetStatusText(TQFormat(LoadTavora4String(SortingTextId), CLocale().FormatNumber(uint64_t(files.size()))));
    try {
        const CThumbWindow* window = GetActiveThumbWindow();
        // Without an active window the order is ascending. The sorter is given the opposite value,
        // as its last argument asks for descending.
        const bool ascending = window ? window->GetKeepFlag() : true;
        CTQWinEngine* engine = GetWinEngine();
        if (engine && !definition.Items().empty()) {
            CTQSorter sorter;
            CTQEngine& core = *engine;
            if (sorter.Create(&core, definition)) {
                CQDLBlobDB::SSelector key;
                // A light table order belongs to one list, so the key names it: for category 12
                // the selector is 2 and the id 12. Other sorts go with the key as constructed.
                if (definition.IsLightTableSort()) {
                    key.Selector = lightTableKind;
                    key.Oid = owner;
                }
                if (const uint32_t code = sorter.Sort(files, key, !ascending); code != SorterDone)
                    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                        log->AddWarning(TQFormat(u"Sorter failed %lu", code), 1, __LINE__, Source);
            }
        }
    } catch (...) {
        // A failed sort is logged and goes no further, so the caller still shows the files.
        LogThumbException(__LINE__, Source);
    }
    // Reached after a failure too, so the sorting text does not stay in the status bar.
    SetIdleStatus();
}
