/*
 * Receives numbered notifications, updates the document's own state and passes them on to the
 * views. DispatchAction handles bulk changes, folder updates and device changes before it forwards
 * the action, while OnOptionsChanged turns an option code into a view hint, a visible window or a
 * script change. UpdateBracket sends the two bulk actions from its constructor and destructor, so
 * both flags stay set for the length of a scope.
 */
#include "document/TavoraDoc.h"

#include "TQIPTC.h"
#include "TQProfile.h"
#include "document/TavoraRepoView.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/DocHint.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

namespace {

enum : int32_t {
    BulkChangeBegins = 13,
    BulkChangeEnds = 14,
    FolderNeedsUpdate = 17,
    DeviceChanged = 18,
};
enum : int32_t {
    ImageOptions = 1,
    DisplayOptions = 2,
    ShowFrame = 100,
    DatabaseScript = 102,
    OptionData = 200,
};
constexpr intptr_t ImageOptionsHint = 4;
constexpr intptr_t DisplayOptionsHint = 19;
constexpr intptr_t OptionDataHint = 20;
constexpr int32_t FolderTab = 0;

} // namespace

void CTavoraDoc::DispatchAction(int32_t action, const CDocHint* hint) {
    try {
        switch (action) {
        case BulkChangeBegins:
            m_bXMPUpdatesSuspended = true;
            m_bCollectRemovals = true;
            break;
        case BulkChangeEnds:
            // Both flags are cleared before the collected removals are applied, so code reached
            // from ApplyPendingRemovals no longer sees a bulk change in progress.
            m_bXMPUpdatesSuspended = false;
            m_bCollectRemovals = false;
            ApplyPendingRemovals();
            break;
        case FolderNeedsUpdate:
            if (m_pShellNotifyHandler && hint) {
                // The document's own folder updates carry the folder and its OID, no path.
                SShellNotifyEvent event;
                event.event = ShellNotifyCode::UpdateDir;
                event.folder = hint->Text ? *hint->Text : QString();
                event.folderOid = hint->Id;
                m_pShellNotifyHandler->AddEvent(event);
            }
            break;
        case DeviceChanged:
            m_WinEngine.FileSys().OnDeviceChangeEvent();
            if (m_WinEngine.IsOpen())
                ScanForRelocatedFolders();
            break;
        default:
            break;
        }
        // The views hear of the action after the document has dealt with it, and also of actions
        // the switch does not know. An exception in the switch skips this call.
        UpdateAllViews(nullptr, action, hint);
    } catch (...) {
        LogFailure(u"CTavoraDoc::DispatchAction"_qs, __LINE__, false);
    }
}

void CTavoraDoc::OnOptionsChanged(int32_t code, int32_t value, int32_t, const QString&) {
    try {
        switch (code) {
        case ImageOptions: {
            CTavoraApp* app = TavoraApp();
            if (const CSettings* settings = app ? app->GetSettings() : nullptr)
                app->GetImgEngine().SetLoadResolution(settings->Data.PreviewLoadResolution);
            // The image engine has its new resolution by now, so images the views load in response
            // already use it.
            UpdateAllViews(nullptr, ImageOptionsHint);
            if (m_pRepoView)
                m_pRepoView->SelectTab(FolderTab);
            if (m_pIPTC)
                m_pIPTC->SetCodePage(CTQProfile::GetInt(u"Settings\\IPTCEditor"_qs, u"CodePage"_qs, 0));
            break;
        }
        case DisplayOptions:
            UpdateAllViews(nullptr, DisplayOptionsHint);
            if (m_pRepoView)
                m_pRepoView->SelectTab(FolderTab);
            break;
        case ShowFrame:
            SetWindowVisible(true);
            break;
        case DatabaseScript:
            // The value is inverted: 0 passes true and any other value passes false.
            AttachDatabaseScript(value == 0);
            break;
        case OptionData: {
            // The hint lives on the stack for this one call, so a view must copy what it wants to
            // keep.
            CDocHint hint;
            hint.Id = uint32_t(value);
            hint.Document = this;
            UpdateAllViews(nullptr, OptionDataHint, &hint);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::OnOptionsChanged"_qs, __LINE__, false);
    }
}

CTavoraDoc::UpdateBracket::UpdateBracket(TQDatabaseDocument& document) : m_document(document) {
    m_document.DispatchAction(BulkChangeBegins, nullptr);
}

CTavoraDoc::UpdateBracket::~UpdateBracket() {
    // Runs during exception unwinding too, so the suspension cannot outlast the scope.
    m_document.DispatchAction(BulkChangeEnds, nullptr);
}
