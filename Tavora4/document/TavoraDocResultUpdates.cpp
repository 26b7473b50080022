#include "document/TavoraDoc.h"

#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "document/TavoraResultWindow.h"
#include "shell/DocHint.h"
#include "shell/ResultHistory.h"

#include <QPointer>
#include <algorithm>

namespace {

constexpr int32_t CatalogChange = 13;
constexpr intptr_t HintEntryRemoved = 6;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t Success = 10001;
// Room for the OIDs after the largest removed one, so that the gathered sets grow rarely.
constexpr uint32_t Reserve = 4096;

// Whether the address lies in the folder at path or below it. Addresses on this system's
// own file systems compare exactly; those of Windows volumes without regard to case.
bool LiesIn(const CTQURI& address, QString folder) {
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    const QString path = address.WindowsPath();
    if (path.size() <= folder.size())
        return false;
    const QChar next = path[folder.size()];
    if (next != u'/' && next != u'\\' && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        return false;
    const Qt::CaseSensitivity cs = address.IsPosixAddress() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return path.startsWith(folder, cs);
}

void ShowWindows(const std::vector<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& shown : windows)
        if (auto* window = dynamic_cast<ITavoraResultWindow*>(shown.data()))
            window->Refresh();
}

} // namespace

CResultHistory* CTavoraDoc::GetResultHistory() {
    ApplyPendingRemovals();
    return m_pResultHistory.get();
}

void CTavoraDoc::UpdateResultWindows(const CDocHint& hint) {
    if (hint.Class != CatalogChange)
        return;
    try {
        switch (hint.Code) {
        case CTQWinEngine::CBFolderRemoved:
            RemoveReferences(0, hint.Id);
            return;
        case CTQWinEngine::CBFileRemoved:
            RemoveReferences(hint.Id, 0);
            return;
        case CTQWinEngine::CBFileMoved:
            if (const auto* replaced = reinterpret_cast<const uint32_t*>(hint.Param); replaced && *replaced)
                RemoveReferences(*replaced, 0);
            return;
        default:
            break;
        }
        // The steps below work on files and selections that a pending removal leaves
        // alone (or removes later in any case): the removals may wait for the readers.
        switch (hint.Code) {
        case CTQWinEngine::CBFolderURIChanged:
            ReReadRenamedFolder(hint.Id, hint.Text ? *hint.Text : QString());
            break;
        case CTQWinEngine::CBFileRenamed:
            ReReadFile(hint.Id);
            break;
        case CTQWinEngine::CBTemplateChanged:
            ReloadTemplate(hint.Id);
            break;
        case CTQWinEngine::CBPersSelChanged:
            ReloadPersistentSelections();
            break;
        case CTQWinEngine::CBPersSelRemoved:
            CloseResultWindowOfPersistentSelection(hint.Id);
            break;
        default:
            break;
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::UpdateResultWindows"_qs, __LINE__, false);
    }
}

// Persistent entries keep their sets: the engine updates the selections and tells so.
void CTavoraDoc::RemoveReferences(uint32_t file, uint32_t folder) {
    if (m_bCollectRemovals) {
        if (file != 0)
            m_RemovedFiles.Set(file, Reserve);
        if (folder != 0)
            m_RemovedFolders.Set(folder, Reserve);
        m_bRemovalsPending = true;
        return;
    }
    std::vector<QPointer<QWidget>> refresh;
    for (const auto& entry : m_pResultHistory->Entries()) {
        if (entry->IsPersistent())
            continue;
        if (file != 0 && entry->Files.Test(file))
            entry->ResultSet.RemoveFileReferences(file);
        if (folder != 0 && entry->Folders.Test(folder))
            entry->ResultSet.RemoveFolderReferences(folder);
        if (folder != 0 && entry->HasWindow())
            refresh.push_back(entry->Window);
    }
    ShowWindows(refresh);
}

// One pass over every item of every ordinary entry for all that a bulk change removed.
void CTavoraDoc::ApplyPendingRemovals() {
    if (!m_bRemovalsPending)
        return;
    m_bRemovalsPending = false;
    const CBitVector files = std::move(m_RemovedFiles);
    const CBitVector folders = std::move(m_RemovedFolders);
    m_RemovedFiles.Reset();
    m_RemovedFolders.Reset();
    const bool foldersWent = folders.FirstSet() != CBitVector::npos;
    const auto gone = [&](uint32_t oid, uint32_t folder) { return files.Test(oid) || folders.Test(folder); };
    std::vector<QPointer<QWidget>> refresh;
    for (const auto& entry : m_pResultHistory->Entries()) {
        if (entry->IsPersistent())
            continue;
        auto& items = entry->ResultSet.Properties().Entries;
        std::erase_if(items, [&](const STQResultSetEntry& item) {
            return gone(item.Original.Oid, item.Original.FolderOid);
        });
        for (STQResultSetEntry& item : items)
            std::erase_if(item.Matches, [&](const STQRSEntry& match) { return gone(match.Oid, match.FolderOid); });
        if (foldersWent && entry->HasWindow())
            refresh.push_back(entry->Window);
    }
    ShowWindows(refresh);
}

// Only the files in the renamed folder or below have another address now: the items of
// those files read theirs again, found through each entry's index of its originals.
// Without the folder's files the address decides, and without the former name every
// item reads its own again.
void CTavoraDoc::ReReadRenamedFolder(uint32_t folder, const QString& previous) {
    std::vector<uint32_t> moved;
    if (m_WinEngine.GetFolderFiles(folder, moved, true) == Success) {
        const CBitVector files(moved);
        for (const auto& entry : m_pResultHistory->Entries()) {
            if (entry->Files.CountCommon(files) == 0)
                continue;
            auto& items = entry->ResultSet.Properties().Entries;
            for (size_t at : entry->ItemsOfOriginals(moved))
                ReReadItem(items[at]);
        }
        return;
    }
    for (const auto& entry : m_pResultHistory->Entries())
        for (STQResultSetEntry& item : entry->ResultSet.Properties().Entries)
            if (item.Original.Oid != 0 && (previous.isEmpty() || LiesIn(item.Original.URI, previous)))
                ReReadItem(item);
}

void CTavoraDoc::ReReadItem(STQResultSetEntry& item) {
    m_WinEngine.GetFileURI(item.Original.Oid, item.Original.URI);
    m_WinEngine.GetFile(item.Original.Oid, item.File);
}

void CTavoraDoc::ReReadFile(uint32_t file) {
    for (const auto& entry : m_pResultHistory->Entries()) {
        if (!entry->Files.Test(file))
            continue;
        for (STQResultSetEntry& item : entry->ResultSet.Properties().Entries)
            if (item.Original.Oid == file)
                ReReadItem(item);
    }
}

void CTavoraDoc::ReloadTemplate(uint32_t templateOid) {
    for (const auto& entry : m_pResultHistory->Entries()) {
        if (entry->HasWindow() || entry->Selector.Oid() != templateOid)
            continue;
        CTQSelector selector;
        if (const uint32_t code = m_WinEngine.GetSelectionTemplate(templateOid, selector); code != Success) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
            return;
        }
        entry->Selector = selector;
        entry->SetOutdated(true);
    }
}

