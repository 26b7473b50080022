/*
 * Does the document's idle work, with extra steps for a requested guide and for the very first
 * database. The profile value FirstDB steers it: it is read once at the start, counts as 1 when
 * absent, and is set to 0 at the end of the first pass that gets through.
 */
#include "document/TavoraDoc.h"

#include "DlgPrompt.h"
#include "TQProfile.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "foundation/ShellNotifyHandler.h"

namespace {

constexpr uint32_t CongratulationsId = 12959;
constexpr uint32_t FoldersAddedId = 12960;
constexpr int32_t FolderTab = 0;

const QString Settings = QStringLiteral("Settings");

} // namespace

void CTavoraDoc::DoIdle() {
    try {
        const int firstDatabase = CTQProfile::GetInt(Settings, u"FirstDB"_qs, 1);
        if (m_bStartGuide) {
            if (firstDatabase != 0)
                ShowCoachMessage(CongratulationsId);
            // Cleared before the wizard runs, so that neither an exception nor another idle call
            // during it starts the guide twice.
            m_bStartGuide = false;
            if (m_pRepoView) {
                m_pRepoView->SelectTab(FolderTab);
                m_pRepoView->RunDBWiz(1, QString());
            }
            std::vector<uint32_t> roots;
            if (m_pRepoView && m_WinEngine.IsOpen() && m_WinEngine.GetRootFolders(roots) == 10001 &&
                !roots.empty())
                m_pRepoView->SelectFolder(roots.front());
            CreateShellNotifyHandler();
            if (m_pShellNotifyHandler && !m_pShellNotifyHandler->IsStarted())
                m_pShellNotifyHandler->Start(nullptr, &m_WinEngine, 0);
        }
        // This tests the value read at the start, so shell events wait until the pass after the
        // one that writes 0.
        if (firstDatabase == 0)
            ProcessShellEvents();
        UpdateAllViews(nullptr, 1);
        if (firstDatabase != 0) {
            ShowCoachMessage(FoldersAddedId);
            CTQProfile::WriteInt(Settings, u"FirstDB"_qs, 0);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::DoIdle"_qs, __LINE__, false);
    }
}
