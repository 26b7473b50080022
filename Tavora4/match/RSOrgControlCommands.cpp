/*
 * Decides which commands the selected line of the originals list may run, and runs them. Handle
 * builds a short-lived object for each request; State reads the selected record's conditions once,
 * RuleHolds judges a command from them, and Execute asks IsEnabled again before it picks the
 * method that does the work. DoubleClick turns the action from the settings into one of the same
 * commands and sends it through the same gate. The working methods test neither selection,
 * document nor engine themselves, so they must be reached through Execute.
 */
#include "match/RSOrgControlCommands.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dialogs/DialogBeep.h"
#include "document/TavoraDoc.h"
#include "match/RSOrgCommandServices.h"
#include "match/ResultWnd.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

namespace {

// The end is exclusive: with 20 entries the copy range is 32853 to 32872 and the move range 32833
// to 32852, so the two touch without overlapping.
bool InRange(uint32_t id, uint32_t first) {
    return id >= first && id < first + CRSOrgControlCommands::QuickEntries;
}

} // namespace

CRSOrgControlCommands::CRSOrgControlCommands(CRSOrgControl& list) : m_list(list) {}

// An id missing here is turned away by Handle before any rule is asked, so a new command needs an
// entry here, in RuleHolds and in Execute.
bool CRSOrgControlCommands::IsCommand(uint32_t id) {
    switch (id) {
    case RunSelection:
    case Categories:
    case Splasher:
    case GotoFolder:
    case ToggleBookmark:
    case ReplaceMatch:
    case Edit:
    case Copy:
    case Move:
    case Rename:
    case Delete:
    case ReadOnlyToggle:
    case SlideShow:
    case CopyAll:
    case CopyAttributes:
    case CopyName:
    case PasteAttributes:
    case Open:
    case OpenWith:
    case FileProperties:
    case ImportExport:
        return true;
    default:
        return InRange(id, QuickCopyFirst) || InRange(id, QuickMoveFirst);
    }
}

bool CRSOrgControlCommands::Handle(CRSOrgControl& list, uint32_t id, int code, CCmdUI* ui) {
    if (!IsCommand(id))
        return false;
    CRSOrgControlCommands commands(list);
    // A command code that comes with a ui object matches neither branch: nothing runs, and the
    // true below merely answers that a handler exists.
    if (code == CN_UPDATE_COMMAND_UI && ui) {
        ui->Enable(commands.IsEnabled(id));
        if (id == ReadOnlyToggle)
            ui->SetCheck(commands.IsChecked(id) ? 1 : 0);
    } else if (code == CN_COMMAND && !ui) {
        commands.Execute(id);
    }
    // True means the id is known, even when the command was disabled and did nothing.
    return true;
}

// The first call fills the snapshot and later calls return it unchanged, so an object kept across
// a change of selection or file would judge by old values. With no line selected, Oid, Online and
// ReadOnly stay false.
const CRSOrgControlCommands::SState& CRSOrgControlCommands::State() const {
    if (!m_state) {
        SState state;
        const CRSOrgControl::SOriginalItem* item = m_list.GetItem(m_list.GetCurSel());
        state.Item = item != nullptr;
        state.Busy = m_list.IsBusy();
        state.Writable = m_list.IsDatabaseWritable();
        if (item) {
            state.Oid = item->Oid != 0;
            state.Online = m_list.IsItemOnline(item);
            state.ReadOnly = m_list.IsItemReadOnly(item);
        }
        m_state = state;
    }
    return *m_state;
}

