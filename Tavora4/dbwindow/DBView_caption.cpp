// The caption above the content: its kind, title, count of the shown files and the
// description, which the user may edit for folders and categories.
#include "dbwindow/DBView.h"

#include "Locale.h"
#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

namespace {

constexpr char16_t Source[] = u"DBView";
constexpr uint32_t DatabaseTitleId = 201;
constexpr uint32_t DatabaseDescriptionId = 202;
constexpr uint32_t ImagesTextId = 203;
constexpr uint32_t ImageTextId = 207;
constexpr uint32_t AllImagesTitleId = 214;
constexpr uint32_t FilteredFilesTextId = 217;
constexpr uint32_t FilteredFileTextId = 218;
constexpr uint32_t BookmarksTitleId = 125;
constexpr uint32_t BookmarksDescriptionId = 124;

// A folder's location as the user reads it: without its trailing separator, a protocol
// address without its protocol, a local path as it is.
QString FolderTitle(const CTQURI& uri) {
    const QString text = CTQURI::StripTrailer(uri.AsString());
    if (uri.Type() != CTQURI::eLocal)
        return CTQURI::StripProtocol(text);
    return CTQURI::MakeWindowsPath(CTQURI::StripProtocol(text));
}

} // namespace

// Clears the caption first and then fills it for the current m_content, so a branch whose read
// fails leaves an empty, uneditable caption instead of the previous content's texts. The helpers
// for folders, categories and templates rely on this and simply return on failure. What oid names
// depends on the content; bookmarks ignore it.
void CDBView::UpdateCaption(CTQWinEngine* engine, uint32_t oid) {
    m_caption.SetTitle(QString());
    m_caption.SetSubtitle(QString());
    m_caption.SetDescription(QString());
    m_caption.SetCountAndSize(0, 0);
    m_caption.SetEditable(false);
    switch (m_content) {
    case FolderContent:
        m_caption.SetKind(CDBCaption::KindFolder);
        // Folder 0 is answered before the engine is looked at: its title and description are fixed
        // strings, and it gets neither a count nor an editable description.
        if (oid == 0) {
            m_caption.SetTitle(LoadTavora4String(DatabaseTitleId));
            m_caption.SetDescription(LoadTavora4String(DatabaseDescriptionId));
        } else if (engine) {
            CaptionForFolder(*engine, oid);
        }
        break;
    case CategoryContent:
        m_caption.SetKind(CDBCaption::KindCategory);
        // This category's title is a fixed string, so it needs no engine, and its description
        // stays empty and uneditable from the reset above.
        if (oid == CTavoraDoc::AllImagesCategory) {
            m_caption.SetTitle(LoadTavora4String(AllImagesTitleId));
            UpdateCountText();
        } else if (engine) {
            CaptionForCategory(*engine, oid);
        }
        break;
    case BookmarkContent:
        m_caption.SetKind(CDBCaption::KindBookmarks);
        m_caption.SetTitle(LoadTavora4String(BookmarksTitleId));
        m_caption.SetDescription(LoadTavora4String(BookmarksDescriptionId));
        UpdateCountText();
        break;
    case TemplateContent:
        m_caption.SetKind(CDBCaption::KindSelection);
        if (engine)
            CaptionForTemplate(*engine, oid);
        break;
    default: m_caption.SetKind(CDBCaption::KindOther); break;
    }
    // A hidden caption needs no repaint, but the layout is recalculated in both cases.
    if (m_captionVisible)
        m_caption.update();
    RecalcLayout();
}

void CDBView::CaptionForFolder(CTQWinEngine& engine, uint32_t oid) {
    CTQFolder folder;
    if (engine.GetFolder(oid, folder) != TQErr::Ok)
        return;
    m_caption.SetTitle(FolderTitle(folder.URI()));
    UpdateCountText();
    m_caption.SetDescription(folder.Comment());
    // The folder was just read: it is editable while the database can be written.
    m_caption.SetEditable(engine.IsMutable());
}

void CDBView::CaptionForCategory(CTQWinEngine& engine, uint32_t oid) {
    CTQGroup group;
    if (engine.GetGroup(oid, group) != TQErr::Ok)
        return;
    m_caption.SetTitle(group.Name());
    UpdateCountText();
    m_caption.SetDescription(group.Description());
    // The rule reads the group a second time by its id, which keeps the tests for system and
    // sealed categories in one place.
    m_caption.SetEditable(MayEditDescription(&engine, CDBCaption::KindCategory, oid));
}

// Sets no more than the title; count, description and the edit flag keep their cleared values. A
// failed read goes to the log, if there is one, and leaves the title empty as well.
void CDBView::CaptionForTemplate(CTQWinEngine& engine, uint32_t oid) {
    CTQSelector selector;
    if (const uint32_t code = engine.GetSelectionTemplate(oid, selector); code != TQErr::Ok) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, TQFormat(u"Failed to read the selection template %lu", oid), __LINE__, Source);
        return;
    }
    m_caption.SetTitle(selector.Properties().Name);
}

// Works on the active thumbnail window and leaves the subtitle untouched when there is none. It
// reads the count from the window, so the window must be filled before the caption is updated.
void CDBView::UpdateCountText() {
    CThumbWindow* window = GetActiveThumbWindow();
    if (!window)
        return;
    // A negative item count is shown as 0, since the cast to size_t would turn it into a huge
    // number.
    const size_t count = window->GetItemCount() >= 0 ? size_t(window->GetItemCount()) : 0;
    const bool filtered = window->IsFilterActive();
    // The singular text is for exactly one file: 1 filtered file gives 218, 5 filtered give 217, 1
    // unfiltered gives 207, and 0 unfiltered takes the plural 203.
    const uint32_t id = filtered ? (count == 1 ? FilteredFileTextId : FilteredFilesTextId)
                                 : (count == 1 ? ImageTextId : ImagesTextId);
    m_caption.SetSubtitle(TQFormat(LoadTavora4String(id), CLocale().FormatNumber(uint64_t(count))));
}

// Reads the record afresh on each call, so the answer follows the current state of the database. A
// null engine or a failed read means no.
bool CDBView::MayEditDescription(CTQWinEngine* engine, int32_t kind, uint32_t id) {
    if (!engine)
        return false;
    if (kind == CDBCaption::KindFolder) {
        CTQFolder folder;
        return engine->GetFolder(id, folder) == TQErr::Ok && engine->IsMutable();
    }
    // Kinds other than folder and category end here, as does the super category, before a group is
    // read.
    if (kind != CDBCaption::KindCategory || id == AllGroupOid)
        return false;
    CTQGroup group;
    if (engine->GetGroup(id, group) != TQErr::Ok)
        return false;
    return !group.IsSystem() && !group.IsSealed() && engine->IsMutable();
}
