/*
 * Prepares the folder settings during start-up and warns about what is missing. RunStartupChecks
 * looks at the free space for temporary files, then passes each folder setting through
 * DefaultFolder, which changes the settings record in place, and at last tests that the folders
 * exist. Warnings do not change the result; only an exception makes it false.
 */
#include "shell/TavoraApp.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQStringTable.h"
#include "TQVolumeFunctions.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"

#include <QDir>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
// This is 10 * 1024 * 1024. The comparison is strict, so exactly this much free space gives no
// warning.
constexpr uint64_t LowDiskSpace = 10'485'760;
constexpr uint32_t LowDiskSpaceId = 9999;
constexpr uint32_t InvalidFoldersId = 14203;

void Informal(const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 2, 0, Source);
}

QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

// An empty folder setting, or every one after a take-over of the version-3 profile, gets
// the default beside the user's data. No installer makes the defaults, so a setting naming
// a missing default has it made; a folder the user chose is left to the check.
void DefaultFolder(QString& folder, bool reset, const QString& name, const QString& base) {
    const QString standard = base + name + u'/';
    if (folder.isEmpty() || reset)
        folder = standard;
    // The texts are compared exactly: base "/data/" and name "Presets" give "/data/Presets/",
    // while a setting of "/data/Presets" without the last slash counts as the user's own choice
    // and is not created.
    if (folder == standard)
        QDir().mkpath(folder);
}

} // namespace

bool CTavoraApp::RunStartupChecks() {
    try {
        Informal(u"+ Running Startup checks"_qs);
        // Without a free-space figure there is nothing to warn about.
        uint64_t free = 0;
        const QString temp = GetTempFolder();
        if (GetFreeDiskSpace(temp, free) && free < LowDiskSpace)
            TQMessageBox::Show(TQFormat(String(LowDiskSpaceId), MountPointOf(temp)),
                               MB_OK | MB_ICONWARNING, LowDiskSpaceId);
        Informal(TQFormat(u"  App Folder: %s", GetAppFolder()));
        const QString common = GetCommonAppDataFolder();
        Informal(TQFormat(u"  Application Data Folder: %s", common));
        // The settings record must exist by now. Data is taken by reference, so the defaults
        // filled in below are what a later save stores.
        SSettingsData& data = m_pSettings->Data;
        // Taken before DefaultFolder runs, because an empty setting is filled there and the log
        // could no longer tell a new default from a stored folder.
        const bool bitmapsSet = data.BitmapsFolder.isEmpty() || m_bProfileImported;
        DefaultFolder(data.BitmapsFolder, m_bProfileImported, u"Backgrounds"_qs, common);
        Informal(TQFormat(bitmapsSet ? u"  Setting Bitmap Folder : %s" : u"  Bitmap Folder: %s",
                          data.BitmapsFolder));
        DefaultFolder(data.PresetFolder, m_bProfileImported, u"Presets"_qs, common);
        Informal(TQFormat(u"  Preset Folder: %s", data.PresetFolder));
        DefaultFolder(data.ScriptFolder, m_bProfileImported, u"Scripts"_qs, common);
        Informal(TQFormat(u"  Script Folder: %s", data.ScriptFolder));
        const QString tools = common + u"UserTools"_qs;
        QDir().mkpath(tools);
        Informal(TQFormat(u"  User Tools Folder: %s", tools));
        // One message covers all three folders, and the checks go on to return true, so the
        // program starts even with a folder missing.
        if (!FolderExists(data.PresetFolder) || !FolderExists(data.BitmapsFolder) ||
            !FolderExists(data.ScriptFolder))
            TQMessageBox::Show(String(InvalidFoldersId), MB_OK | MB_ICONINFORMATION, InvalidFoldersId);
        Informal(u"- Startup checks finished with success"_qs);
        return true;
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = GetLogFile())
            log->AddError(e, __LINE__, Source);
    } catch (...) {
        if (CQDLLogfile* log = GetLogFile())
            log->AddError(u"StartupCheck failed"_qs, __LINE__, Source);
    }
    Informal(u"- Startup checks failed due to an exception"_qs);
    return false;
}
