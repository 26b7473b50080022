#pragma once

#include <QString>
#include <utility>

// One entry of an FTP server folder's listing, as the FTP folder browser keeps it.
struct SFTPItem {
    SFTPItem(QString entryName, bool isFolder) : name(std::move(entryName)), folder(isFolder) {}

    QString name;
    // The entry is a folder (it has the directory attribute), not a file.
    bool folder;
};
