/*
 * Opens the files of a batch one call at a time with their default application, logs each attempt
 * and reports a failure in a message box. The return value steers the caller's walk: Success goes
 * on to the next file and Stop ends it.
 */
#include "thumbs/OpenFunctor.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "foundation/DesktopLauncher.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

namespace {

constexpr char16_t Source[] = u"OpenFunctor";
constexpr int LogLevel = 2;
constexpr uint32_t Success = 10001;

void LogInformal(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, LogLevel, line, Source);
}

} // namespace

uint32_t COpenFunctor_::operator()(IOffLineFileHandler&, const IOffLineFileHandler::SFileState& item) {
    // An unusable file is passed over and does not count as done.
    if ((item.Flags & IOffLineFileHandler::SFileState::FlagUsable) == 0)
        return Success;
    ++m_done;
    LogInformal(TQFormat(u"ShellEx for %s\n", item.Path), __LINE__);
    // Desktop associations know one way to open a type: there is no other verb to try.
    const bool opened = CDesktopLauncher::OpenWithDefault(item.Path);
    LogInformal(u"Done"_qs, __LINE__);
    if (opened)
        return Success;
    // With a total of 3, a failure at the third counted file is only reported; at the first or
    // second the user is asked whether to go on.
    if (m_done >= m_total) {
        TQMessageBox::Show(TQFormat(LoadTavora4String(LastFileTextId), item.Path), MB_OK | MB_ICONWARNING,
                           LastFileTextId);
        return Success;
    }
    const int answer = TQMessageBox::Show(TQFormat(LoadTavora4String(ContinueTextId), item.Path),
                                          MB_YESNO | MB_ICONWARNING, ContinueTextId);
    return answer == IDNO ? Stop : Success;
}
