/*
 * Builds and tears down the parts a database document needs before any database is open, and keeps
 * its links to views and main frame. Construction wires one engine, one IPTC object and one XMP
 * object together by plain pointers, so the destructor has to undo these links in a set order.
 * Failures on either path are logged, not thrown on. Changes to the view list lead to a new search
 * for the two view pointers.
 */
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQXMP.h"
#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocNotifyReceiver.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "foundation/ShellNotifyHandler.h"
#include "scripting/Database.h"
#include "shell/MainFrame.h"
#include "shell/ResultHistory.h"
#include "shell/Settings.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

namespace {

const QString Settings = QStringLiteral("Settings");

} // namespace

STavoraDocServices& CTavoraDoc::Services() {
    // Made on the first call and shared by every document from then on.
    static STavoraDocServices services;
    return services;
}

CTavoraDoc::CTavoraDoc()
    : m_pResultHistory(std::make_unique<CResultHistory>(this)),
      m_pNotifyReceiver(std::make_unique<CTavoraDocNotifyReceiver>(*this)) {
    // A failure leaves a document that exists but is only partly set up: if CreateAutomationObject
    // throws, m_pIPTC and m_pXMP stay null.
    try {
        Construct();
    } catch (...) {
        LogFailure(u"CTavoraDoc::CTavoraDoc"_qs, __LINE__, false);
    }
}

void CTavoraDoc::Construct() {
    CTavoraApp* app = TavoraApp();
    m_WinEngine.SetLogFile(CTavoraApp::GetLogFile());
    // The engine's changes reach the document from its first open on; the left view
    // takes them over when it is there.
    m_WinEngine.SetNotifyCallbackWindow(m_pNotifyReceiver.get(), 0);
    if (app)
        m_WinEngine.SetImageEngine(&app->GetImgEngine());
    // No scan engine runs on this platform yet: with the option on its start fails, which
    // is this platform's state, not an error of the run.
    const int twain = CTQProfile::GetInt(Settings, u"EnableTwain"_qs, 1);
    if (twain != 0)
        TavoraDocText::Warn(u"Failed to initialize TWAIN support"_qs, __LINE__);
    else
        TavoraDocText::Warn(u"TWAIN support disabled in registry"_qs, __LINE__);
    // Writing the value back puts the default of 1 into the profile when the entry was absent.
    CTQProfile::WriteInt(Settings, u"EnableTwain"_qs, twain);
    CreateAutomationObject();
    TavoraDocText::Informal(TQFormat(u"Appfolder: %s, Personal Folder: %s",
                                     CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder()),
                            __LINE__);
    m_pIPTC = std::make_unique<CIPTC>();
    m_pIPTC->SetLogfile(CTavoraApp::GetLogFile());
    // A failed start is only logged; the object stays and is still linked to the XMP support
    // below.
    if (const CIPTC::EError result =
            m_pIPTC->Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder());
        result != CIPTC::eOK)
        TavoraDocText::Error(TQFormat(u"Failed to initialize IPTC support %lu", uint32_t(result)),
                             __LINE__);
    m_pIPTC->SetCodePage(CTQProfile::GetInt(u"Settings\\IPTCEditor"_qs, u"CodePage"_qs, 0));
    m_pXMP = std::make_unique<CTQXMP>();
    m_pXMP->SetLog(CTavoraApp::GetLogFile());
    m_pXMP->SetEngine(&m_WinEngine);
    if (const CSettings* settings = app ? app->GetSettings() : nullptr) {
        if (settings->Data.AsyncXMPUpdates == 1)
            m_pXMP->WriteMode = CTQXMP::eWriteToCache;
        m_pXMP->LoadOptions = settings->GetXMPLoadOptions();
        m_pXMP->StoreOptions = settings->GetXMPStoreOptions();
    }
    m_pXMP->IPTC = m_pIPTC.get();
}

CTavoraDoc::~CTavoraDoc() {
    // The receiver is declared after the engine and so destroyed before it; the engine must let go
    // of it first.
    m_WinEngine.SetNotifyCallbackWindow(nullptr, 0);
    m_pRunSelFeedback.reset();
    m_pResultHistory.reset();
    // Scripts may hold references that outlive the document, so the object is unbound from it.
    if (m_pDatabaseObject)
        m_pDatabaseObject->Bind(nullptr, nullptr);
    try {
        if (m_pIPTC)
            m_pIPTC->ShutDown();
        // The XMP object points to the IPTC object and goes first. If ShutDown throws, the
        // members' reverse destruction keeps the same order.
        m_pXMP.reset();
        m_pIPTC.reset();
    } catch (...) {
        LogFailure(u"CTavoraDoc::~CTavoraDoc"_qs, __LINE__, false);
    }
}

void CTavoraDoc::FindViews() {
    // Cleared first, so a kind without a view ends as null; of several views of one kind the first
    // wins.
    m_pRepoView = nullptr;
    m_pDBView = nullptr;
    for (TQView* view : GetViews()) {
        if (!m_pRepoView)
            m_pRepoView = dynamic_cast<ITavoraRepoView*>(view);
        if (!m_pDBView)
            m_pDBView = dynamic_cast<ITavoraDBView*>(view);
    }
}

void CTavoraDoc::OnChangedViewList() {
    // A view that goes takes its pointer with it.
    FindViews();
    TQDatabaseDocument::OnChangedViewList();
}

void CTavoraDoc::SetStatusText(int32_t id) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetStatusTextId(id);
}

void CTavoraDoc::SetBusy(bool busy) {
    // Repeated calls take no second level: after true, true, a single false ends the busy state.
    if (busy == m_bBusy)
        return;
    m_bBusy = busy;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetBusy(busy);
    else if (CTavoraApp* app = TavoraApp())
        app->LockIdle(busy);
}

void CTavoraDoc::LogFailure(const QString& catchAll, int line, bool report) {
    try {
        // Rethrows the exception being handled to sort it by type, so this may only be called from
        // within a catch block; elsewhere it would terminate the program.
        throw;
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, TavoraDocText::Source);
        if (report)
            TQMessageBox::ShowException(e);
    } catch (...) {
        // Exceptions not derived from std::exception carry no text, so catchAll is logged, and
        // report has no effect.
        TavoraDocText::Error(catchAll, line);
    }
}
