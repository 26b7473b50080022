/*
 * Passes the document's messages to the program's log, dropping them when there is no log file,
 * and fetches table strings and the dialog parent.
 */
#include "document/TavoraDocText.h"

#include "QDLLogfile.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QSet>

namespace TavoraDocText {

void Informal(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 2, line, Source);
}

void Warn(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddWarning(text, 1, line, Source);
}

void Error(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, Source);
}

void WarnOnce(const QString& text, int line) {
    // The whole finished text is the key, so two messages that differ in one number are each told
    // once.
    static QSet<QString> told;
    if (!told.contains(text)) {
        told.insert(text);
        Warn(text, line);
    }
}

// A number the table does not know gives a null string, not an error.
QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

QWidget* DialogParent() {
    CMainFrame* frame = CMainFrame::Get();
    return frame ? frame->GetDialogParent() : nullptr;
}

} // namespace TavoraDocText
