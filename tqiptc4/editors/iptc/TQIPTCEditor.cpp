/*
 * Decides which of the given files can be edited, tells the user about the rest and runs the
 * property sheet over what remains. ShowEditor guards the run and turns exceptions into result
 * codes; Run calls Sift, Warn and the sheet in that order. Sift fills an SSift with the candidates
 * and with flags for files that were dropped or are read-only, and Warn turns those flags into
 * messages. One record, set up by the constructor, is handed to each sheet.
 */
#include "TQIPTCEditor.h"

#include "DlgPrompt.h"
#include "KSWindowMessage.h"
#include "PSIPTC.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQMessageBox.h"
#include "TQMetadataFile.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <algorithm>

const uint32_t CTQIPTCEditor::m_RegMsg = KSWindowMessage::Register(QStringLiteral("TQIPTCEditorMsg"));

namespace {

const QString kModule = QStringLiteral("tqiptc4");
const QString kPromptSection = QStringLiteral("IPTCEdit\\DlgPrompt");

CTQIPTCEditor::SheetRunner& Runner() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // globals are initialised.
    static CTQIPTCEditor::SheetRunner runner;
    return runner;
}

QString ModuleString(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

} // namespace

CTQIPTCEditor::SheetRunner CTQIPTCEditor::SetSheetRunner(SheetRunner runner) {
    // The previous runner goes back to the caller, who can restore it later; an empty one makes
    // Run use DoModal again.
    return std::exchange(Runner(), std::move(runner));
}

CTQIPTCEditor::CTQIPTCEditor(CTQWinEngine* engine, const QString& configFolder, const QString& userFolder)
    : m_pEngine(engine), m_configFolder(configFolder), m_userFolder(userFolder) {
    const CWaitCursor wait;
    m_bInitialised = m_record.Initialize(m_configFolder, m_userFolder) == CIPTC::eOK;
}

CTQIPTCEditor::~CTQIPTCEditor() {
    // Only a record whose Initialize succeeded is shut down.
    if (m_bInitialised)
        m_record.ShutDown();
}

uint32_t CTQIPTCEditor::ShowEditor(const std::vector<uint32_t>& files, uint32_t current,
                                   std::vector<uint32_t>& written, int flags, QWidget* owner) {
    const TQStringTable::ModuleScope scope(kModule);
    if (!m_bInitialised)
        return NotInitialised;
    CQDLLogfile* log = m_pEngine ? m_pEngine->LogFile() : nullptr;
    try {
        return Run(files, current, written, flags, owner);
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, __LINE__, u"TQIPTCEditor");
        return TQErr::Framework;
    } catch (...) {
        if (log)
            log->AddError(TQErr::Unknown, __LINE__, u"TQIPTCEditor");
        return TQErr::Unknown;
    }
}

uint32_t CTQIPTCEditor::Run(const std::vector<uint32_t>& files, uint32_t current,
                            std::vector<uint32_t>& written, int flags, QWidget* owner) {
    if (ShowCoachMessageOkCancel(221, CDlgPrompt::IconWarning, 0, kPromptSection, owner) == IDCANCEL)
        return TQErr::Ok;
    SSift sift;
    if (const uint32_t code = Sift(files, sift); code != TQErr::Ok)
        return code;
    // A refusal ends the run before the sheet exists; past this point the list holds at least one
    // file.
    if (!Warn(sift))
        return Declined;
    const auto& list = sift.candidates;
    // The requested file may have been sifted out, and then the first candidate is shown instead.
    if (std::find(list.begin(), list.end(), current) == list.end())
        current = list.front();
    tqeditors::CPSIPTC sheet(&m_record, m_pEngine, list, current, tqeditors::CPSIPTC::CaptionId, owner);
    sheet.SetKeepFileTime((flags & KeepFileTime) != 0);
    if (Runner())
        Runner()(sheet);
    else
        sheet.DoModal();
    // The earlier returns leave written as the caller passed it.
    sheet.WrittenFiles().Convert(written);
    return TQErr::Ok;
}

uint32_t CTQIPTCEditor::Sift(const std::vector<uint32_t>& files, SSift& sift) const {
    for (uint32_t oid : files) {
        CTQURI uri;
        // One failed look-up ends the whole sift, and its code becomes ShowEditor's result.
        if (const uint32_t code = m_pEngine->GetFileURI(oid, uri); code != TQErr::Ok) {
            if (CQDLLogfile* log = m_pEngine->LogFile())
                log->AddError(code, __LINE__, u"TQIPTCEditor");
            return code;
        }
        SiftFile(oid, uri.WindowsPath(), sift);
    }
    return TQErr::Ok;
}

// A read-only file is shown read-only and looked at no further: a read-only CRW is taken
// without its THM file, a read-only DNG raises no warning.
void CTQIPTCEditor::SiftFile(uint32_t oid, const QString& path, SSift& sift) const {
    if (!CIPTC::IsSupportedFormat(path)) {
        sift.unsupported = true;
        return;
    }
    if (!m_pEngine->FileSys().IsFileMutable(oid)) {
        sift.readOnly = true;
        sift.candidates.push_back(oid);
        return;
    }
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == u"CRW") {
        // The IPTC data of a CRW lives in the camera's thumbnail file beside it.
        const QString thm = CTQMetadataFile::ThmBeside(path);
        if (thm.isEmpty()) {
            sift.thmMissing = true;
            return;
        }
        // A CRW whose THM is read-only is dropped, though a read-only CRW itself stays a
        // candidate, so readOnly can be set while the list is empty.
        if (!QFileInfo(thm).isFile() || CTQFile::IsFileReadOnly(thm)) {
            sift.readOnly = true;
            return;
        }
    } else if (extension == u"DNG" && !sift.dngShown) {
        // The flag lives in the sift, so several writable DNG files raise the message once per
        // run.
        sift.dngShown = true;
        ShowCoachMessage(5013, CDlgPrompt::IconInformation);
    }
    sift.candidates.push_back(oid);
}

// With no candidates, the first of the two early checks that applies ends the method: a CRW
// without a THM next to an unsupported file shows only 218. A lone CRW with a read-only THM passes
// both checks, shows 5002 and then 202.
bool CTQIPTCEditor::Warn(const SSift& sift) const {
    const bool none = sift.candidates.empty();
    if (sift.thmMissing) {
        if (none) {
            TQMessageBox::Show(ModuleString(218), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (TQMessageBox::Show(ModuleString(219), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (sift.unsupported) {
        if (none) {
            TQMessageBox::Show(ModuleString(207), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        ShowCoachMessage(5004, CDlgPrompt::IconInformation);
    }
    if (sift.readOnly)
        ShowCoachMessage(sift.candidates.size() > 1 ? 5003 : 5002, CDlgPrompt::IconInformation, 0,
                         kPromptSection);
    if (none) {
        TQMessageBox::Show(ModuleString(202), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}