// The rules over the selected record, and the owners of the dialogs and programs a
// command needs.
bool CRSOrgControlCommands::RuleHolds(uint32_t id) const {
    // Expects IsEnabled to have checked the selection, document and engine. A command that needs a
    // service is off while that service's function is unset, which lets the working methods call
    // it without a test.
    const SState& s = State();
    const SRSOrgCommandServices& services = SRSOrgCommandServices::Get();
    if (InRange(id, QuickCopyFirst) || InRange(id, QuickMoveFirst))
        return s.Oid && s.Online && s.Writable;
    switch (id) {
    case RunSelection:
    case CopyAttributes:
    case ImportExport:
        return !s.Busy;
    case Edit:
        return !s.Busy && bool(services.OpenInEditor);
    case Categories:
        return s.Oid && s.Online && s.Writable && bool(services.AssignCategories);
    case Splasher:
        return s.Oid && s.Online && !s.Busy && bool(services.ApplySplasher);
    case GotoFolder:
        return s.Oid && !s.Busy;
    case ToggleBookmark:
        return s.Oid && s.Writable;
    case ReplaceMatch:
        // The window is tested before it is asked for its focused match, because the list may have
        // none.
        return s.Oid && s.Writable && m_list.GetResultWnd() && m_list.GetResultWnd()->GetFocusedMatch() != 0;
    case Copy:
    case Move:
        return s.Oid && s.Online && s.Writable && bool(services.ChooseFolder);
    case Rename:
        // Oid is not required, so an original outside the catalog can be renamed too.
        return s.Online && s.Writable && !s.ReadOnly;
    case Delete:
        return s.Online && s.Writable;
    case ReadOnlyToggle:
    case CopyAll:
    case CopyName:
    case Open:
        return s.Online && !s.Busy;
    case FileProperties:
        return s.Online && !s.Busy && bool(services.ShowFileProperties);
    case OpenWith:
        return s.Online && !s.Busy && bool(services.OpenWith);
    case SlideShow:
        return !s.Busy && m_list.GetResultWnd() && CResultWnd::HasSlideShowRunner();
    case PasteAttributes:
        return s.Oid && s.Writable && bool(services.ChooseAttributes) && bool(services.PasteAttributes) &&
               CanPasteItems();
    default:
        return false;
    }
}

bool CRSOrgControlCommands::IsEnabled(uint32_t id) const {
    // The order matters: without a selected line the chain stops before any rule runs. Passing it
    // is what allows the working methods to dereference the item, the document and the engine.
    return State().Item && m_list.GetDocument() && Engine() && RuleHolds(id);
}

bool CRSOrgControlCommands::IsChecked(uint32_t id) const {
    return id == ReadOnlyToggle && State().Item && State().Online && State().ReadOnly;
}

void CRSOrgControlCommands::Execute(uint32_t id) {
    if (!IsEnabled(id))
        return;
    if (InRange(id, QuickCopyFirst)) {
        // The subtraction gives the zero-based entry: id 32855 is entry 2.
        QuickCopyOrMove(id - QuickCopyFirst, true);
        return;
    }
    if (InRange(id, QuickMoveFirst)) {
        QuickCopyOrMove(id - QuickMoveFirst, false);
        return;
    }
    switch (id) {
    case RunSelection: RunSelectionCommand(); break;
    case Categories: AssignCategories(); break;
    case Splasher: ApplySplasher(); break;
    case GotoFolder: ShowFolder(); break;
    case ToggleBookmark: FlipBookmark(); break;
    case ReplaceMatch: ReplaceSelectedMatch(); break;
    case Edit: EditImage(); break;
    case Copy: CopyOrMove(true); break;
    case Move: CopyOrMove(false); break;
    case Rename: m_list.BeginRename(m_list.GetCurSel()); break;
    case Delete: DeleteOriginal(); break;
    case ReadOnlyToggle: FlipReadOnly(); break;
    case SlideShow: RunSlideShow(); break;
    case CopyAll: CopyToClipboard(true); break;
    case CopyAttributes: CopyToClipboard(false); break;
    case CopyName: CopyNameToClipboard(); break;
    case PasteAttributes: PasteAttributesToItem(); break;
    case Open: OpenFile(); break;
    case OpenWith: OpenFileWith(); break;
    case FileProperties: ShowProperties(); break;
    case ImportExport: RunImportExport(); break;
    default: break;
    }
}