// Entries without a window go; those with one take over the selection as it is stored
// now, or close when it cannot be read.
void CTavoraDoc::ReloadPersistentSelections() {
    for (;;) {
        const auto& entries = m_pResultHistory->Entries();
        const auto idle = std::find_if(entries.begin(), entries.end(),
                                       [](const auto& e) { return e->IsPersistent() && !e->HasWindow(); });
        if (idle == entries.end())
            break;
        const int32_t id = (*idle)->Id;
        m_pResultHistory->Remove(id);
        SendResultHint(HintEntryRemoved, id);
    }
    std::vector<int32_t> shown;
    for (const auto& entry : m_pResultHistory->Entries())
        if (entry->IsPersistent())
            shown.push_back(entry->Id);
    for (int32_t id : shown) {
        SResultEntry* entry = m_pResultHistory->GetEntry(id);
        if (!entry)
            continue;
        CTQPersistantSelection selection(entry->SourceOid);
        if (m_WinEngine.GetPersSel(selection) != Success) {
            CloseResultWindowOfPersistentSelection(entry->SourceOid);
            continue;
        }
        const CTQPersistantSelection::SData& data = selection.Properties();
        entry->ResultSet = data.ResultSet;
        entry->IndexReferences();
        entry->Created = data.Updated;
        entry->SetOutdated(data.Dirty);
        entry->Name = data.Name;
        if (auto* window = dynamic_cast<ITavoraResultWindow*>(entry->Window.data())) {
            window->SetTitle(data.Name);
            window->setWindowTitle(data.Name);
            window->Refresh();
        }
    }
}
