/*
 * Finds and reads panel preset files. ReadDefault joins the settings' folder and a file name, then
 * goes through Read, so the size limit holds for default presets too.
 */
#include "thumbs/ThumbPanelPreset.h"

#include "TQFile.h"
#include "TQPathFunctions.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>

QString CThumbPanelPreset::PresetFolder() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings || settings->Data.PresetFolder.isEmpty())
        return QString();
    QString folder = settings->Data.PresetFolder;
    AddTrailingSlash(folder);
    return folder;
}

bool CThumbPanelPreset::Read(const QString& path, QString& text) {
    // QFileInfo gives size 0 for a missing file, which passes here and is left to ReadTextFile.
    if (QFileInfo(path).size() > MaxFileSize) {
        text.clear();
        return false;
    }
    return CTQFile::ReadTextFile(path, text);
}

bool CThumbPanelPreset::ReadDefault(const QString& fileName, QString& text) {
    const QString folder = PresetFolder();
    if (folder.isEmpty()) {
        text.clear();
        return false;
    }
    return Read(folder + fileName, text);
}
