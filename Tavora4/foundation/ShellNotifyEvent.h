#pragma once

#include <QString>
#include <cstdint>

// The change codes the database document and the folder-watch windows act on.
namespace ShellNotifyCode {
constexpr int RenameItem = 0x1;
constexpr int Create = 0x2;
constexpr int Delete = 0x4;
constexpr int MkDir = 0x8;
constexpr int RmDir = 0x10;
constexpr int MediaInserted = 0x20;
constexpr int MediaRemoved = 0x40;
constexpr int DriveRemoved = 0x80;
constexpr int DriveAdd = 0x100;
constexpr int NetShare = 0x200;
constexpr int NetUnshare = 0x400;
constexpr int Attributes = 0x800;
constexpr int UpdateDir = 0x1000;
constexpr int UpdateItem = 0x2000;
constexpr int ServerDisconnect = 0x4000;
constexpr int UpdateImage = 0x8000;
constexpr int DriveAddGui = 0x10000;
constexpr int RenameFolder = 0x20000;
constexpr int FreeSpace = 0x40000;
} // namespace ShellNotifyCode

// One change of the file system, with the database's OIDs of what it names (0 where
// the database does not hold it or no database was asked).
struct SShellNotifyEvent {
    QString path;           // the item; empty when it has none
    QString secondPath;     // the new path of a rename or move
    QString fileName;       // name and extension of path; empty for folder events
    QString secondFileName;
    QString folder;         // the folder of path, ending in '/'; a folder event's own path
    QString secondFolder;
    uint32_t fileOid = 0;
    uint32_t secondFileOid = 0;
    uint32_t folderOid = 0; // of a new folder: its parent's
    uint32_t secondFolderOid = 0;
    int event = 0;          // one ShellNotifyCode
};
