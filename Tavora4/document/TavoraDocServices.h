#pragma once

#include "TQEngine.h"
#include "TQFileDescriptor.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "document/TavoraDocRequests.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CTavoraDoc;
class ITavoraCategoryAssignment;
class ITavoraResultWindow;
class ITavoraRunSelFeedback;
class QObject;
struct CDocHint;

// What the "Run Selection" dialog is told and answers: whether originals exist and the
// caller's 0x400 bit; Run or Edit, the template chosen, or the entry for a new
// interactive selection (then the caller's selector is used).
struct SMatchStartChoice {
    bool HasOriginals = false;
    bool Flag400 = false;
    bool Edit = false;
    uint32_t Template = 0;
    bool NewInteractive = false;
};

// What the external-match dialog hands over after OK: the files outside the database as
// originals, the flags word, a template OID and a selector when it built one.
struct SExternalMatchChoice {
    std::vector<STQFileDescriptor> Originals;
    uint32_t Flags = 0;
    uint32_t Template = 0;
    std::optional<CTQSelector> Selector;
};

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

// The options the database wizard stores for folder scans: its own file masks instead of
// the image engine's, the categories scanned files go into (new files only, or new and
// updated ones), and bookmarks for new and for updated files.
struct SFolderScanOptions {
    bool OwnMasks = false;
    std::vector<QString> Masks;
    std::vector<uint32_t> Categories;
    bool CategoriesForNewOnly = false;
    bool BookmarkNew = false;
    bool BookmarkUpdated = false;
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
    // The selection builder over the engine: 10001 after OK (selector refilled, startPage
    // the page shown last), 10000 when cancelled, else the code of what went wrong.
    std::function<uint32_t(CTQWinEngine& engine, CTQSelector& selector, QString& startPage,
                           const QStringList& originals, bool load)>
        RunSelectionBuilder;
    // The "Run Selection" dialog: false for Cancel.
    std::function<bool(CTQWinEngine& engine, SMatchStartChoice& choice)> RunMatchStart;
    // The search dialogs of the file names (34210), the XMP data (35377) and the property
    // database (34211): true for OK with the selector they filled. Empty: the command
    // shows disabled.
    std::function<bool(CTavoraDoc& document, uint32_t command, CTQSelector& selector)> RunSearchDialog;
    // The dialog that matches files outside the database: true for OK.
    std::function<bool(CTavoraDoc& document, SExternalMatchChoice& choice)> RunExternalMatch;
    // The modeless category assignment dialog, made once per document on first use.
    std::function<std::unique_ptr<ITavoraCategoryAssignment>(CTavoraDoc& document)>
        CreateCategoryAssignment;
    // The global category popup over the files, in assign or remove mode.
    std::function<void(CTavoraDoc& document, const std::vector<uint32_t>& files, bool assign)>
        RunCategoryPopup;
    // The folder monitor dialog, run modally.
    std::function<void(CTavoraDoc& document)> RunFolderWatch;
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
    // The off-line cache folder list: whether a folder is in it (with its ancestors
    // counted, or the folder itself only), and adding one. A scan that caches its folders
    // adds each one it reaches.
    std::function<bool(CTavoraDoc& document, uint32_t folder, bool ancestors)> IsOfflineCached;
    std::function<void(CTavoraDoc& document, uint32_t folder)> AddOfflineCachedFolder;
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
    // The folder scan options stored in the database by its wizard: true when there are
    // any. Empty: none, and scans take the image engine's masks alone.
    std::function<bool(CTQWinEngine& engine, SFolderScanOptions& options)> ReadScanOptions;
    // Milliseconds of a steady clock (wrapping at 32 bits) for the documents' timed steps;
    // empty: the system's.
    std::function<uint32_t()> TickCount;

    struct SScriptHost {
        std::function<bool(const QString& path, const QString& name)> Add;
        std::function<bool(const QString& name)> Attach;
        std::function<void(const QString& name)> Remove;
        std::function<void(const QString& name, const QString& event)> Fire;
        explicit operator bool() const { return Add && Attach && Remove && Fire; }
    } ScriptHost;
};
