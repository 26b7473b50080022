/*
 * Resolves each collected OID to a path and calls the functor for files that exist, in the order
 * added; skipped files do not change the result.
 */
#include "imageeditor/PresentFileHandler.h"

#include "TQURI.h"
#include "TQWinEngine.h"

#include <QApplication>
#include <QFileInfo>

uint32_t CPresentFileHandler::Process(const SOptions&, const Functor& functor) {
    for (uint32_t oid : m_oids) {
        CTQURI uri;
        if (!m_engine || m_engine->GetFileURI(oid, uri) != 10001) {
            QApplication::beep();
            continue;
        }
        SFileState file;
        file.OID = oid;
        file.Path = uri.WindowsPath();
        const QFileInfo info(file.Path);
        if (!info.exists()) {
            QApplication::beep();
            continue;
        }
        file.Flags = SFileState::FlagUsable;
        // The owner's write permission decides this, whoever the current user is.
        file.ReadOnly = !(info.permissions() & QFileDevice::WriteOwner);
        // Any other code ends the run, and the remaining files are not visited.
        if (const uint32_t result = functor(file); result != 10001)
            return result;
    }
    return 10001;
}
