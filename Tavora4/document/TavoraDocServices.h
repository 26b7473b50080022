#pragma once

#include "TQEngine.h"
#include "TQWinEngine.h"
#include "document/TavoraDocRequests.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class CTavoraDoc;
class ITavoraResultWindow;
class ITavoraRunSelFeedback;
class QObject;
struct CDocHint;

// What the new-database wizard hands the document: the creation record, the thumbnail
// options and password, and the further steps the user chose.
struct SNewDatabaseChoice {
    CTQEngine::STQCreateInfo Info;
    CTQWinEngine::SThumbOptions ThumbOptions;
    QString Password;
    bool UseMatchPlugIns = false;
    // Schema files to import into the new database; empty: none.
    QString PropertySchema;
    QString CategorySchema;
    bool DefaultTemplates = true;
    bool StartGuide = false;
};

// The helpers of other parts of the program that the database document calls. Each is
// filled by its owner when it is there (tests fill their fakes); an empty one is skipped
// as the document says for it.
struct STavoraDocServices {
    // The new-database wizard: true for Finish. Empty: the file dialog asks for the path
    // and the wizard's defaults are taken.
    std::function<bool(SNewDatabaseChoice& choice)> RunCreateWizard;
    // The password dialog for the database at path: true with an entry, false for Cancel.
    // Empty: a password input box.
    std::function<bool(const QString& path, QString& password)> AskPassword;
    // The schema imports: a result code, 10001 on success; error lines are collected.
    std::function<uint32_t(CTQWinEngine& engine, const QString& file, QStringList& errors)>
        ImportPropertySchema;
    std::function<uint32_t(CTQWinEngine& engine, const QString& file)> ImportCategorySchema;
    // The result window of the document's result history; empty: no result windows.
    std::function<std::unique_ptr<ITavoraResultWindow>(CTavoraDoc& document)> CreateResultWindow;

    // The "Running Selection" dialog, shown; empty or null: a run shows none.
    std::function<std::unique_ptr<ITavoraRunSelFeedback>()> CreateRunSelFeedback;
    // The category assignment dialog's share of the document's hints; empty while no such
    // dialog is open.
    std::function<void(intptr_t hint, const CDocHint& object)> CategoryAssignmentHint;

    // The automation object of one folder, file or category of the document, made for one
    // database event; null when it cannot be made, and then the event is not fired.
    enum class EObjectKind { Folder, Image, Category };
    std::function<std::unique_ptr<QObject>(CTavoraDoc& document, EObjectKind kind, uint32_t oid)>
        CreateEventObject;

    // The off-line cache images of files: keep the file's image in step with a change of
    // the catalog (code 20, 22, 23 or 25 of an engine change), and delete the image of a
    // file whose folder goes. Empty ones are skipped.
    std::function<void(CTavoraDoc& document, int32_t code, uint32_t file)> OfflineCacheFileNotification;
    std::function<void(CTavoraDoc& document, uint32_t file)> DeleteOfflineCacheImage;
    // Brings the XMP cache entry of a file up to date with its file; skipped between the
    // document actions 13 and 14.
    std::function<void(CTavoraDoc& document, uint32_t file, bool force)> UpdateFileXMP;

    // The import and export modules (the module dialog, the batch converter, the contact
    // sheet builder, the IPTC and EXIF imports) run on a request of their kind; empty: the
    // kind is logged and nothing runs.
    std::function<void(CTavoraDoc& document, const SImportExportRequest& request)>
        RunImportExportModule;
    // The "Apply XMP Template" dialog: true for OK, with the template file and whether it
    // replaces the files' data. Empty: a template must be given.
    std::function<bool(QString& templatePath, bool& replace)> ChooseXMPTemplate;

    // The Basic engine's share of a database event script: register the script file under
    // a name, attach the registered script (true when its object was had), remove it, and
    // fire one of the database's events into it. All four or none.
    struct SScriptHost {
        std::function<bool(const QString& path, const QString& name)> Add;
        std::function<bool(const QString& name)> Attach;
        std::function<void(const QString& name)> Remove;
        std::function<void(const QString& name, const QString& event)> Fire;
        explicit operator bool() const { return Add && Attach && Remove && Fire; }
    } ScriptHost;
};
