// Following the catalog's changes while the result window is open.
#include "match/RSOrgControl.h"

#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/DocHint.h"
#include "shell/TavoraApp.h"

#include <algorithm>

namespace {

enum : intptr_t { HintEngineChange = 3 };
enum : int32_t { ClassCatalog = 13 };
enum : int32_t {
    CodeFolderRemoved = 16,
    CodeFileAdded = 20,
    CodeFileRemoved = 22,
    CodeFileChanged = 23,
    CodeFileRenamed = 24,
    CodeFileMoved = 25,
    CodeThumbChanged = 33,
};
constexpr uint32_t kRefreshHelpId = 19;
constexpr int kAssertLogLevel = 3;

} // namespace

void CRSOrgControl::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    if (hint != HintEngineChange || !object || object->Class != ClassCatalog)
        return;
    switch (object->Code) {
    case CodeFolderRemoved:
        OnFolderRemoved(object->Id);
        break;
    case CodeFileAdded:
        break;
    case CodeFileRemoved:
        OnFileRemoved(object->Id);
        break;
    case CodeFileChanged:
    case CodeFileRenamed:
        // The row is checked first because most catalog changes may concern files outside this
        // list, and RefreshRecord treats a missing row as a failed assertion.
        if (FindRowByOID(object->Id) >= 0) {
            OnFileChanged(object->Id);
            Repaint();
        }
        break;
    case CodeFileMoved:
        // For a move, Param carries the id of the file that was replaced, or 0 when there was
        // none.
        OnFileMoved(object->Id, uint32_t(object->Param));
        break;
    case CodeThumbChanged:
        if (const int row = FindRowByOID(object->Id); row >= 0) {
            LoadThumbnail(row);
            Repaint();
        }
        break;
    default:
        // Categories, folders and the like change what the cards say.
        ForgetDescriptions();
        Repaint();
        break;
    }
}

void CRSOrgControl::RemoveRow(int row) {
    // The key is read before the model changes, since afterwards the same row number belongs to
    // the next original.
    const int32_t key = m_model.KeyAt(row);
    // The rename edit follows its original: it closes when its own row goes, and its row number
    // drops by one when an earlier row goes. Removing row 2 while row 5 is edited leaves
    // m_nRenameRow at 4.
    if (row == m_nRenameRow)
        DestroyEditor();
    else if (m_nRenameRow > row)
        --m_nRenameRow;
    if (SOriginalItem* item = FindRecord(key)) {
        // This has to happen before the record is released, because the Oid that finds the key
        // list is read from it.
        if (m_oidIndexed) {
            std::vector<int32_t>& keys = m_oidKeys[item->Oid];
            keys.erase(std::find(keys.begin(), keys.end(), key));
        }
        // The slot is emptied, not erased: keys are positions in m_records, so erasing would shift
        // the keys of all later records.
        m_records[size_t(key)].reset();
    }
    m_quiet = true;
    m_model.RemoveRow(row);
    m_quiet = false;
}

void CRSOrgControl::OnFolderRemoved(uint32_t folder) {
    // Runs from the last row to the first, so a removal only shifts rows already visited. With
    // rows 3 and 4 in the folder, 4 goes first and 3 is still row 3.
    for (int row = GetCount() - 1; row >= 0; --row)
        if (const SOriginalItem* item = GetItem(row); item && item->FolderOid == folder)
            RemoveRow(row);
    m_nLastShownRow = -1;
    if (GetCount() > 0) {
        SetCurSel(0);
        m_nLastShownRow = 0;
    } else {
        SetCurSel(-1);
    }
    OnSelChange();
    Repaint();
}

void CRSOrgControl::SelectAfterRemoval(int row, bool wasSelected) {
    if (!wasSelected) {
        // The view keeps its selection on the same original; the list follows its line.
        const int now = GetCurSel();
        if (m_nLastShownRow > row && now >= 0)
            m_nLastShownRow = now;
        return;
    }
    m_nLastShownRow = -1;
    // The removed row's number now belongs to the original that followed it. Of five rows,
    // removing row 4 leaves four, so row 3 is selected; removing the only row gives -1, no
    // selection.
    SetCurSel(row < GetCount() ? row : GetCount() - 1);
    OnSelChange();
}

void CRSOrgControl::OnFileRemoved(uint32_t oid) {
    const int row = FindRowByOID(oid);
    if (row < 0)
        return;
    const SOriginalItem* selected = GetItem(GetCurSel());
    // Has to be found out before RemoveRow, which releases the record that selected points to.
    const bool wasSelected = selected && selected->Oid == oid;
    RemoveRow(row);
    SelectAfterRemoval(row, wasSelected);
    Repaint();
}

bool CRSOrgControl::RefreshRecord(int row) {
    SOriginalItem* item = GetItem(row);
    CTQWinEngine* engine = Engine();
    if (!item) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile(); log && log->GetLogLevel() > kAssertLogLevel)
            log->AddError(u"ASSERT failed"_qs, __LINE__, u"RSOrgControl");
        return false;
    }
    if (!engine)
        return false;
    uint32_t code = engine->GetFile(item->Oid, item->File);
    // The address is asked for only once the record has been read, and code then holds the first
    // failure for the log and the box.
    if (code == TQErr::Ok)
        code = engine->GetFileURI(item->Oid, item->URI);
    if (code != TQErr::Ok) {
        LogError(code, __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, kRefreshHelpId);
        return false;
    }
    // OnFolderRemoved matches rows by this copy, so it has to follow a file that moved to another
    // folder.
    item->FolderOid = item->File.Properties().FolderOid;
    item->Described = false;
    return true;
}

void CRSOrgControl::OnFileChanged(uint32_t oid) {
    RefreshRecord(FindRowByOID(oid));
}

void CRSOrgControl::OnFileMoved(uint32_t oid, uint32_t replaced) {
    const bool removed = replaced != 0 && FindRowByOID(replaced) >= 0;
    if (removed) {
        const int row = FindRowByOID(replaced);
        const SOriginalItem* selected = GetItem(GetCurSel());
        const bool wasSelected = selected && selected->Oid == replaced;
        RemoveRow(row);
        SelectAfterRemoval(row, wasSelected);
    }
    // The row is looked up anew, since the removal above may have shifted it.
    if (FindRowByOID(oid) >= 0)
        OnFileChanged(oid);
    if (removed)
        Repaint();
}
