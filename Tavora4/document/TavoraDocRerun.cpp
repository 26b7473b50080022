/*
 * Runs earlier selections again and puts the new result in place of the old one, either for a
 * result window or for persistent selections stored in the database. Both ways take their
 * originals from the previous result through OriginalsOf. RerunResultWindow works on an entry of
 * the result history and can have its selector edited first; RerunPersistentResultSet closes the
 * result windows and has RerunPersistentSelection load, run and store one OID after the other. A
 * cancelled or failed run does not replace the previous result.
 */
#include "document/TavoraDoc.h"

#include "TQFileDescriptor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultSet.h"
#include "document/TavoraDocText.h"
#include "document/TavoraResultWindow.h"
#include "shell/IdleLock.h"
#include "shell/ResultHistory.h"

#include <QPointer>
#include <ctime>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t EmptyResultText = 11050;
constexpr uint32_t NeedsOriginalsText = 11010;
constexpr int32_t EditFirst = 4;

std::vector<STQFileDescriptor> OriginalsOf(const CTQResultSet& set) {
    std::vector<STQFileDescriptor> originals;
    originals.reserve(set.Properties().Entries.size());
    for (const STQResultSetEntry& entry : set.Properties().Entries)
        originals.push_back(entry.Original);
    return originals;
}

} // namespace

void CTavoraDoc::RerunResultWindow(ITavoraResultWindow* window, int32_t mode) {
    try {
        SResultEntry* entry = window ? FindResultEntry(window->EntryId()) : nullptr;
        if (!entry)
            return;
        const int32_t id = entry->Id;
        const std::vector<STQFileDescriptor> originals = OriginalsOf(entry->ResultSet);
        if (mode == EditFirst) {
            // The builder works on a copy, so leaving it without Success keeps the entry's
            // selector unchanged.
            CTQSelector edited = entry->Selector;
            if (RunSelectionBuilder(edited, ReferenceNames(originals)) != Success)
                return;
            // The originals come from a result whose selector did not need any, so an edit that
            // starts to need them is refused. The opposite change passes.
            if (!entry->Selector.Properties().NeedsOriginals && edited.Properties().NeedsOriginals) {
                TQMessageBox::Show(TavoraDocText::String(NeedsOriginalsText), MB_ICONWARNING, NeedsOriginalsText);
                return;
            }
            // The folder and category of the earlier run are kept, whatever the builder left in
            // these two fields.
            edited.Properties().ActiveFolder = entry->Selector.Properties().ActiveFolder;
            edited.Properties().ActiveCategory = entry->Selector.Properties().ActiveCategory;
            entry->Selector = edited;
        }
        CTQResultSet result;
        bool cancelled = false;
        uint32_t code = 0;
        {
            // The block ends the idle lock before a message box below can open.
            const CIdleLock lock;
            code = m_WinEngine.RunSelection(originals, entry->Selector, result, cancelled);
            EndSelectionRun();
        }
        // The run's notifications may have changed the history.
        entry = FindResultEntry(id);
        // Cancel is tested before the code, so a cancelled run shows no error whatever code it
        // returned.
        if (cancelled || !entry)
            return;
        if (code != Success) {
            TavoraDocText::Error(TQFormat(u"RunSelection failed: %lu", code), __LINE__);
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
            // The entry is looked up once more because events are handled while the message box is
            // open, and the history may change meanwhile.
            if ((entry = FindResultEntry(id)) && entry->HasWindow())
                DestroyResultWindow(*entry);
            return;
        }
        entry->SetOutdated(false);
        // An empty result is reported but not taken over: the entry keeps its previous set and
        // creation time.
        if (result.IsEmpty()) {
            TQMessageBox::Show(TavoraDocText::String(EmptyResultText), MB_ICONWARNING, EmptyResultText);
            return;
        }
        entry->Created = int64_t(std::time(nullptr));
        entry->ResultSet = std::move(result);
        // The index has to follow the new set, since later removals test the entry's Files and
        // Folders before they touch its items.
        entry->IndexReferences();
        if (auto* shown = dynamic_cast<ITavoraResultWindow*>(entry->Window.data()))
            shown->Refresh();
    } catch (...) {
        // An exception during the run skips the call after RunSelection, so the run is ended here.
        EndSelectionRun();
        LogFailure(u"CTavoraDoc::HandleSelection"_qs, __LINE__, false);
    }
}

