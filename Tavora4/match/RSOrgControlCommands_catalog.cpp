// The commands over the original's catalog record: a new selection run from it, its
// categories, its folder, its bookmark and read-only state, the slide show of its matches
// and the import and export modules.
#include "match/RSOrgControlCommands.h"

#include "BitVector.h"
#include "TQCatFile.h"
#include "TQFileDescriptor.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "match/CurrentSelection.h"
#include "match/RSOrgCommandServices.h"
#include "match/ResultWnd.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/ResultEntry.h"

#include <QCursor>

namespace {

constexpr uint32_t SelectionFlags = 0x401;

} // namespace

// The new run reuses the selector of the result now shown; if that result is no longer found,
// nothing happens.
void CRSOrgControlCommands::RunSelectionCommand() {
    CTavoraDoc* document = m_list.GetDocument();
    const CRSOrgControl::SOriginalItem& item = Item();
    const SResultEntry* entry = document->FindResultEntry(int32_t(m_list.GetResultNumber()));
    if (!entry)
        return;
    // A catalogued original is described by its OID and folder, any other by its address.
    const std::vector<STQFileDescriptor> files = {item.Oid != 0 ? STQFileDescriptor(item.Oid, item.FolderOid)
                                                                : STQFileDescriptor(item.URI)};
    // The run adds a result to the history the selector lives in.
    const CTQSelector selector = entry->Selector;
    document->HandleSelection(files, SelectionFlags, 0, &selector);
}

// The lock object lives until the method returns, so it spans both calls.
void CRSOrgControlCommands::AssignCategories() {
    const CIdleLock idle;
    m_list.GetDocument()->ShowCategoryAssignment(false);
    SRSOrgCommandServices::Get().AssignCategories(*Engine(), &m_list, Item().Oid);
}

void CRSOrgControlCommands::ApplySplasher() {
    const CIdleLock idle;
    SRSOrgCommandServices::Get().ApplySplasher(*Engine(), &m_list, Item().Oid, QCursor::pos());
}

void CRSOrgControlCommands::ShowFolder() {
    const uint32_t oid = Item().Oid;
    CTQCatFile file;
    // The folder comes from the engine's current file record, not from the list's copy, and a
    // failed read leaves the view where it is.
    if (Engine()->GetFile(oid, file) == TQErr::Ok)
        m_list.GetDocument()->GotoFolder(file.Properties().FolderOid, oid);
}

void CRSOrgControlCommands::FlipBookmark() {
    const CIdleLock idle;
    const uint32_t oid = Item().Oid;
    // The change is made in a local bit vector: one bit is flipped, and the whole set is then
    // handed back to the engine.
    CBitVector bookmarks = Engine()->Bookmarks();
    if (bookmarks.Test(oid))
        bookmarks.Clear(oid);
    else
        bookmarks.Set(oid);
    Engine()->SetBookmarks(bookmarks);
}

void CRSOrgControlCommands::FlipReadOnly() {
    const CIdleLock idle;
    const CRSOrgControl::SOriginalItem& item = Item();
    // The new state is the opposite of what the list reports at this moment, not of the snapshot
    // taken for the enable rule.
    if (!Engine()->FileSys().SetFileReadOnly(item.URI, !m_list.IsItemReadOnly(&item)))
        TQMessageBox::Show(LoadTavora4String(ReadOnlyFailedText), MB_OK | MB_ICONERROR, ReadOnlyFailedText);
    // Repaints after a failure as well, so the cards are drawn again either way.
    m_list.RepaintItems();
}

void CRSOrgControlCommands::RunSlideShow() {
    // The rule for this command has already required a result window. The original is named by its
    // entry number, which works without an OID.
    m_list.GetResultWnd()->RunSlideShowOfMatches(Item().EntryNumber);
}

void CRSOrgControlCommands::RunImportExport() {
    SCurrentSelection selection;
    selection.Kind = SCurrentSelection::ResultSet;
    // Zero for an original outside the catalog, which this command's rule allows.
    selection.ObjectId = int32_t(Item().Oid);
    selection.ResultNumber = int32_t(m_list.GetResultNumber());
    m_list.GetDocument()->RunImportExport(selection.DialogRequest());
}
