#pragma once

#include <QString>
#include <QStringList>

// One line of the external-match list: a folder (with or without its sub-folders) or a
// group of single files in the order the file dialog returned them.
struct SExternalMatchEntry {
    bool FilesGroup = false;
    QString FolderPath;
    QStringList FilePaths;
    bool IncludeSubFolders = false;
};
