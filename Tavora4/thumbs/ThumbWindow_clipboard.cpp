// Copying the focused file to the clipboard: its image beside its attributes in the
// program's item format, or the attributes alone.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TQDatabaseDocument.h"
#include "foundation/TQClipboardHelper.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <exception>
#include <memory>

namespace {

constexpr char16_t Source[] = u"ThumbWindowClipboard";
// Success is not zero, so result codes have to be compared with it and cannot be tested as
// booleans.
constexpr uint32_t Success = 10001;
constexpr uint32_t CopyAllCoachId = 12955;
constexpr uint32_t CopyAttributesCoachId = 12982;
constexpr uint32_t OfflineCacheCoachId = 13014;
constexpr int WarningLevel = 1;

} // namespace

// True means the id was one of the two copy commands, not that anything reached the clipboard; it
// ends the chain of handlers in OnOwnCmdMsg().
bool CThumbWindow::OnClipboardCommand(uint32_t id) {
    switch (id) {
    case CopyAllCommand:
        ShowCoachMessage(CopyAllCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        CopyToClipboard(true);
        return true;
    case CopyAttributesCommand:
        ShowCoachMessage(CopyAttributesCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        CopyToClipboard(false);
        return true;
    default: return false;
    }
}

// An empty result covers three cases: no document, no path from it, or a path that names no
// existing regular file. UpdateByRule() uses the same answer to enable commands.
QString CThumbWindow::OfflineCacheImage(uint32_t file) const {
    const QString path = m_document ? m_document->GetOfflineCacheImagePath(file, true) : QString();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void CThumbWindow::CopyToClipboard(bool withImage) {
    const CIdleLock idle;
    const CWaitCursor wait;
    try {
        const uint32_t file = GetFocusedFile();
        CTQURI uri;
        // Past this test m_engine is not null, which the code below and CopyImageInto() rely on.
        if (file == 0 || !m_engine || m_engine->GetFileURI(file, uri) != Success || uri.Type() != CTQURI::eLocal)
            return;
        // Image and attributes are gathered in one QMimeData because setMimeData() replaces the
        // whole clipboard content; a second call would drop the first part.
        auto data = std::make_unique<QMimeData>();
        if (withImage) {
            const uint32_t code = CopyImageInto(file, uri.WindowsPath(), *data);
            if (code != Success) {
                if (CQDLLogfile* log = m_engine->LogFile())
                    log->AddError(code, u"CopyImageToClipboard", __LINE__, Source);
                return;
            }
        }
        CTQClipboardHelper helper(m_engine);
        if (!helper.CopyImageAttributes(file, data.get())) {
            if (CQDLLogfile* log = m_engine->LogFile())
                log->AddWarning(u"Failed to copy image attributes", WarningLevel, __LINE__, Source);
            // Failed attributes stop the copy only when nothing was collected: an image already in
            // data still goes out, while empty data leaves the old clipboard content in place.
            if (data->formats().isEmpty())
                return;
        }
        // The clipboard takes the data over.
        QGuiApplication::clipboard()->setMimeData(data.release());
    } catch (const std::exception& e) {
        LogThumbException(__LINE__, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// A file that is off line is read from its cached copy. Without one the result is still Success
// and data stays untouched, so the caller goes on with the attributes alone.
uint32_t CThumbWindow::CopyImageInto(uint32_t file, const QString& path, QMimeData& data) {
    QString source = path;
    if (!IsFileOnline(file)) {
        source = OfflineCacheImage(file);
        if (source.isEmpty())
            return Success;
        ShowCoachMessage(OfflineCacheCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
    }
    const CTQImgEngine* images = m_engine->ImageEngine();
    const CTQImgEngine own;
    return (images ? *images : own).CopyImageToClipboard(this, source, &data);
}
