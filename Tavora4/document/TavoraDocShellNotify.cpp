/*
 * Reads the EnableShellNotifyServices setting, 1 when absent, and writes it back so that the
 * settings hold it explicitly. Unless it is 0 or a handler exists, a handler is created; a failed
 * creation is logged and not passed on.
 */
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "TQProfile.h"
#include "document/TavoraDocText.h"
#include "foundation/ShellNotifyHandler.h"

void CTavoraDoc::CreateShellNotifyHandler() {
    const QString settings = u"Settings"_qs;
    const QString key = u"EnableShellNotifyServices"_qs;
    const int enabled = CTQProfile::GetInt(settings, key, 1);
    CTQProfile::WriteInt(settings, key, enabled);
    if (enabled == 0 || m_pShellNotifyHandler)
        return;
    try {
        TavoraDocText::Informal(u"Creating shell notify handler"_qs, __LINE__);
        m_pShellNotifyHandler = std::make_unique<CShellNotifyHandler>();
    } catch (...) {
        LogFailure(u"Creating shell notify handler"_qs, __LINE__, false);
    }
}
