// The metadata editors on the selection. After an editor the window brings the rest of the
// program in line with the files it wrote: the off-line cache images and the XMP data, the
// import modules the user configured, and the folder records, touched so that the folder
// check does not take the editor's own writes for changes made outside.
#include "thumbs/ThumbWindow.h"

#include "BitVector.h"
#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQSQLite.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbLandedEditor.h"

#include <optional>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t OtherFailure = 10002;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t IPTCCoachId = 13009;
// The bit of the settings' IPTC and EXIF editor words that keeps the written files' times.
constexpr int32_t KeepFileTimeBit = 2;

using EKind = CThumbMetadataEditor::EKind;

const CSettings* AppSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

void LogCode(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, QStringView(), line, Source);
}

// An editor's failure or that of the steps after it: the error box for the program's and
// the framework's exceptions, the log for both and for any other.
template <class Step> void Guarded(int line, Step&& step) {
    try {
        step();
    } catch (const CTQException& e) {
        TQMessageBox::ShowException(e);
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, Source);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, Source);
    } catch (...) {
        LogCode(OtherFailure, line);
    }
}

} // namespace

bool CThumbWindow::OnEditorCommand(uint32_t id) {
    switch (id) {
    case IPTCEditorCommand: OpenIPTCEditor(); return true;
    case EXIFEditorCommand: OpenEXIFEditor(); return true;
    case XMPEditorCommand: OpenXMPEditor(); return true;
    default: return false;
    }
}

std::unique_ptr<CThumbMetadataEditor> CThumbWindow::MakeEditor(const CThumbMetadataEditor::SSetup& setup) {
    return CThumbLandedEditor::Make(setup);
}

// The import modules keep no stored options yet, so a re-run has nothing to run.
std::unique_ptr<CThumbImportModule> CThumbWindow::MakeImportModule(CThumbImportModule::EKind,
                                                                   const std::vector<uint32_t>&) {
    return nullptr;
}

CThumbMetadataEditor::SSetup CThumbWindow::EditorSetup(CThumbMetadataEditor::EKind kind) const {
    CThumbMetadataEditor::SSetup setup;
    setup.Kind = kind;
    setup.Engine = m_engine;
    setup.AppFolder = CTavoraApp::GetAppFolder();
    setup.DataFolder = CTavoraApp::GetAppDataFolder();
    if (const CSettings* settings = AppSettings()) {
        setup.XMPTemplateFolder = settings->Data.XMPTemplateFolder;
        setup.AsyncXMP = settings->Data.AsyncXMPUpdates == 1;
    }
    return setup;
}

uint32_t CThumbWindow::RunEditor(const CThumbMetadataEditor::SSetup& setup, const std::vector<uint32_t>& files,
                                 uint32_t focused, std::vector<uint32_t>& changed,
                                 const CThumbMetadataEditor::SOptions& options) {
    const std::unique_ptr<CThumbMetadataEditor> editor = MakeEditor(setup);
    if (!editor)
        return CThumbMetadataEditor::Cancelled;
    return editor->ShowEditor(files, focused, changed, options, this);
}

void CThumbWindow::ShowEditorFailure(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONINFORMATION, ErrorHelpId);
}

// Opens the editor of the kind on the selection. With batch the document's batch stays open
// while the editor runs, so that the thumbnail windows do not redraw for each file it
// writes, and closes on every way out. Unless the user cancelled, the written files get the
// follow-up (after a failure only withFailure) and the panel shows the selection again.
void CThumbWindow::EditSelection(CThumbMetadataEditor::EKind kind, const CThumbMetadataEditor::SOptions& options,
                                 bool batch, bool withFailure, const FollowUp& followUp) {
    std::vector<uint32_t> files;
    if (!m_engine || !GetSelectedFiles(files))
        return;
    Guarded(__LINE__, [&] {
        const uint32_t focused = GetFocusedFile();
        std::vector<uint32_t> changed;
        uint32_t code = CThumbMetadataEditor::Closed;
        {
            std::optional<CTavoraDoc::UpdateBracket> bracket;
            if (batch && m_document)
                bracket.emplace(*m_document);
            code = RunEditor(EditorSetup(kind), files, focused, changed, options);
            if (code == CThumbMetadataEditor::Cancelled)
                return;
            if (code != CThumbMetadataEditor::Closed)
                ShowEditorFailure(code);
        }
        if (!changed.empty() && (code == CThumbMetadataEditor::Closed || withFailure))
            followUp(changed);
        PanelShows(files, focused);
    });
}

