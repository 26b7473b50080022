// Labels by number, the XMP template files, the import and export modules and the
// double click on a file.
#include "document/TavoraDoc.h"

#include "TQFormat.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QObject>

// Number 0 passes an empty name to SetLabels and needs no settings. Any other number must be found
// in the settings; if it is not, the files keep their labels.
void CTavoraDoc::SetLabelByIndex(const std::vector<uint32_t>& oids, int32_t number, bool toggle) {
    if (number == 0) {
        SetLabels(oids, QString(), toggle);
        return;
    }
    CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    SLabel label;
    if (settings && settings->FindLabelById(number, label))
        SetLabels(oids, label.Name, toggle);
}

bool CTavoraDoc::GetXMPTemplateFiles(QStringList& names) {
    names.clear();
    try {
        const CWaitCursor wait;
        CTavoraApp* app = TavoraApp();
        const CSettings* settings = app ? app->GetSettings() : nullptr;
        if (!settings || settings->Data.XMPTemplateFolder.isEmpty())
            return false;
        // The extension in any letter case, hidden names too: what the user put there.
        const QDir folder(settings->Data.XMPTemplateFolder, u"*.XMP"_qs, QDir::NoSort,
                          QDir::Files | QDir::Hidden);
        // The names come without their folder. The directory is read unsorted because the next
        // line sorts them without regard to letter case.
        names = folder.entryList();
        names.sort(Qt::CaseInsensitive);
    } catch (...) {
        LogFailure(u"CTavoraDoc::GetXMPTemplateFiles"_qs, __LINE__, false);
    }
    return !names.isEmpty();
}

void CTavoraDoc::RunImportExport(const SImportExportRequest& request) {
    const CIdleLock idle;
    try {
        // The range test relies on the order of the enumeration: a kind declared outside Dialog to
        // EXIFImport would be dropped here silently.
        if (request.Kind < SImportExportRequest::Dialog || request.Kind > SImportExportRequest::EXIFImport)
            return;
        if (const auto& run = Services().RunImportExportModule) {
            run(*this, request);
            return;
        }
        // The kind is part of the text, so WarnOnce reports each missing kind once rather than the
        // first one alone.
        TavoraDocText::WarnOnce(TQFormat(u"The import and export module of kind %ld is not available",
                                         request.Kind),
                                __LINE__);
    } catch (...) {
        LogFailure(u"CTavoraDoc::RunImportExport"_qs, __LINE__, false);
    }
}

void CTavoraDoc::FireDoubleClickedFile(uint32_t oid) {
    try {
        const auto& create = Services().CreateEventObject;
        // The event object belongs to this function and is deleted when it returns, so a handler
        // must not keep the pointer. Without a factory, or when it yields nothing, no event is
        // fired.
        const std::unique_ptr<QObject> file =
            create ? create(*this, STavoraDocServices::EObjectKind::Image, oid) : nullptr;
        if (file)
            Fire_DoubleClickedFile(file.get());
    } catch (...) {
        LogFailure(u"CTavoraDoc::FireDoubleClickedFile"_qs, __LINE__, false);
    }
}
