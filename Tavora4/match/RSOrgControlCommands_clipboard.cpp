// The clipboard commands: the original's name, its image with its item record, and the
// attributes of the item on the clipboard pasted onto it.
#include "match/RSOrgControlCommands.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "foundation/TQClipboardHelper.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "match/RSOrgCommandServices.h"
#include "res/Tavora4Strings.h"
#include "TQFileSystemAccessor.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <exception>
#include <memory>

namespace {

// The cast yields null when the application object is missing or is not a GUI application, where
// Qt has no clipboard to offer; callers have to test the result.
QClipboard* Clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool CRSOrgControlCommands::CanPasteItems() {
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Only the presence of the item format counts, so a plain text or image on the clipboard does
    // not enable pasting.
    return data && data->hasFormat(CTQClipboardHelper::GetItemFormat());
}

void CRSOrgControlCommands::CopyNameToClipboard() {
    const CIdleLock idle;
    if (QClipboard* clipboard = Clipboard())
        clipboard->setText(PathText(Item().URI));
}

void CRSOrgControlCommands::CopyToClipboard(bool withImage) {
    ShowCoachMessage(withImage ? CopyAllCoach : CopyAttributesCoach, CDlgPrompt::IconInformation, 0, QString(), &m_list);
    const CIdleLock idle;
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return;
    const CRSOrgControl::SOriginalItem& item = Item();
    const QString path = PathText(item.URI);
    try {
        // The unique pointer frees the data should a step below throw before the clipboard has
        // taken it over.
        auto data = std::make_unique<QMimeData>();
        data->setText(path);
        const CTQImgEngine* images = withImage ? Engine()->ImageEngine() : nullptr;
        // A failed image copy is only logged: the path text and the attributes still reach the
        // clipboard. Without withImage the engine pointer stays null and this step is skipped.
        if (images)
            if (const uint32_t code = images->CopyImageToClipboard(&m_list, path, data.get()); code != TQErr::Ok)
                LogError(QStringLiteral("CopyImageToClipboard %1 for %2").arg(code).arg(path), __LINE__);
        // An original with Oid 0 has no record to take attributes from, so only its path and
        // perhaps its image are copied.
        if (item.Oid != 0)
            CTQClipboardHelper(Engine()).CopyImageAttributes(item.Oid, data.get());
        // The clipboard becomes the owner of the data, hence release() rather than get(), which
        // would lead to a double delete.
        clipboard->setMimeData(data.release());
    } catch (const std::exception& e) {
        LogError(QString::fromLocal8Bit(e.what()), __LINE__);
        TQMessageBox::ShowException(e);
    } catch (...) {
        // With no exception object there is no text to show, so this branch writes to the log
        // alone, and only if there is one.
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(TQErr::Unknown, __LINE__, u"RSOrgControl");
    }
}

void CRSOrgControlCommands::PasteAttributesToItem() {
    const SRSOrgCommandServices& services = SRSOrgCommandServices::Get();
    const uint32_t oid = Item().Oid;
    uint32_t flags = 0;
    if (!services.ChooseAttributes(*Engine(), &m_list, flags))
        return;
    // The state of the file matters only when file attributes are among the chosen ones. Cancel
    // gives up the whole paste, the other attributes included; OK goes on with the flags
    // unchanged.
    if (flags & FileAttributes) {
        const CTQFileSystemAccessor& files = Engine()->FileSys();
        const bool writable = files.IsFileMutable(oid) && files.IsFileOnline(oid) == TQErr::Ok;
        if (!writable && TQMessageBox::Show(LoadTavora4String(PasteReadOnlyText), MB_OKCANCEL | MB_ICONINFORMATION,
                                            PasteReadOnlyText) != IDOK)
            return;
    }
    if (!services.PasteAttributes(*m_list.GetDocument(), {oid}, flags))
        TQMessageBox::Show(LoadTavora4String(PasteFailedText), MB_OK | MB_ICONERROR, PasteFailedText);
}
