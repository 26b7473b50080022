// Copy, move, quick copy, quick move, delete and replace: one run of the document's file
// processor each, over the list of the selected original.
#include "match/RSOrgControlCommands.h"

#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/FileProcessor.h"
#include "document/TavoraDoc.h"
#include "match/RSOrgCommandServices.h"
#include "match/ResultWnd.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <QPointer>

namespace {

using FP = CFileProcessor;
// A replace moves without a question and keeps the target's data as the pair says.
constexpr uint32_t ReplaceFlags = FP::FP_MOVE | FP::FP_KEEPDATA | FP::FP_NOPROMPT;

// An existing file at the address that is not the replaced match may not be overwritten
// unasked.
const QString OverwriteText = QStringLiteral(
    "The file\n%1\nalready exists and is not the selected match.\n\nDo you want to replace it?");

CSettings* AppSettings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// Null when the services have no factory or the list has no document, so each caller tests the
// pointer before it uses the processor.
std::unique_ptr<IRSFileProcessor> MakeProcessor(uint32_t flags, CRSOrgControl& list) {
    const auto& make = SRSOrgCommandServices::Get().MakeFileProcessor;
    CTavoraDoc* document = list.GetDocument();
    if (!make || !document)
        return nullptr;
    return make(flags, document->GetWinEngine(), &list, document);
}

} // namespace

// Delete and replace run through here. The check for an emptied list follows only a successful
// run; after a failure the window stays open and the caller gets false.
bool CRSOrgControlCommands::RunProcessor(IRSFileProcessor& processor) {
    const bool done = processor.Run();
    if (done)
        CloseWhenEmpty();
    return done;
}

// The lines of removed and moved originals leave the list during the run.
void CRSOrgControlCommands::CloseWhenEmpty() {
    if (m_list.GetCount() > 0)
        return;
    TQMessageBox::Show(LoadTavora4String(EmptiedText), MB_OK | MB_ICONINFORMATION, EmptiedText);
    // The close is queued, so it happens once control is back in the event loop. A direct call
    // could take the window and its list down while the command that called this is still using
    // them.
    if (CResultWnd* window = m_list.GetResultWnd())
        QMetaObject::invokeMethod(window, &CResultWnd::Close, Qt::QueuedConnection);
}

void CRSOrgControlCommands::CopyOrMove(bool copy) {
    const CIdleLock idle;
    SRSOrgCommandServices::SFolderChoice choice;
    const int mode = copy ? SRSOrgCommandServices::CopyMode : SRSOrgCommandServices::MoveMode;
    if (!SRSOrgCommandServices::Get().ChooseFolder(*Engine(), &m_list, mode, choice))
        return;
    // The folder enters the history as soon as it is chosen, even if the processor then refuses
    // the files.
    if (CSettings* settings = AppSettings())
        copy ? settings->AddCopyHistory(choice.Folder) : settings->AddMoveHistory(choice.Folder);
    // The processor adds the target folder unless told otherwise, so the choice is passed on
    // inverted: a move with AddFolder off runs with FP_MOVE | FP_NOADDFOLDER, one with it on with
    // FP_MOVE alone.
    const uint32_t flags = uint32_t(copy ? FP::FP_COPY : FP::FP_MOVE) | (choice.AddFolder ? 0u : uint32_t(FP::FP_NOADDFOLDER));
    const std::unique_ptr<IRSFileProcessor> processor = MakeProcessor(flags, m_list);
    if (processor && processor->SetFilesAndTarget(FileList(), choice.Folder))
        processor->Run();
    // Reached on every path after the folder was chosen, also when no processor was made or the
    // files were refused.
    m_list.RepaintItems();
}

