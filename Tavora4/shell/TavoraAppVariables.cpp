#include "shell/TavoraApp.h"

#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "shell/GlobalVariables.h"
#include "variables/DlgVariables.h"

void CTavoraApp::OnUserVariables() {
    try {
        CDlgVariables dialog(GetUserVarTable(), CTQGUIMessages::TQMainWindow());
        dialog.exec();
        // Written after OK and Cancel alike. The write replaces the file whole, so a
        // failure keeps the variables of the previous file; it is logged by the write.
        if (m_pGlobalVariables && !m_pGlobalVariables->WriteFile())
            TQMessageBox::Show(QStringLiteral("Failed to store global variables!"),
                               MB_OK | MB_ICONERROR, UserVariablesErrorHelpId);
    } catch (...) {
        LogException(QStringLiteral("OnUserVariables"), 10002);
    }
    ApplyGlobalOptions();
}
