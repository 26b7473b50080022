/*
 * Creates a new database from the user's choice and fills it with its first contents.
 * OnNewDocument drives the sequence and hands one choice structure to CreateDatabase, which has
 * the engine make the file, and from there to SetUpNewDatabase for schemas, layout, templates,
 * sort presets and script. Results travel as engine codes, with 10001 for success. CreateDatabase
 * stamps the target path before the engine touches it; on failure OnNewDocument closes the engine,
 * and RemoveFailedCreate compares that stamp with the disk to decide whether the file may go.
 */
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileDialog.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t SchemaErrorId = 11004;

// Until the new-database wizard is there the user names the file and the wizard's
// defaults are taken: no password, no schemas, the default templates, no guide.
bool AskNewDatabasePath(SNewDatabaseChoice& choice) {
    TavoraDocText::WarnOnce(u"New database wizard not available: asking for the file only"_qs,
                             __LINE__);
    // Without an application object or settings the dialog is given an empty start folder.
    const CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
    TQFileDialog dialog(CTQGUIMessages::TQMainWindow(), TavoraDocText::String(121),
                        settings ? settings->Data.NewDatabaseFolder : QString(),
                        TavoraDocText::String(127), false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"tqd4"_qs);
    // A cancelled dialog and an empty path both count as a cancel, and the choice is left as it
    // was.
    if (dialog.Run() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return false;
    choice.Info.Path = dialog.GetPathName();
    return true;
}

int64_t Now() {
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

// Records which file lies at the path and what state it is in, so that two stamps can be compared.
// Device and inode change when the file is replaced, size and modification time when it is
// rewritten in place.
CTavoraDoc::SFileStamp CTavoraDoc::StampOf(const QString& path) {
    struct stat info {};
    SFileStamp stamp;
    // Any failure of stat, not just a missing file, gives the default stamp; Exists is set only
    // after a successful call.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = uint64_t(info.st_dev);
    stamp.Inode = uint64_t(info.st_ino);
    stamp.Size = int64_t(info.st_size);
    // The seconds are widened to 64 bits before they are multiplied, so the product cannot
    // overflow a narrower type: 2 s and 5 ns give 2000000005.
    stamp.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

// Answers true only when the file was made and every mandatory setup step succeeded.
bool CTavoraDoc::OnNewDocument() {
    TavoraDocText::Informal(u"+ OnNewDocument"_qs, __LINE__);
    // The lock lives until the method returns, so it spans the question to the user, the creation
    // and the cleanup.
    const CIdleLock lock;
    CloseResultWindows(true, 3);
    if (!TQDatabaseDocument::OnNewDocument())
        return false;
    SNewDatabaseChoice choice;
    // A registered wizard takes the place of the built-in file question. Both fill the same choice
    // and answer false for a cancel, which needs no cleanup because the engine has not been asked
    // for anything yet.
    const auto& wizard = Services().RunCreateWizard;
    if (!(wizard ? wizard(choice) : AskNewDatabasePath(choice))) {
        TavoraDocText::Informal(u"- OnNewDocument"_qs, __LINE__);
        return false;
    }
    uint32_t code = 10002;
    // Exceptions are turned into codes here, so that a throw from any step reaches the same
    // cleanup as an error the engine returned.
    try {
        code = CreateDatabase(choice);
    } catch (const std::exception&) {
        LogFailure(QString(), __LINE__, true);
        code = 10003;
    } catch (...) {
        LogFailure(u"OnNewDocument"_qs, __LINE__, false);
        code = 10002;
    }
    // The engine is closed first so that it no longer holds the file when it is removed. This also
    // runs when the engine succeeded and a later step failed: a property schema that cannot be
    // imported takes the new database with it.
    if (code != Success) {
        m_WinEngine.Close();
        m_OfflineFolders.clear();
        RemoveFailedCreate(choice.Info.Path);
    }
    // The stamp belongs to this one attempt. It may be dropped only after RemoveFailedCreate has
    // read it.
    m_createStamp.reset();
    TavoraDocText::Informal(u"- OnNewDocument"_qs, __LINE__);
    if (code != Success)
        return false;
    if (CTavoraApp* app = TavoraApp())
        app->BroadcastDocumentAction(3);
    return true;
}

uint32_t CTavoraDoc::CreateDatabase(SNewDatabaseChoice& choice) {
    CTavoraApp* app = TavoraApp();
    CSettings* settings = app ? app->GetSettings() : nullptr;
    // The folder is remembered before the engine runs, so the next dialog starts there even if
    // this creation fails.
    QString folder = GetFolderOfPath(choice.Info.Path);
    AddTrailingSlash(folder);
    if (settings)
        settings->Data.NewDatabaseFolder = folder;
    choice.Info.PlugInFolder =
        choice.UseMatchPlugIns ? CTavoraApp::GetAppFolder() + u"PlugIns"_qs : QString();
    // This has to come before Create. Taken afterwards, the stamp would describe the new file, and
    // RemoveFailedCreate would find it unchanged and leave an incomplete database behind.
    m_createStamp = StampOf(choice.Info.Path);
    const uint32_t code = m_WinEngine.Create(choice.Info, choice.ThumbOptions, choice.Password);
    if (code != Success) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
        return code;
    }
    FindViews();
    if (app && settings)
        app->GetImgEngine().SetLoadResolution(settings->Data.PreviewLoadResolution);
    SetTitle(QFileInfo(choice.Info.Path).fileName());
    return SetUpNewDatabase(choice);
}

// The steps after the engine made the file: schemas, views, layout, presets and script.
uint32_t CTavoraDoc::SetUpNewDatabase(const SNewDatabaseChoice& choice) {
    const STavoraDocServices& services = Services();
    // A schema path that is empty or does not name a regular file is passed over without a
    // message.
    if (!choice.PropertySchema.isEmpty() && QFileInfo(choice.PropertySchema).isFile()) {
        QStringList errors;
        const uint32_t code =
            services.ImportPropertySchema
                ? services.ImportPropertySchema(m_WinEngine, choice.PropertySchema, errors)
                : Success;
        // Without an import service the code stays at success, so the database is still created,
        // only without the schema.
        if (!services.ImportPropertySchema)
            TavoraDocText::WarnOnce(u"Property schema import not available"_qs, __LINE__);
        // The user sees one message and the single lines go to the log. Returning the code makes
        // OnNewDocument undo the whole creation.
        if (code != Success) {
            TQMessageBox::Show(TQFormat(TavoraDocText::String(SchemaErrorId),
                                        CTQWinEngine::GetErrorMessage(code)),
                               MB_ICONERROR, SchemaErrorId);
            for (const QString& line : errors)
                TavoraDocText::Error(line, __LINE__);
            return code;
        }
    }
    FindViews();
    UpdateAllViews(nullptr, 2);
    // The workspace must name the new database, with no folder or category chosen, before the two
    // views load their state from it below.
    m_Workspace.m_strDatabase = choice.Info.Path;
    m_Workspace.m_nFolderOID = 0;
    m_Workspace.m_nCategoryOID = 0;
    m_Workspace.m_tLastUsed = Now();
    m_Workspace.m_nActiveTree = 0;
    uint32_t result = Success;
    // A failure of this view ends the creation with 10000, while one of the database view is only
    // logged. The result is tested after both, so the second view is loaded in either case.
    if (m_pRepoView && !m_pRepoView->LoadWindowState(m_Workspace))
        result = 10000;
    if (m_pDBView && !m_pDBView->LoadWindowSettings(m_Workspace))
        TavoraDocText::Error(u"ERROR: Failed to init workspace after database creation!"_qs, __LINE__);
    if (result != Success)
        return result;
    if (choice.DefaultTemplates)
        CreateDefaultSelectionTemplates();
    if (!choice.CategorySchema.isEmpty() && QFileInfo(choice.CategorySchema).isFile()) {
        // Unlike the property schema, this import has no influence on the result of the creation.
        if (services.ImportCategorySchema)
            services.ImportCategorySchema(m_WinEngine, choice.CategorySchema);
        else
            TavoraDocText::WarnOnce(u"Category schema import not available"_qs, __LINE__);
    }
    CreateDefaultSortPresets();
    LoadDatabaseScript();
    // Only a flag is set here; DoIdle sees it later and starts the guide once the document is up.
    if (choice.StartGuide)
        m_bStartGuide = true;
    return Success;
}

// Appends five presets to the definitions the engine already has and writes the whole list back in
// one call. Existing entries are not compared, so a second call for the same database would add
// the presets again. Problems are reported here and do not fail the creation.
void CTavoraDoc::CreateDefaultSortPresets() {
    using Item = STQSortItemDefinition;
    struct Preset {
        uint32_t name;
        std::vector<std::pair<int32_t, Item::ESortOrder>> items;
    };
    // Each preset pairs the text number of its name with its sort items, whose order is kept:
    // preset 381 lists the folder ahead of the file name.
    const Preset presets[] = {
        {380, {{Item::SmartFileName, Item::Ascending}}},
        {385, {{Item::ImageDateTime, Item::Descending}}},
        {381, {{Item::Folder, Item::Ascending}, {Item::FileName, Item::Ascending}}},
        {382, {{Item::FileSize, Item::Descending}}},
        {383, {{Item::FileDateTime, Item::Descending}}},
    };
    try {
        std::vector<CTQSortDefinition> definitions = m_WinEngine.SortDefinitions();
        for (const Preset& preset : presets) {
            CTQSortDefinition definition;
            definition.Name() = TavoraDocText::String(preset.name);
            for (const auto& [attribute, order] : preset.items) {
                Item item;
                item.Attribute = attribute;
                item.Order = order;
                definition.Items().push_back(item);
            }
            definitions.push_back(std::move(definition));
        }
        if (const uint32_t code = m_WinEngine.SetSortDefinitions(definitions); code != Success)
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONWARNING, ErrorHelpId);
    } catch (const CTQException& e) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_ICONWARNING, ErrorHelpId);
    } catch (...) {
        LogFailure(u"CreateDefaultSortPresets"_qs, __LINE__, true);
    }
}

// Only the file the create made goes: one that was there before and is unchanged (the
// engine refused before writing, or the database is another process's) stays.
void CTavoraDoc::RemoveFailedCreate(const QString& path) {
    // No stamp means the attempt ended before the engine was asked to create anything, so whatever
    // lies at the path is not its work.
    if (path.isEmpty() || !m_createStamp)
        return;
    const SFileStamp now = StampOf(path);
    // If nothing was there before and a file is there now, it is removed. If a file of 4096 bytes
    // was there and its stamp is still equal, it stays; if it now has 0 bytes, the stamps differ
    // and it is removed.
    if (!now.Exists || (m_createStamp->Exists && now == *m_createStamp))
        return;
    if (!QFile::remove(path))
        TavoraDocText::Error(u"Failed to remove the incomplete database "_qs + path, __LINE__);
}
