#pragma once

#include "TQImgEngine.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQFile;

// What the database maintenance wizard collects for a run: the task, the folder and how
// to scan it, the file types, the categories and bookmarks of new files, the imports after
// the scan and the optimiser's protocol. Stored as the database's one-click rescan
// profile; the fields keep the stored form's order.
struct SDBWizardInfo {
    static constexpr uint16_t StoredVersion = 4;
    // The profile's number among the database's settings.
    static constexpr uint32_t ProfileSetting = 103;
    // The memory file the profile is written into and read from.
    static constexpr uint32_t FileSize = 8192;
    static constexpr uint32_t FileGrowth = 4096;
    enum ETask : int32_t { ScanTask = 0, FtpTask = 1, UpdateAllTask = 2, OptimizeTask = 3 };
    // The engine's scan flags.
    enum EScanFlag : uint32_t {
        NewFilesOnlyFlag = 0x01,
        RecursiveFlag = 0x02,
        SkipHiddenFlag = 0x04,
        SkipEmptyFlag = 0x08,
        ForceUpdateFlag = 0x10,
        BookmarkNewFlag = 0x20,
        BookmarkUpdatedFlag = 0x40,
        KeepTransformFlag = 0x80,
    };

    int32_t Task = ScanTask;
    QString Folder;
    bool Recursive = true;
    bool SkipHiddenFolders = true;
    bool SkipEmptyFolders = true;
    bool FTPLogin = false;
    bool FTPSaveLogin = false;
    bool ForceUpdate = false;
    QString FTPUser;
    QString FTPPassword;
    std::vector<CTQImgEngine::SFileDescriptor> FileTypes;
    bool AllFormats = true;
    // The masks of the files to scan ("*.jpg").
    std::vector<QString> Extensions;
    std::vector<uint32_t> AssignCategories;
    bool NewImagesOnly = false;
    bool BookmarkNew = false;
    bool BookmarkUpdated = false;
    bool ImportDescriptions = false;
    uint32_t DescriptionProperty = 0;
    bool EmptyPropertiesOnly = false;
    bool IgnoreQuotes = true;
    bool WriteProtocol = false;
    bool ImportIPTC = false;
    bool ImportEXIF = false;
    bool CreateOfflineCache = false;
    QString ProtocolFile;
    bool KeepVirtualTransformations = false;

    uint32_t ScanFlags() const;
    // What the wizard does after Finish: without chosen types, or with all formats, every
    // type of the image engine; then the masks of the types.
    void BuildExtensions();

    // The stored form. The password is never written, and a forced update never survives
    // a load: it always needs the wizard.
    void Store(CTQFile& file) const;
    // False, with the record unchanged, for an unknown version or bytes that end early or
    // do not fit; the file types come from the types the image engine knows.
    bool Load(CTQFile& file);
};
