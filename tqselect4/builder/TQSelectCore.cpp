/*
 * Runs the selection builder as a modal dialog and turns its outcome into a result code, logging
 * exceptions instead of letting them out.
 */
#include "TQSelectCore.h"

#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "builder/DlgSelBuilder.h"
#include "builder/SelectLog.h"

CTQSelectCore::CTQSelectCore(CTQWinEngine* engine) : m_engine(engine) {}

CTQSelectCore::~CTQSelectCore() = default;

uint32_t CTQSelectCore::RunSelectionBuilder(CTQSelector& selector, QString& startPage,
                                            const QStringList& originals, bool load) {
    try {
        CDlgSelBuilder dialog(m_engine, selector, originals, load, startPage, CTQGUIMessages::TQMainWindow());
        // Failed initialisation skips exec, and the caller cannot tell it from a cancelled dialog:
        // both return TQErr::Error.
        if (!dialog.OnInitDialog() || dialog.exec() != QDialog::Accepted)
            return TQErr::Error;
        startPage = dialog.StartPage();
        return TQErr::Ok;
    } catch (...) {
        return SelectLog::CurrentException(m_engine, u"TQSelectCore", __LINE__);
    }
}
