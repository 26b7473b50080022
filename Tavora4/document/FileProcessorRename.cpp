// Renaming one catalog file with its buddy files.
#include "document/FileProcessor.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileLinks.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <new>

namespace {

// Renames a file on disk, then its record, and after that its buddy files in the same two steps. A
// record step that fails moves the file concerned back to its old name. Both methods pass result
// codes on, and RenameFile also turns exceptions into codes, so its caller has one value to test.
constexpr uint32_t Success = 10001;
constexpr uint32_t InvalidAddress = CTQFileSystemAccessor::WrongKind;
constexpr uint32_t ExceptionHelpId = 19;

} // namespace

uint32_t CFileProcessor::RenameFile(uint32_t oid, const QString& newName, bool overwrite) {
    CIdleLock idle;
    CTQURI uri;
    if (const uint32_t code = m_pEngine->GetFileURI(oid, uri); code != Success)
        return code;
    if (uri.FileName() == newName)
        return Success;
    // The new name is appended to the folder's path, so a "/" in it would move the file to another
    // folder instead of renaming it.
    if (!IsPlainName(newName)) {
        LogError(QStringLiteral("Refused to rename %1: the new name is no plain file name").arg(uri.AsString()), __LINE__);
        return InvalidAddress;
    }
    // Nothing returns between here and FPN_END, and the handlers below turn exceptions into a
    // result, so the window gets its end message after a failure too.
    Notify(FPN_BEGIN, nullptr);
    Broadcast(0);
    uint32_t result = Success;
    try {
        const CTQURI renamed(uri.Path() + newName, false);
        result = FileSys().MoveFileW(uri, renamed, !overwrite);
        // Kept at once, because later calls to the accessor may replace its last error.
        m_dwSysError = FileSys().GetLastError();
        if (result == Success) {
            result = RecordStep(u"RenameFile", [&] { return m_pEngine->RenameFile(oid, newName); });
            // The way back does not overwrite, whatever the caller chose: a file that has taken
            // the old name meanwhile is kept.
            if (result != Success)
                FileSys().MoveFileW(renamed, uri, true);
        }
        // Buddies follow once the file and its record both bear the new name. A code from here can
        // therefore report a buddy's failure although the file itself was renamed.
        if (result == Success && BuddiesOn())
            result = RenameBuddies(uri, newName, oid, overwrite);
    } catch (const CTQException& e) {
        LogCaught(e, __LINE__);
        TQMessageBox::Show(e.GetErrorMessage(), MB_OK | MB_ICONERROR, ExceptionHelpId);
        result = e.GetCode();
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        TQMessageBox::ShowException(e);
        result = 10003;
    } catch (...) {
        LogError(QStringLiteral("FileProcessor::RenameFile"), __LINE__);
        TQMessageBox::Show(GetSystemErrorText(FileSys().GetLastError()), MB_OK | MB_ICONERROR, 0);
        result = 10002;
    }
    Notify(FPN_END, nullptr);
    Broadcast(1);
    return result;
}

uint32_t CFileProcessor::RenameBuddies(const CTQURI& oldUri, const QString& newName, uint32_t oid,
                                       bool overwrite) {
    uint32_t result = Success;
    CTQFileLinks* links = m_pApp ? m_pApp->GetFileLinks() : nullptr;
    std::vector<CTQFileLinks::SBuddy> buddies;
    if (!links || !links->GetBuddies(oldUri.ExtPart().toUpper(), buddies))
        return result;
    const CTQURI renamed(oldUri.Path() + newName, false);
    for (const CTQFileLinks::SBuddy& buddy : buddies) {
        // For "one.jpg" renamed to "two.jpg" and a rule ".XMP", the extension becomes ".xmp" to
        // match the lower-case master, so "one.xmp" is renamed to "two.xmp".
        const QString extension = BuddyExtension(oldUri.ExtPart(), buddy.Extension);
        const CTQURI oldBuddy(oldUri.Path() + oldUri.NamePart() + extension, false);
        const CTQURI newBuddy(oldUri.Path() + renamed.NamePart() + extension, false);
        if (!FileSys().FileExists(oldBuddy))
            continue;
        Coach();
        result = FileSys().MoveFileW(oldBuddy, newBuddy, !overwrite);
        if (result != Success)
            continue;
        uint32_t folder = 0;
        if (m_pEngine->GetFileFolder(oid, folder) != Success)
            continue;
        // The buddy is looked up in its master's folder, as both lie side by side. Without a
        // record it is renamed on disk only.
        if (const uint32_t buddyOid = m_pEngine->LookupFile(oldBuddy.FileName(), folder); buddyOid != 0) {
            result = RecordStep(u"RenameFile", [&] { return m_pEngine->RenameFile(buddyOid, newBuddy.FileName()); });
            if (result != Success)
                FileSys().MoveFileW(newBuddy, oldBuddy, true);
        }
    }
    return result;
}

bool CFileProcessor::IsPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}
