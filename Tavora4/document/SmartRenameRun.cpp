/*
 * Renames a batch of catalogued files on disk and in the database together. Plan resolves the
 * entries into items, and RenameInOrder moves each file, parking one under a temporary name while
 * its new name is held by a file still to be renamed. FinishParked then gives the parked files
 * their new names, and SettleParked takes back those left over after a cancel or an error. All
 * passes rely on m_holders, which maps each address to the item sitting there and must follow
 * every move.
 */
#include "document/SmartRenameRun.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQFileLinks.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/CaughtException.h"
#include "document/FileProcessor.h"
#include "document/TQDatabaseDocument.h"
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <optional>
#include <utility>

namespace {

constexpr char16_t Source[] = u"SmartRenameRun";
constexpr uint32_t Success = TQErr::Ok;
constexpr uint32_t TextRenameFailed = 10504;
constexpr uint32_t TextReplace = 10505;
constexpr uint32_t BuddyCoachId = 13010;
// The mark of the names files wait under for their second step.
constexpr char16_t ParkMark[] = u".tqsr";

// One slot for the whole program, so a fault that is set applies to every run until it is
// replaced.
CSmartRenameRun::RecordFault& FaultSlot() {
    static CSmartRenameRun::RecordFault fault;
    return fault;
}

QString Text(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

// The wait cursor needs a QApplication; under a plain QCoreApplication, or with none, the cast
// gives null.
bool HasGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Hands back the previous fault, so that the caller can restore it.
CSmartRenameRun::RecordFault CSmartRenameRun::SetRecordFault(RecordFault fault) {
    return std::exchange(FaultSlot(), std::move(fault));
}

CSmartRenameRun::CSmartRenameRun(TQDatabaseDocument* document, QWidget* parent)
    : m_document(document), m_engine(document ? document->GetWinEngine() : nullptr), m_parent(parent) {
    if (CTavoraApp* app = TavoraApp()) {
        m_links = app->GetFileLinks();
        m_buddies = app->GetSettings() && (app->GetSettings()->Data.BuddyFlags & 1) != 0;
    }
}

CSmartRenameRun::~CSmartRenameRun() = default;

// The text by which addresses are compared and looked up in m_holders. All comparisons of places
// must go through it.
QString CSmartRenameRun::Key(const CTQURI& uri) {
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

QString CSmartRenameRun::Shown(const CTQURI& uri) {
    return Key(uri);
}

uint32_t CSmartRenameRun::Run(const std::vector<SRenameEntry>& entries) {
    if (!m_engine)
        return TQErr::Error;
    CIdleLock idle;
    m_progress = CreateWaitDialog(QString(), 0, int32_t(entries.size()), m_parent, true);
    std::optional<CWaitCursor> cursor;
    if (HasGui())
        cursor.emplace();
    {
        // The block ends the transaction only after SettleParked, so the record changes made in
        // taking files back belong to it too.
        CSQLiteTransaction transaction(m_engine->DB(), true);
        transaction.BeginTrans();
        try {
            Plan(entries);
            if (RenameInOrder())
                FinishParked();
        } catch (...) {
            ReportException(__LINE__);
        }
        // Stands outside the try so that it runs after success, a cancel and an exception alike;
        // no file should remain under a parking name.
        SettleParked();
    }
    m_progress.reset();
    return m_result;
}

// Items are not added after this, so the references and pointers to them used by the later passes
// stay valid.
void CSmartRenameRun::Plan(const std::vector<SRenameEntry>& entries) {
    m_items.clear();
    m_items.reserve(entries.size());
    m_holders.clear();
    m_holders.reserve(entries.size());
    for (const SRenameEntry& entry : entries) {
        SItem& item = m_items.emplace_back();
        CTQCatFile record;
        // An entry without a usable record is passed over silently and gets no place in m_holders.
        if (entry.FileOID == 0 || m_engine->GetFile(entry.FileOID, record) != Success ||
            m_engine->GetFileURI(entry.FileOID, item.Old) != Success) {
            item.State = EState::Stayed;
            continue;
        }
        item.Oid = entry.FileOID;
        item.Folder = record.Properties().FolderOid;
        // The new name always lies in the file's old folder.
        item.New = CTQURI(item.Old.URIPath() + entry.NewName, false);
        item.Now = item.Old;
        // A name that is not plain is marked by an empty address, which Rename reports as
        // WrongKind when the item's turn comes.
        if (!CFileProcessor::IsPlainName(entry.NewName))
            item.New = CTQURI();
        m_holders.emplace(Key(item.Old), m_items.size() - 1);
    }
}

// False ends the run: the user cancelled or chose not to go on after a failure. Files already
// renamed keep their new names.
bool CSmartRenameRun::RenameInOrder() {
    for (size_t i = 0; i < m_items.size(); ++i) {
        SItem& item = m_items[i];
        if (item.State != EState::Pending)
            continue;
        Progress(i, item);
        if (!Rename(item))
            return false;
        if (m_progress && m_progress->IsCancelled())
            return false;
    }
    return true;
}

bool CSmartRenameRun::FinishParked() {
    for (SItem& item : m_items) {
        if (item.State != EState::Parked)
            continue;
        if (!Finish(item))
            return false;
        if (m_progress && m_progress->IsCancelled())
            return false;
    }
    return true;
}

void CSmartRenameRun::SettleParked() {
    for (SItem& item : m_items) {
        if (item.State != EState::Parked)
            continue;
        try {
            // Tries the old name first and the new one if that fails. Neither move may replace a
            // file, as the user is no longer asked.
            if (MoveWithBuddies(item, item.Old, false) != Success)
                MoveWithBuddies(item, item.New, false);
        } catch (...) {
            ReportException(__LINE__);
        }
        item.State = EState::Stayed;
    }
}

bool CSmartRenameRun::Rename(SItem& item) {
    if (item.New.AsString().isEmpty())
        return Continue(item, CTQFileSystemAccessor::WrongKind);
    // The comparison is exact, so a change of case alone still goes on as a real rename.
    if (Key(item.Old) == Key(item.New)) {
        item.State = EState::Done;
        return true;
    }
    const SItem* holder = Holder(item.New);
    // For a swap of a and b, a finds b pending and is parked, b then moves to the freed name a,
    // and FinishParked moves the parked file to b. Without parking, a would ask to replace a file
    // that is about to leave.
    if (holder && holder != &item && holder->State == EState::Pending)
        return Park(item);
    bool replace = false;
    // What is in the way now will not move by itself: an item already dealt with or a file outside
    // the batch. The last test keeps a file from being taken for its own obstacle.
    if (holder || (m_engine->FileSys().FileExists(item.New) && !(item.New == item.Old))) {
        const EAnswer answer = AskReplace(item);
        if (answer == EAnswer::Cancel)
            return false;
        if (answer == EAnswer::Skip) {
            item.State = EState::Stayed;
            return true;
        }
        replace = true;
    }
    const uint32_t code = MoveWithBuddies(item, item.New, replace);
    // The place decides, not the code: when only a buddy failed, the file itself has its new name
    // and is done, while the code is still reported.
    item.State = Key(item.Now) == Key(item.New) ? EState::Done : EState::Stayed;
    return Continue(item, code);
}

bool CSmartRenameRun::Park(SItem& item) {
    const uint32_t code = MoveWithBuddies(item, FreeAddress(item), false);
    // Judged by place as well, so a file that was parked before its buddy failed is still picked
    // up by FinishParked.
    item.State = Key(item.Now) == Key(item.Old) ? EState::Stayed : EState::Parked;
    return code == Success || Continue(item, code);
}

bool CSmartRenameRun::Finish(SItem& item) {
    bool replace = false;
    const SItem* holder = Holder(item.New);
    if (holder || m_engine->FileSys().FileExists(item.New)) {
        const EAnswer answer = AskReplace(item);
        if (answer == EAnswer::Cancel)
            return false;
        if (answer == EAnswer::Skip) {
            // Skipping cannot mean staying put here, since the file waits under its parking name;
            // it goes back to the old one.
            const uint32_t code = MoveWithBuddies(item, item.Old, false);
            item.State = EState::Stayed;
            return code == Success || Continue(item, code);
        }
        replace = true;
    }
    uint32_t code = MoveWithBuddies(item, item.New, replace);
    if (Key(item.Now) == Key(item.New)) {
        item.State = EState::Done;
        return Continue(item, code);
    }
    // A file that cannot take its new name goes back to its old one.
    MoveWithBuddies(item, item.Old, false);
    // Set whether or not the way back succeeded, so SettleParked does not try again. The user is
    // told the code of the failed rename, not that of the return.
    item.State = EState::Stayed;
    return Continue(item, code);
}

bool CSmartRenameRun::Continue(const SItem& item, uint32_t code) {
    // Holds the code of the latest step reported here, so a success after a failure the user
    // accepted replaces it.
    m_result = code;
    if (code == Success)
        return true;
    const QString text = TQFormat(Text(TextRenameFailed), Shown(item.Old), CTQWinEngine::GetErrorMessage(code));
    return TQMessageBox::Show(text, MB_YESNO | MB_ICONWARNING, 0) == IDYES;
}

CSmartRenameRun::EAnswer CSmartRenameRun::AskReplace(const SItem& item) {
    const QString target = Shown(item.New);
    const QString text = TQFormat(Text(TextReplace), Shown(item.Old), target, target);
    switch (TQMessageBox::Show(text, MB_YESNOCANCEL | MB_ICONQUESTION, 0)) {
    case IDYES:
        return EAnswer::Replace;
    case IDNO:
        return EAnswer::Skip;
    // Closing the box without a choice counts as a cancel.
    default:
        return EAnswer::Cancel;
    }
}

uint32_t CSmartRenameRun::MoveWithBuddies(SItem& item, const CTQURI& target, bool replace) {
    // A copy, because MoveMaster changes item.Now and the buddies must be looked for beside the
    // old name.
    const CTQURI from = item.Now;
    uint32_t code = MoveMaster(item, target, replace);
    if (code == Success && m_buddies)
        code = MoveBuddies(item, from, target);
    return code;
}

uint32_t CSmartRenameRun::MoveMaster(SItem& item, const CTQURI& target, bool replace) {
    // Looked up before the move, since Occupy gives the address to this item afterwards.
    SItem* replaced = replace ? Holder(target) : nullptr;
    const uint32_t code = MoveAndRecord(item.Oid, item.Now, target, !replace, replace ? &item : nullptr);
    if (code == Success) {
        if (replaced && replaced != &item) {
            // The replaced item's file is gone: it gives up its address before Occupy enters the
            // new holder, and its state keeps later passes from touching it.
            m_holders.erase(Key(replaced->Now));
            replaced->State = EState::Stayed;
            replaced->Now = CTQURI();
        }
        Occupy(item, target);
    }
    return code;
}

void CSmartRenameRun::RemoveReplacedRecord(const SItem& item) {
    // Searching by name also finds a replaced file that is not part of the batch; 0 means it had
    // no record.
    const uint32_t oid = m_engine->LookupFile(item.New.FileName(), item.Folder);
    // Names compare without regard to case: never the file that is being renamed.
    if (oid != 0 && oid != item.Oid)
        m_engine->RemoveFile(oid);
}

// The disk goes first and the record follows. If the record cannot be renamed, the file is moved
// back, so that both keep telling the same name.
uint32_t CSmartRenameRun::MoveAndRecord(uint32_t oid, const CTQURI& from, const CTQURI& to, bool keepExisting,
                                       const SItem* replacing) {
    uint32_t code = m_engine->FileSys().MoveFileW(from, to, keepExisting);
    if (code != Success)
        return code;
    // The replaced file is gone now; its record goes before this file's record takes the name.
    if (replacing)
        RemoveReplacedRecord(*replacing);
    try {
        code = RenameRecord(oid, to.FileName());
    } catch (...) {
        m_engine->FileSys().MoveFileW(to, from, true);
        // Passed on after the move back, so that Run reports it and ends the batch.
        throw;
    }
    if (code != Success)
        m_engine->FileSys().MoveFileW(to, from, true);
    return code;
}

uint32_t CSmartRenameRun::RenameRecord(uint32_t oid, const QString& name) {
    // An empty slot or a fault that answers Success leads on to the engine.
    if (const RecordFault& fault = FaultSlot())
        if (const uint32_t injected = fault(oid, name); injected != Success)
            return injected;
    return m_engine->RenameFile(oid, name);
}

uint32_t CSmartRenameRun::MoveBuddies(const SItem& item, const CTQURI& from, const CTQURI& to) {
    uint32_t result = Success;
    const QString extension = from.ExtPart();
    for (const QString& buddy : BuddyExtensions(extension)) {
        // Only the suffix differs from the master's name: with ".xmp", renaming IMG1 to IMG2 takes
        // IMG1.xmp to IMG2.xmp.
        const QString suffix = CFileProcessor::BuddyExtension(extension, buddy);
        const CTQURI oldBuddy(from.URIPath() + from.NamePart() + suffix, false);
        const CTQURI newBuddy(to.URIPath() + to.NamePart() + suffix, false);
        if (!m_engine->FileSys().FileExists(oldBuddy))
            continue;
        ShowCoachMessage(BuddyCoachId, CDlgPrompt::IconInformation, 0, QString(), m_parent);
        const uint32_t oid = m_engine->LookupFile(oldBuddy.FileName(), item.Folder);
        // A buddy without a record of its own is moved on disk only; one with a record must have
        // it renamed as well.
        if (oid == 0 || oid == item.Oid)
            result = m_engine->FileSys().MoveFileW(oldBuddy, newBuddy, true);
        else
            result = MoveAndRecord(oid, oldBuddy, newBuddy, true);
    }
    return result;
}

const std::vector<QString>& CSmartRenameRun::BuddyExtensions(const QString& extension) {
    const QString key = extension.toUpper();
    // Upper case lets "jpg" and "JPG" share one entry. An empty list is kept too, so an extension
    // without buddies is asked for once per run.
    auto [at, added] = m_buddyExtensions.try_emplace(key);
    if (added && m_links) {
        std::vector<CTQFileLinks::SBuddy> buddies;
        if (m_links->GetBuddies(key, buddies))
            for (const CTQFileLinks::SBuddy& buddy : buddies)
                at->second.push_back(buddy.Extension);
    }
    return at->second;
}

CTQURI CSmartRenameRun::FreeAddress(const SItem& item) {
    const QString folder = item.Old.URIPath();
    const QString base = item.Old.NamePart();
    const QString extension = item.Old.ExtPart();
    for (;;) {
        // The counter is never set back, so each try gives a new name: at 3, "photo" becomes
        // "photo.tqsr4" followed by its extension.
        const CTQURI address(folder + base + QString::fromUtf16(ParkMark) + QString::number(++m_parkedCount) + extension, false);
        // The name must be free in the batch, on disk and in the catalog, because parking renames
        // the record too.
        if (!Holder(address) && !m_engine->FileSys().FileExists(address) &&
            m_engine->LookupFile(address.FileName(), item.Folder) == 0)
            return address;
    }
}

void CSmartRenameRun::Occupy(SItem& item, const CTQURI& now) {
    // Works only for an element of m_items, as the index comes from its address.
    const size_t index = size_t(&item - m_items.data());
    // The old address is released only if it is still this item's own; another one may be entered
    // there by now.
    if (const auto at = m_holders.find(Key(item.Now)); at != m_holders.end() && at->second == index)
        m_holders.erase(at);
    item.Now = now;
    m_holders[Key(now)] = index;
}

CSmartRenameRun::SItem* CSmartRenameRun::Holder(const CTQURI& address) {
    const auto at = m_holders.find(Key(address));
    return at == m_holders.end() ? nullptr : &m_items[at->second];
}

void CSmartRenameRun::Progress(size_t index, const SItem& item) {
    if (!m_progress)
        return;
    // The index equals the number of items before this one, so the first shows 0.
    m_progress->SetProgress(int32_t(index));
    m_progress->SetStatusText(Shown(item.Old));
}

void CSmartRenameRun::ReportException(int line) {
    m_result = ReportCaughtException(m_engine ? m_engine->LogFile() : nullptr, line, Source, true);
}

// Each call makes its own run, so no holders, parking numbers or buddy lists carry over.
uint32_t RunSmartRename(TQDatabaseDocument* document, const std::vector<SRenameEntry>& entries) {
    CSmartRenameRun run(document, QApplication::activeWindow());
    return run.Run(entries);
}