// The entry is a zero-based index into the copy or move history, whichever the flag selects.
void CRSOrgControlCommands::QuickCopyOrMove(uint32_t entry, bool copy) {
    CSettings* settings = AppSettings();
    if (!settings)
        return;
    const QStringList& history = copy ? settings->Data.CopyHistory : settings->Data.MoveHistory;
    // An index past the end does nothing: with three folders in the history, 0 to 2 are valid and
    // 3 returns here. An empty history rejects every entry.
    if (entry >= uint32_t(history.size()))
        return;
    const CIdleLock idle;
    // A copy of the string, not a reference: history refers to the list in the settings, and that
    // list is handed this same text again at the end, when it may be rearranged.
    const QString target = history[qsizetype(entry)];
    const std::unique_ptr<IRSFileProcessor> processor = MakeProcessor(copy ? FP::FP_COPY : FP::FP_MOVE, m_list);
    if (!processor || !processor->SetFilesAndTarget(FileList(), target))
        return;
    // A refusal here does not cancel the run; it only adds FP_NOADDFOLDER to the flags the
    // processor already has. It has to come before Run, which works with the flags set by then.
    if (!processor->ConfirmTargetFolder(CTQURI(target, true)))
        processor->SetFlags(processor->GetFlags() | FP::FP_NOADDFOLDER);
    processor->Run();
    // The folder is recorded whatever Run returned, but not when the files or the target were
    // refused above.
    copy ? settings->AddCopyHistory(target) : settings->AddMoveHistory(target);
    m_list.RepaintItems();
}

void CRSOrgControlCommands::DeleteOriginal() {
    const CSettings* settings = AppSettings();
    const bool ask = settings && settings->Data.ConfirmDelete != 0;
    // Holding Ctrl skips the question, as does a setting of 0 or a program without settings. Any
    // answer but Yes leaves the file alone.
    if (ask && !(CTavoraApp::QueryModifiers() & Qt::ControlModifier) &&
        TQMessageBox::Show(LoadTavora4String(DeleteText), MB_YESNO | MB_ICONQUESTION, DeleteText) != IDYES)
        return;
    const CIdleLock idle;
    const std::unique_ptr<IRSFileProcessor> processor = MakeProcessor(FP::FP_DELETE, m_list);
    if (!processor || !processor->SetFiles(FileList()))
        return;
    // The processor has told what failed; its last error is shown once more when it has one.
    if (!RunProcessor(*processor))
        if (const QString error = processor->GetErrorText(); !error.isEmpty())
            TQMessageBox::Show(error, MB_OK | MB_ICONERROR, FileErrorHelp);
}

void CRSOrgControlCommands::ReplaceSelectedMatch() {
    CTQWinEngine* engine = Engine();
    const CRSOrgControl::SOriginalItem& item = Item();
    const uint32_t matchOid = m_list.GetResultWnd()->GetFocusedMatch();
    CTQURI matchUri;
    // Without a focused match, or when its address cannot be read, there is nothing to replace and
    // the command ends silently.
    if (matchOid == 0 || engine->GetFileURI(matchOid, matchUri) != TQErr::Ok)
        return;
    SFPFilePair pair;
    pair.Source = SFPFile(item.Oid, ItemURI(), QString(), false, 0);
    // The target carries the Oid of the match but the address from ReplaceTarget, which can differ
    // from the present address of the match. The check below depends on that difference.
    pair.Target = SFPFile(matchOid, ReplaceTarget(matchUri, pair.Source.URI), QString(), false, 0);
    // The match itself is replaced unasked; another file that has the new name is not.
    const QString targetPath = pair.Target.URI.WindowsPath();
    // QFileInfo::exists() follows links and is false for a link whose target is gone, so
    // isSymLink() is asked as well; otherwise such a link would be replaced without a question.
    const QFileInfo there(targetPath);
    if (pair.Target.URI != matchUri && (there.exists() || there.isSymLink()) &&
        TQMessageBox::Show(OverwriteText.arg(targetPath), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The question about the properties arises only for an original with a record. Yes sets
    // KeepData to 1, No to 0, and Cancel ends the command before anything is touched. With Oid 0
    // KeepData keeps its initial value.
    if (item.Oid != 0) {
        const int answer = TQMessageBox::Show(LoadTavora4String(KeepPropertiesText),
                                              MB_YESNOCANCEL | MB_ICONQUESTION, KeepPropertiesText);
        if (answer == IDCANCEL)
            return;
        pair.KeepData = answer == IDYES ? 1 : 0;
    }
    const std::unique_ptr<IRSFileProcessor> processor = MakeProcessor(ReplaceFlags, m_list);
    if (!processor)
        return;
    // The pair is put straight into the processor's list because it holds its own target address
    // and KeepData, unlike the commands above, which hand over a file list. Both questions have to
    // be answered by now, since ReplaceFlags contains FP_NOPROMPT.
    processor->GetPairs().push_back(pair);
    RunProcessor(*processor);
}