void CThumbWindow::OpenIPTCEditor() {
    ShowCoachMessage(IPTCCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
    const CSettings* settings = AppSettings();
    CThumbMetadataEditor::SOptions options;
    options.Flags = settings && (settings->Data.IPTCWriteFlags & KeepFileTimeBit) ? 1 : 0;
    EditSelection(EKind::IPTC, options, true, true, [this](const std::vector<uint32_t>& changed) {
        if (m_docHost) {
            m_docHost->UpdateOfflineCacheIPTC(changed);
            m_docHost->UpdateFilesXMP(changed, true);
        }
        RerunImport(CThumbImportModule::EKind::IPTC, changed);
        TouchFolders(changed, true);
    });
}

void CThumbWindow::OpenEXIFEditor() {
    const CSettings* settings = AppSettings();
    CThumbMetadataEditor::SOptions options;
    options.Flags = settings && (settings->Data.EXIFWriteFlags & KeepFileTimeBit) ? 1 : 0;
    EditSelection(EKind::EXIF, options, false, false, [this](const std::vector<uint32_t>& changed) {
        if (m_docHost)
            m_docHost->UpdateOfflineCacheImages(changed, true);
        RerunImport(CThumbImportModule::EKind::EXIF, changed);
        TouchFolders(changed, false);
    });
}

// The XMP editor writes only the files' XMP: no import reads it and no folder is touched.
void CThumbWindow::OpenXMPEditor() {
    const CWaitCursor wait;
    CThumbMetadataEditor::SOptions options;
    if (const CSettings* settings = AppSettings()) {
        options.LoadOptions = settings->GetXMPLoadOptions();
        options.StoreOptions = settings->GetXMPStoreOptions();
    }
    EditSelection(EKind::XMP, options, false, false, [this](const std::vector<uint32_t>& changed) {
        if (m_docHost)
            m_docHost->UpdateOfflineCacheImages(changed, true);
    });
}

// The first field of the options asks for the module's dialog; a re-run goes without it.
void CThumbWindow::RerunImport(CThumbImportModule::EKind kind, const std::vector<uint32_t>& files) {
    const std::unique_ptr<CThumbImportModule> module = MakeImportModule(kind, files);
    if (!module || !module->LoadOptions())
        return;
    module->SetFirstOption(0);
    module->Run();
}

// Folder OIDs are counted up from 1, so the marks stay as small as the catalog's folders.
// The records are written in one transaction: a thousand folders cost one commit to disk.
void CThumbWindow::TouchFolders(const std::vector<uint32_t>& files, bool spareShownFolder) {
    const bool showsFolder = spareShownFolder && m_contentKind == ContentFolder && m_contentId != 0;
    std::optional<CSQLiteTransaction> transaction;
    if (m_engine->DB()) {
        transaction.emplace(m_engine->DB(), false);
        if (!transaction->BeginTrans())
            transaction.reset();
    }
    CBitVector met;
    for (const uint32_t file : files) {
        uint32_t folderOid = 0;
        uint32_t code = m_engine->GetFileFolder(file, folderOid);
        if (code == Success) {
            if (met.Test(folderOid))
                continue;
            met.Set(folderOid, 32);
            if (showsFolder && folderOid == m_contentId) {
                m_lastFolderCheck.reset();
                continue;
            }
            CTQFolder folder;
            code = m_engine->GetFolder(folderOid, folder);
            if (code == Success) {
                folder.Touch();
                code = m_engine->SetFolder(folder);
            }
        }
        if (code != Success)
            LogCode(code, __LINE__);
    }
    if (transaction && !transaction->Commit())
        LogCode(CTQSQLite::MapTQERR(transaction->Result()), __LINE__);
}