// The action's own condition, then the rule of the command it runs: an action that cannot
// run beeps.
bool CRSOrgControlCommands::ClickHolds(int32_t action, uint32_t& command) const {
    const SState& s = State();
    switch (action) {
    case ClickRunSelection:
        command = RunSelection;
        return !s.Busy;
    case ClickEdit:
        command = Edit;
        return !s.Busy;
    case ClickOpen:
        command = Open;
        return !s.Busy && s.Online;
    case ClickCategories:
        command = Categories;
        // Looser than the command's own rule; DoubleClick also asks IsEnabled, which adds the
        // catalog, online and service conditions.
        return s.Writable;
    case ClickSplasher:
        command = Splasher;
        return s.Writable;
    case ClickSlideShow:
        command = SlideShow;
        return !s.Busy;
    case ClickScriptEvent:
        // Zero marks an action without a menu command; DoubleClick then notifies the document
        // instead.
        command = 0;
        return !s.Busy && s.Oid;
    default:
        return false;
    }
}

void CRSOrgControlCommands::DoubleClick() {
    if (!State().Item)
        return;
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    // Without an application or settings object the double-click falls back to the slide show.
    const int32_t action = settings ? settings->Data.ThumbDblClickAction : ClickSlideShow;
    // These two actions and values outside the known range end silently, whereas a known action
    // whose condition fails beeps.
    if (action == ClickReview || action == ClickIPTCEditor || action < ClickRunSelection || action > ClickScriptEvent)
        return;
    uint32_t command = 0;
    // ClickHolds must run first because it fills in command; IsEnabled is skipped for zero, which
    // no rule would accept.
    if (!ClickHolds(action, command) || (command != 0 && !IsEnabled(command))) {
        CDialogBeep::Beep();
        return;
    }
    if (command != 0)
        Execute(command);
    else if (CTavoraDoc* document = m_list.GetDocument())
        document->FireDoubleClickedFile(Item().Oid);
}

// Valid only while a line is selected, since the pointer is dereferenced untested. The result is a
// reference to the list's record, not a copy.
CRSOrgControl::SOriginalItem& CRSOrgControlCommands::Item() const {
    return *m_list.GetItem(m_list.GetCurSel());
}

CTQWinEngine* CRSOrgControlCommands::Engine() const {
    CTavoraDoc* document = m_list.GetDocument();
    return document ? document->GetWinEngine() : nullptr;
}

QString CRSOrgControlCommands::PathText(const CTQURI& uri) {
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

// A match D:\Pics\a.png and an original b.jpg give D:\Pics\a.jpg. No dot is added here, so the
// extension part has to bring its own.
CTQURI CRSOrgControlCommands::ReplaceTarget(const CTQURI& match, const CTQURI& original) {
    QString drive;
    QString folder;
    QString name;
    SplitPathEx(match.WindowsPath(), &drive, &folder, &name, nullptr);
    QString target = drive + folder;
    AddTrailingSlash(target);
    return CTQURI(target + name + original.ExtPart(), false);
}

// The engine's address of a catalogued original, the record's of any other.
CTQURI CRSOrgControlCommands::ItemURI() const {
    const CRSOrgControl::SOriginalItem& item = Item();
    CTQURI uri = item.URI;
    // On an engine error the record's address is put back, so whatever the failed call left in uri
    // is not used.
    if (item.Oid != 0)
        if (CTQWinEngine* engine = Engine(); engine && engine->GetFileURI(item.Oid, uri) != TQErr::Ok)
            uri = item.URI;
    return uri;
}

std::vector<SFPFile> CRSOrgControlCommands::FileList() const {
    const CRSOrgControl::SOriginalItem& item = Item();
    // An original outside the catalog has no OID to look up, so its entry carries the record's
    // address and an empty media serial.
    if (item.Oid == 0)
        return {SFPFile(0, item.URI, QString(), false, 0)};
    return {SFPFile(item.Oid, ItemURI(), m_list.GetMediaSerial(item.Oid), false, 0)};
}

// The text is dropped when there is no log file.
void CRSOrgControlCommands::LogError(const QString& text, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"RSOrgControl");
}