void CTavoraDoc::RerunPersistentResultSet(const std::vector<uint32_t>& oids) {
    try {
        CloseResultWindows(true, 2);
        EndSelectionRun();
        const CIdleLock lock;
        bool cancelled = false;
        // Cancel ends the whole series, a failure just its own selection: with three OIDs, a
        // cancel in the second leaves the third unrun, while the first is already stored.
        for (size_t i = 0; i < oids.size() && !cancelled; ++i)
            RerunPersistentSelection(oids[i], cancelled);
    } catch (...) {
        LogFailure(u"CTavoraDoc::RerunPersistentResultSet"_qs, __LINE__, false);
    }
    EndSelectionRun();
}

void CTavoraDoc::RerunPersistentSelection(uint32_t oid, bool& cancelled) {
    CTQPersistantSelection selection(oid);
    if (const uint32_t code = m_WinEngine.GetPersSel(selection); code != Success) {
        TavoraDocText::Error(TQFormat(u"Failed to load persistent selection %lu: %lu", oid, code), __LINE__);
        return;
    }
    CTQPersistantSelection::SData& data = selection.Properties();
    // This has to come before the originals are collected, so that files that are gone take no
    // part in the run.
    std::erase_if(data.ResultSet.Properties().Entries,
                  [this](const STQResultSetEntry& entry) { return OriginalIsGone(entry.Original); });
    const std::vector<STQFileDescriptor> originals = OriginalsOf(data.ResultSet);
    CTQSelector selector = data.Selector;
    // A linked template takes precedence over the selector kept with the selection. If it cannot
    // be loaded, the kept one is copied again, as the failed call may have changed the variable.
    if (data.SelectorOid != 0 && m_WinEngine.GetSelectionTemplate(data.SelectorOid, selector) != Success) {
        TavoraDocText::Warn(u"Failed to load selector for persistant result set!"_qs, __LINE__);
        selector = data.Selector;
    }
    // The result goes straight into the selection through data; originals is a separate copy, so
    // overwriting the set does not affect it.
    const uint32_t code = m_WinEngine.RunSelection(originals, selector, data.ResultSet, cancelled);
    EndSelectionRun();
    if (code != Success)
        TavoraDocText::Error(TQFormat(u"Rerun persistant result set: %lu", code), __LINE__);
    if (cancelled || code != Success)
        return;
    // The mark is cleared before the store, so that the selection is written as up to date.
    selection.SetDirty(false);
    if (const uint32_t stored = m_WinEngine.UpdatePersSel(selection); stored != Success)
        TavoraDocText::Error(TQFormat(u"Failed to store persistent selection %lu: %lu", oid, stored), __LINE__);
}

// Only a file known to be gone is dropped: an original whose folder is off line, or on a
// volume that is not mounted, stays, or the stored originals of an unplugged disk would
// be lost with the next store.
bool CTavoraDoc::OriginalIsGone(const STQFileDescriptor& original) {
    const CTQFileSystemAccessor& files = m_WinEngine.FileSys();
    if (original.Oid != 0) {
        uint32_t folder = original.FolderOid;
        // Without a stored folder the engine is asked; if it cannot tell, the original stays.
        if (folder == 0 && m_WinEngine.GetFileFolder(original.Oid, folder) != Success)
            return false;
        // Both must hold: with the folder on line a missing file is gone, with the folder off line
        // it proves nothing.
        return files.IsFolderOnline(folder) == Success && !files.FileExists(original.Oid);
    }
    const CTQURI folder(original.URI.URIPath(), true);
    // An original without an OID is judged by its address; an empty address gives nothing to
    // check, so it stays.
    if (original.URI.AsString().isEmpty() || files.IsFolderOffline(folder))
        return false;
    // NotFound alone is not enough: the folder has to exist, or its whole volume may be absent.
    return files.IsFileOnline(original.URI) == CTQFileSystemAccessor::NotFound && files.FolderExists(folder);
}
