#pragma once

#include "BitVector.h"
#include "LBitmap.h"
#include "TQBase.h"
#include "TQEngine.h"
#include "TQFileIntents.h"
#include "TQFileSystemAccessor.h"
#include "TQGuid.h"
#include "TQPropDB.h"
#include "TQSortDefinition.h"
#include "WFile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CQDLLogfile;
class CSQLiteTransaction;
class CTQFilterStore;
class CTQImageLoader;
class CTQImgEngine;
class CTQResultSet;
struct STQFileDescriptor;
class CTQScriptDef;
class CTQThumb;
struct STQScanFile;
struct STQScanJob;
struct STQScanAhead;
struct STQPlugInAsk;
struct STQPlugInBitmap;
class CTQScanFeed;
class QImage;
struct tagTQMPIBitmap;

// The engine of one open database as the windows see it: it owns the catalog engine and
// wraps it, keeps its own application data inside the catalog engine's header, tells the
// windows about every change and holds the system-wide error-message table.
class CTQWinEngine : public CTQBase {
public:
    // The notification codes (the record's first field). Codes 14 to 45 are also the
    // kinds of code 13 (value 1), codes 75 to 80 the kinds of code 72.
    enum ECBMessage : uint32_t {
        // To the progress window of a folder scan only.
        CBScanCounted = 0,
        CBScanCounting = 1,
        CBScanStart = 2, // also to the engine's target
        CBScanFolder = 3,
        CBScanRemoveDeleted = 4,
        CBScanFile = 5,
        CBScanFileNotAdded = 6,
        CBScanEnd = 7,
        // A database object changed; value 1 is one of the kinds below.
        CBObjectChanged = 13,
        CBFolderAdded = 14,
        CBFolderRemoving = 15,
        CBFolderRemoved = 16,
        CBFolderChanged = 17,
        CBFolderURIChanged = 18,
        CBFolderThumbChanged = 19,
        CBFileAdded = 20,
        CBFileRemoving = 21,
        CBFileRemoved = 22,
        CBFileChanged = 23,
        CBFileRenamed = 24,
        CBFileMoved = 25,
        CBFileTransformChanged = 26,
        CBGroupAdded = 27,
        CBGroupRemoving = 28,
        CBGroupRemoved = 29,
        CBGroupChanged = 30,
        CBThumbAdded = 31,
        CBThumbRemoved = 32,
        CBThumbChanged = 33,
        CBTemplateAdded = 34,
        CBTemplateRemoved = 35,
        CBTemplateChanged = 36,
        CBBookmarksChanged = 37,
        CBSortDefinitionsChanged = 38,
        CBSplashersChanged = 39,
        CBPersSelAdded = 40,
        CBPersSelChanged = 41,
        CBPersSelRemoved = 42,
        CBXMPChanged = 43,
        CBFTIChanged = 44,
        CBFiltersChanged = 45,
        // The steps of opening a database.
        CBOpenStart = 48,
        CBOpenPathSplit = 49,
        CBOpenEngine = 50,
        CBOpenEngineDone = 52,
        CBOpenPersData = 53,
        CBOpenReady = 55,
        CBOpenEnd = 56,
        CBDiskSpaceLow = 57,
        // The states of a selection run.
        CBSelectionStart = 63,
        CBSelectionState1 = 64,
        CBSelectionState2 = 65,
        CBSelectionState5 = 66,
        CBSelectionState6 = 67,
        CBSelectionState4 = 68,
        CBSelectionAborted = 69,
        CBSelectionState7 = 70,
        CBSelectionProgress = 71,
        // A property-database change; value 1 is one of the kinds below.
        CBPropDBChanged = 72,
        CBPropSetAdded = 75,
        CBPropSetChanged = 76,
        CBPropSetRemoved = 77,
        CBPropRowAdded = 78,
        CBPropRowChanged = 79,
        CBPropRowRemoved = 80,
        // The catalog engine's maintenance passes and loading.
        CBOptimizeStart = 81,
        CBMaintenanceProgress = 82,
        CBOptimizeEnd = 83,
        CBMaintenanceStep = 84,
        CBSelfTestStart = 85,
        CBSelfTestEnd = 87,
        CBMaintenanceDone = 88,
        CBLoadFiles = 89,
        CBLoadFolders = 90,
        CBLoadGroups = 91,
        CBLoadProgress = 92,
        CBLoadPhaseEnd = 93,
    };

    // The properties a category change names (the data of 13/30 points at the mask).
    enum EGroupChange : uint32_t {
        GroupName = 0x001,
        GroupFiles = 0x002,
        GroupChildren = 0x004,
        GroupFormula = 0x008,
        GroupSortSequence = 0x010,
        GroupParent = 0x020,
        GroupDescription = 0x040,
        GroupFlags = 0x080,
        GroupColor = 0x100,
        GroupShortcut = 0x200,
        GroupFTI = 0x400, // tag, pattern, type, sub-string start or length
        GroupAll = 0x7FF,
    };

    // Kept for the windows: three values, by default 0, 0 and white.
    struct SThumbOptions {
        uint32_t Value1 = 0;
        uint32_t Value2 = 0;
        uint32_t Color = 16777215;
    };

#pragma pack(push, 1)
    // The engine's own record in the catalog engine's application data: the first 328
    // bytes, little-endian, copied byte by byte.
    struct STQWinAppData {
        static constexpr uint16_t CurrentVersion = 16;
        uint16_t Version = CurrentVersion;
        uint16_t Reserved1 = 0;
        SThumbOptions ThumbOptions;
        TQGuid UniqueId;
        // Password: 0 none, 1 and 2 the MD5 forms of earlier versions, 3 Argon2id.
        uint8_t PasswordMode = 0;
        // Modes 1 and 2: 32 hexadecimal digits, no terminator. Mode 3: the 32-byte hash.
        uint8_t PasswordDigest[32] = {};
        uint8_t Caching = 0;
        uint8_t Reserved2[2] = {};
        uint32_t CacheSize = 0;
        // Mode 3 only: the salt and the work the hash was made with.
        uint8_t PasswordSalt[16] = {};
        uint32_t PasswordOpsLimit = 0;
        uint32_t PasswordMemLimitKiB = 0;
        uint8_t Reserved3[12] = {};
        uint8_t Reserved4[220] = {};
    };
#pragma pack(pop)

    // A named set of categories with a short code, for the category assignment windows;
    // the two numbers and the 32 bytes belong to those windows and are stored unchanged.
    struct SGroupSplasher {
        QString Name;
        CBitVector Groups;
        uint32_t Value1 = 0;
        uint32_t Value2 = 0;
        QString Code;
        uint8_t Extra[32] = {};
    };

    // How a stored thumbnail is scaled when it is decoded: into a box of |BoxSize| (the
    // larger side becomes it with Enlarge, else the thumbnail is fitted without growing),
    // or, with a box below 1, by |Factor|.
    struct SScaleInfo {
        int32_t BoxSize = 0;
        double Factor = 1.0;
        bool Enlarge = false;
    };

    // The sharpening applied to a decoded thumbnail.
    struct SThumbUSMParams {
        int32_t Radius = 0;
        int32_t Amount = 0;
        int32_t Threshold = 0;
    };

    // What the windows may do with a file of a type.
    struct SFileFormatInfo {
        uint32_t Flags = 0;

        void Reset() { Flags = 0; }
        bool IsSpecial() const { return (Flags & 0x0001) != 0; }
        bool IsWriteable() const { return (Flags & 0x000C) != 0; }
        bool IsVova() const { return (Flags & 0x0008) != 0; }
        bool IsColorCut() const { return (Flags & 0x0020) != 0; }
        bool IsMultiMedia() const { return (Flags & 0x0040) != 0; }
        bool IsOtherFile() const { return (Flags & 0x0100) != 0; }
        bool AllowEdit() const { return (Flags & 0x8000) != 0; }
    };

    // What adding one file did with it.
    enum EFileAddAction : uint32_t {
        FileAdded = 0,
        FileUpdated = 1,
        FileCurrent = 2, // at most its stored time corrected
        FileNotAdded = 3,
    };

    // The bits of a folder scan's flags.
    enum EScanFlags : uint32_t {
        ScanNewOnlyToCategories = 0x001,
        ScanSubFolders = 0x002,
        ScanSkipHidden = 0x004,
        ScanNoEmptyFolders = 0x008,
        ScanForce = 0x010,
        ScanBookmarkNew = 0x020,
        ScanBookmarkUpdated = 0x040,
        ScanKeepTransform = 0x080,
        ScanNoImage = 0x100,
    };

    // The persistent data setting and its version when written.
    static constexpr uint32_t PersDataSetting = 105;
    static constexpr uint16_t PersDataVersion = 18;
    // Free space every growing operation asks for, and the size of the reserve file.
    static constexpr uint64_t DiskSpaceNeed = 10485760;
    static constexpr uint32_t SafePoolSize = 4194304;
    // The log level of the persistent data's lines.
    static constexpr int LogLevelPersData = 2;

    // The number of the notification message "TQWinEngine_1_NotifyMessage".
    static const uint32_t TQWinEngineNotifyMessage;

    CTQWinEngine();
    CTQWinEngine(const CTQWinEngine&) = delete;
    CTQWinEngine& operator=(const CTQWinEngine&) = delete;
    ~CTQWinEngine() override;

    // The text a window shows for a result code; never fails. Codes of the imaging block
    // (18000 to 19999) get the general imaging text and the code in brackets first; a code
    // without a text gets the text that says so, with the code.
    static QString GetErrorMessage(uint32_t code);

    // Keeps the log (not owned) and hands it to the catalog engine.
    uint32_t SetLogFile(CQDLLogfile* log);
    CQDLLogfile* LogFile() const { return m_log; }

    // Keeps the image engine (not owned) and makes the image loader over it.
    uint32_t SetImageEngine(CTQImgEngine* engine);
    CTQImgEngine* ImageEngine() const { return m_imageEngine; }
    CTQImageLoader* ImageLoader() const { return m_imageLoader.get(); }

    // Decodes a stored thumbnail for a window, with the file's transform when asked;
    // 10020 for a thumbnail without bytes. The QImage form hands the caller a new
    // RGB32 image (10006 when it cannot be had).
    uint32_t ExtractThumb(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                          const SScaleInfo& scale, const SThumbUSMParams* usm, bool transform);
    uint32_t ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap, unsigned gamma,
                          const SScaleInfo& scale, const SThumbUSMParams* usm, bool transform);
    // Loads a file into a similarity bitmap: width x height (or the side the other
    // follows) when `sized`, else 200 x 200 when `square`, else the image's own size.
    uint32_t LoadTQBitmap(const QString& path, CTQBitmap& bitmap, bool square, bool sized,
                          int width, int height, bool grey);
    // The flags of a file's type by its extension; always 10001.
    static uint32_t GetFileFormatInfo(const QString& path, SFileFormatInfo& info);
    // The same by the file's address, with 0x20 for a record above 32 bits per pixel;
    // the code of reading the record.
    uint32_t GetFileFormatInfo(uint32_t file, SFileFormatInfo& info);

    // Life cycle. Create makes a new database (version 16, the password in its current
    // form); Open opens one and sends 48 to 56 around its steps; ReOpen opens the last
    // database again. A database of a newer version is refused with 10504 but stays open
    // as refused (nothing of it is written) until Close.
    uint32_t Create(const CTQEngine::STQCreateInfo& info, const SThumbOptions& options,
                    const QString& password);
    uint32_t Open(const CTQEngine::STQCreateInfo& info);
    uint32_t ReOpen();
    uint32_t Close();
    uint32_t Flush();
    // As Flush; persData gets the code of storing the persistent data, which Flush only logs.
    uint32_t Flush(uint32_t& persData);
    bool IsOpen() const;
    bool IsMutable() const;
    virtual bool IsModified() const;
    virtual bool IsDiskSpaceLow();
    int64_t LastUpdate() const;
    QString GetNameAndPath();
    STQThumbInfoNew GetThumbInfo() const;
    void SetThumbInfo(const STQThumbInfoNew& info);
    uint32_t GetStats(CTQEngine::STQStats& stats);
    uint32_t FreeDiskSpaceNeededForOptimize(uint64_t& bytes);

    // The catalog engine's numbered settings.
    bool SetSetting(uint32_t id, const CTQMemFile& file, bool compress);
    bool SetSetting(uint32_t id, const KSBlob& blob, bool compress);
    bool SetSetting(uint32_t id, const void* data, uint32_t length, bool compress);
    bool GetSetting(uint32_t id, CTQMemFile& file);
    bool GetSetting(uint32_t id, KSBlob& blob);
    bool GetSetting(uint32_t id, void* buffer, uint32_t length);
    bool HasSetting(uint32_t id);
    bool DeleteSetting(uint32_t id);

    // Forwarders to the catalog engine.
    CTQCatalog& Catalog() { return m_engine.Catalog(); }
    const CTQCatalog& Catalog() const { return m_engine.Catalog(); }
    CTQPropDB* GetPropertyDatabase() const { return m_engine.GetPropertyDatabase(); }
    std::vector<std::unique_ptr<CTQMatchPlugIn>>& GetMatchPlugIns() {
        return m_engine.GetMatchPlugIns();
    }
    CTQXMPDB* XMPDB() const { return m_engine.XMPDB(); }
    CTQSQLite* DB() const { return m_engine.DB(); }
    CTQBlobStore* GetOCC() { return &m_engine.GetOCC(); }
    uint32_t GetFile(uint32_t id, CTQCatFile& file) const { return m_engine.GetFile(id, file); }
    uint32_t GetFiles(CBitVector& set) const { return m_engine.GetFiles(set); }
    uint32_t GetFolder(uint32_t id, CTQFolder& folder) const {
        return m_engine.GetFolder(id, folder);
    }
    bool HasFolder(uint32_t id) const { return m_engine.HasFolder(id); }
    bool HasGroup(uint32_t id) const { return m_engine.HasGroup(id); }
    uint32_t GetSelectionTemplate(uint32_t id, CTQSelector& selector) const {
        return m_engine.GetSelectionTemplate(id, selector);
    }

    // Persistent selections and selection templates: the core engine's operations, each
    // change reported to the window (13 with its kind and the id) when it succeeded.
    uint32_t AddPersSel(CTQPersistantSelection& selection);
    uint32_t UpdatePersSel(const CTQPersistantSelection& selection);
    uint32_t RemovePersSel(uint32_t id);
    uint32_t GetPersSel(const QString& name, CTQPersistantSelection& selection) {
        return m_engine.GetPersSel(name, selection);
    }
    uint32_t GetPersSel(CTQPersistantSelection& selection) { return m_engine.GetPersSel(selection); }
    uint32_t GetPersistantSelections(std::vector<uint32_t>& ids) const {
        return m_engine.GetPersistantSelections(ids);
    }
    uint32_t AddSelectionTemplate(CTQSelector& selector);
    uint32_t SetSelectionTemplate(const CTQSelector& selector);
    uint32_t RemoveSelectionTemplate(uint32_t id);
    uint32_t GetSelectionTemplates(std::vector<uint32_t>& ids) const {
        return m_engine.GetSelectionTemplates(ids);
    }
    // The name's characters only: the template store refuses a name in use when the
    // template is added (11004).
    uint32_t IsValidSelectionTemplateName(const QString& name) const {
        return m_engine.IsValidSelectionTemplateName(name);
    }
    // Runs the selector over the files into the result. Lets no exception out; the
    // result is empty whenever the run did not succeed.
    uint32_t RunSelection(const std::vector<STQFileDescriptor>& files, const CTQSelector& selector,
                          CTQResultSet& result, bool& aborted);
    uint32_t IsValidGroupName(const QString& name, uint32_t parent) const {
        return m_engine.IsValidGroupName(name, parent);
    }
    // The folder's address text (without its protocol when asked) and the file's name.
    uint32_t GetFullName(uint32_t file, QString& name, bool noProtocol);
    uint32_t GetFileURI(uint32_t id, CTQURI& uri) const { return m_engine.GetFileURI(id, uri); }
    uint32_t GetFileFolder(uint32_t id, uint32_t& folder) const {
        return m_engine.GetFileFolder(id, folder);
    }
    uint32_t GetFileFolders(const std::vector<uint32_t>& ids,
                            std::vector<uint32_t>& folders) const {
        return m_engine.GetFileFolders(ids, folders);
    }
    uint32_t LookupFile(const QString& name, uint32_t folder) const {
        return m_engine.LookupFile(name, folder);
    }
    uint32_t LookupFile(uint32_t crc, const QString& mediaId, const QString& mediaSerial,
                        std::vector<uint32_t>& files) const {
        return m_engine.LookupFile(crc, mediaId, mediaSerial, files);
    }
    uint32_t LookupFolder(const CTQURI& uri, const QString& mediaId,
                          const QString& mediaSerial) const {
        return m_engine.LookupFolder(uri, mediaId, mediaSerial);
    }
    uint32_t FindParentFolder(const CTQURI& uri, const QString& mediaId,
                              const QString& mediaSerial) const {
        return m_engine.FindParentFolder(uri, mediaId, mediaSerial);
    }
    void EnumFolders(const CTQURI& uri, std::vector<CTQFolder>& folders) const {
        m_engine.EnumFolders(uri, folders);
    }
    uint32_t GetThumb(uint32_t id, CTQThumb& thumb) { return m_engine.GetThumb(id, thumb); }

    // Category look-ups.
    uint32_t GetGroup(uint32_t id, CTQGroup& group) const { return m_engine.GetGroup(id, group); }
    uint32_t CountGroupFiles(uint32_t id, const CBitVector& files, uint32_t& count) const {
        return m_engine.CountGroupFiles(id, files, count);
    }
    uint32_t GetFileGroups(uint32_t file, std::vector<uint32_t>& groups, bool tree) const {
        return m_engine.GetFileGroups(file, groups, tree);
    }
    uint32_t GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups,
                           bool tree) const {
        return m_engine.GetFileGroups(files, groups, tree);
    }
    uint32_t GetGroupReferrers(uint32_t id, CTQGroup::ERefType type,
                               std::vector<uint32_t>& groups) const {
        return m_engine.GetGroupReferrers(id, type, groups);
    }
    uint32_t GetGroupChildrenRecursive(uint32_t id, std::vector<uint32_t>& groups) const {
        return m_engine.GetGroupChildrenRecursive(id, groups);
    }
    uint32_t GroupDependsOn(uint32_t id, const std::vector<uint32_t>& candidates,
                            bool& depends) const {
        return m_engine.GroupDependsOn(id, candidates, depends);
    }
    uint32_t GetFullGroupName(uint32_t id, QString& name) const {
        return m_engine.GetFullGroupName(id, name);
    }
    uint32_t GetGroupSortInfo(uint32_t id, int32_t& sequence, QString& name) const {
        return m_engine.GetGroupSortInfo(id, sequence, name);
    }

    // The XMP cache and its full-text index, read through the catalog engine.
    uint32_t GetXMP(SXMPRecord* record, bool withPacket) {
        return m_engine.GetXMP(record, withPacket);
    }
    uint32_t GetXMPPendingUpdates(std::vector<uint32_t>& files) {
        return m_engine.GetXMPPendingUpdates(files);
    }
    uint32_t ResetXMPPendingUpdates(bool resetTimeStamps) {
        return m_engine.ResetXMPPendingUpdates(resetTimeStamps);
    }
    uint32_t GetXMPFTI(uint32_t id, std::vector<SFTIRecord>& rows) {
        return m_engine.GetXMPFTI(id, rows);
    }
    // The whole result: no window, no options.
    uint32_t FindXMPFTI(const QString& tag, const QString& value, bool regExp,
                        std::vector<uint32_t>& files) {
        return m_engine.FindXMPFTI(tag, value, regExp, files, 0, 0, 0);
    }
    uint32_t GetXMPFTITags(std::vector<SFTITag>& tags, bool patterns) {
        return m_engine.GetXMPFTITags(tags, patterns);
    }
    uint32_t GroupXMPFTITags(const QString& tag, std::vector<QString>& values, int start,
                             int length, uint32_t options) {
        return m_engine.GroupXMPFTITags(tag, values, start, length, options);
    }
    uint32_t GetXMPGPSCoordinates(uint32_t id, SXMPGPSInfo& info) {
        return m_engine.GetXMPGPSCoordinates(id, info);
    }
    uint32_t GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) {
        return m_engine.GetXMPGPSDataRecords(records);
    }

    // Single files. Every change is told to the window (code 13, kinds 19 to 26 and 41;
    // property rows code 72). Adding needs 10 MB free (10005). RemoveFile gives 10002
    // without removing or telling anything when its transaction cannot begin. Rename,
    // move and copy change the records only: the caller has changed the disk.
    uint32_t AddFile(CTQCatFile& file, const CTQBitmap& bitmap, uint32_t crc);
    uint32_t AddFile(CTQCatFile& file, CTQThumb& thumb, const STQDBRec_3& shape);
    uint32_t SetFile(CTQCatFile& file);
    uint32_t SetFile(CTQCatFile& file, const CTQBitmap* bitmap, uint32_t crc);
    uint32_t RenameFile(uint32_t id, const QString& newName);
    uint32_t RemoveFile(uint32_t id);
    uint32_t MoveFileW(uint32_t id, uint32_t targetFolder, const QString& name, bool flag);
    uint32_t CopyFileW(uint32_t id, uint32_t targetFolder, uint32_t& newId, const QString& name,
                       bool flag);
    uint32_t SetFileTransform(uint32_t id, const CTQCatFileTransform& transform);
    uint32_t RemoveFileTransform(uint32_t id);
    uint32_t AddImageProperties(uint32_t id, const std::vector<STQPropColumnData>& cells);
    uint32_t SetImageProperties(uint32_t id, const std::vector<STQPropColumnData>& cells);
    uint32_t RemoveImageProperties(uint32_t id);
    uint32_t GetImageProperties(uint32_t id, std::vector<STQPropColumnData>& cells) const;
    uint32_t GetImagePropertiesTable(CTQTable& table);
    // A file changed on disk and in its record as one operation: the operation is written
    // down and committed first, then the disk is changed, then the record step (with the
    // notifications above) and the striking-off commit in one transaction. A failing record
    // step puts the file back (a deleted file out of the trash); a kill at any point is
    // settled by the next read/write open, which looks where the file is. A caller inside
    // a transaction of its own gets 10002 and nothing changes.
    uint32_t RenameFileAndRecord(uint32_t id, const QString& newName);
    uint32_t MoveFileAndRecord(uint32_t id, uint32_t targetFolder, const QString& name, bool flag);
    uint32_t CopyFileAndRecord(uint32_t id, uint32_t targetFolder, uint32_t& newId,
                               const QString& name, bool flag);
    uint32_t DeleteFileAndRecord(uint32_t id, bool toRecycleBin);
    // Called between the steps of those operations; crash tests kill the process there.
    using FileStepHook = void (*)();
    static void SetFileStepHook(FileStepHook hook);
    // Fills the record for a file on disk without adding it: 10001 with the record
    // unchanged when the file is not there. With a shape record the image is loaded for
    // its size, flags and similarity record.
    uint32_t FillFile(const QString& path, CTQCatFile& file, STQDBRec_3* shape);

    // Folders. Changes are told to the window (code 13, kinds 14 to 19 and 41). A
    // RemoveFolder or RenameFolder whose transaction cannot begin gives 10002 and
    // changes nothing; a failure of the catalog engine's own step gives its code, so a
    // caller that moved the folder on disk can move it back. An address of another
    // protocol cannot be added (12001).
    uint32_t GetRootFolders(std::vector<uint32_t>& ids) const;
    uint32_t GetFolders(std::vector<uint32_t>& ids) const;
    uint32_t GetFolderFiles(uint32_t id, std::vector<uint32_t>& ids, bool recursive) const;
    uint32_t GetFolderChildren(uint32_t id, std::vector<uint32_t>& ids, bool recursive) const;
    uint32_t AddFolder(CTQFolder& folder);
    // Only the folder itself, under its nearest recorded ancestor.
    uint32_t AddFolder(const CTQURI& address, CTQFolder& folder);
    uint32_t SetFolder(const CTQFolder& folder);
    uint32_t RemoveFolder(uint32_t id);
    uint32_t RenameFolder(uint32_t id, const CTQURI& newAddress);
    // Marked for a rescan, or dated on disk more than 2 seconds after the last scan. A
    // drive root (a mount point) whose date cannot be read is not modified.
    uint32_t IsFolderModified(uint32_t id, bool& modified);

    // Category changes, each told to the window (13/27 to 13/30). RemoveGroup announces
    // the removal before it tries it, and gives 10002 without removing anything when its
    // transaction cannot begin. SetGroup tells the mask of the changed properties, and for
    // new files in a category that assigns exclusively also the parent and its siblings.
    uint32_t GetGroups(std::vector<uint32_t>& ids) const;
    uint32_t GetGroupImages(uint32_t id, std::vector<uint32_t>& files);
    uint32_t AddGroup(CTQGroup& group);
    uint32_t RemoveGroup(uint32_t id);
    uint32_t SetGroup(const CTQGroup& group);
    uint32_t ReorderGroup(uint32_t id, uint32_t target, bool before);
    // id 0: every data-driven category.
    uint32_t UpdateDynamicGroups(uint32_t id, bool recalc, bool recalcChildren);
    uint32_t ClearDynamicGroup(uint32_t id);

    // Thumbnails (AddThumb needs 10 MB free: 10005), shape records, the XMP record and its
    // full-text rows; full-text changes make the data-driven categories stale.
    uint32_t AddThumb(uint32_t id, CTQThumb& thumb);
    uint32_t RemoveThumb(uint32_t id);
    uint32_t SetThumb(const CTQThumb& thumb);
    uint32_t GetThumbSetInfo(const std::vector<uint32_t>& ids, CTQEngine::SThumbSetInfo& info);
    uint32_t GetThumbSetInfo(const CBitVector& ids, CTQEngine::SThumbSetInfo& info);
    uint32_t GetShapeData(uint32_t id, STQDBRec_3& shape);
    uint32_t SetXMP(SXMPRecord* record, bool fullText);
    uint32_t SetXMPFTI(uint32_t id, const std::vector<SFTIRecord>& rows);
    // One row added, or the rows of one tag removed, beside the file's others.
    uint32_t SetXMPFTI(uint32_t id, const QString& tag, const QString& value, const QString& formatted);
    uint32_t DeleteXMP(uint32_t id);
    uint32_t DeleteXMPFTI(uint32_t id);
    uint32_t DeleteXMPFTI(uint32_t id, const QString& tag);
    // The list is empty whenever the result is not 10001.
    uint32_t GetSortArray(CTQEngine::EBlobStoreID store, uint32_t id, std::vector<uint32_t>& files);

    // The maintenance runs. The target and value take the place of the engine's target for
    // the whole run, also for notifications of other calls meanwhile; the run's target
    // hears 83 (87) and the usual one 88, each with 1 for success. Optimize needs twice the
    // database's size free: 10209 when that cannot be read, 10210 when it is short.
    uint32_t Optimize(QObject* target, uint32_t value);
    uint32_t SelfTest(CTQFile* report, uint32_t& errors, QObject* target, uint32_t value);

    // The database script beside the database (".tqs", the one before it ".tqs_"): 15500
    // when there is none, 15501 for another file; a failed load leaves the record cleared.
    // The text is not used.
    uint32_t LoadScript(CTQScriptDef& def, const QString& text);
    uint32_t StoreScript(CTQScriptDef& def);

    // Stored orders and transforms; an exception becomes a code the other way round from
    // the life cycle's: a framework exception 10002, any other 10003.
    uint32_t UpdateSortArray(CTQEngine::EBlobStoreID store, uint32_t key,
                             const std::vector<uint32_t>& files);
    uint32_t RemoveSortArray(CTQEngine::EBlobStoreID store, uint32_t key);
    uint32_t GetFileTransform(uint32_t id, CTQCatFileTransform& transform);

    // A folder record for the path as it is on disk, without touching the database: its
    // address, volume label and serial, whether its drive may go off line, its parent
    // folder in the catalog and its date. True also when the volume cannot be read.
    bool GetFolderProperties(const QString& path, CTQFolder& folder) const;

    // Walks the folder (and its sub-folders with ScanSubFolders) and adds, updates or drops
    // the files matching the masks; new files go into the categories. The progress window
    // hears codes 0 to 7 and stops the scan with an answer of 0 (10010).
    uint32_t ScanFolder(const QString& path, const std::vector<QString>& masks,
                        const std::vector<uint32_t>& categories, uint32_t flags,
                        QObject* progress, uint32_t id);
    // One file: 10001 whenever it was handled, also when it was not added (action
    // FileNotAdded); 10005 without free space; else the code of a failing database call.
    // Folder 0 maps the file's folder from its path.
    uint32_t AddFile(const QString& path, uint32_t folder, uint32_t flags,
                     EFileAddAction& action, uint32_t& file);
    // The threads that read files ahead of a folder scan: one per hardware thread unless
    // set; 1 reads each file on the scanning thread.
    void SetScanWorkers(unsigned count) { m_scanWorkers = count == 0 ? 1 : count; }
    unsigned ScanWorkers() const { return m_scanWorkers; }
    // Reads a known file again through AddFile.
    uint32_t RefreshFile(uint32_t id, bool forceThumbnail, bool keepTransform, bool noImage);

    // Remember the file last shown in a folder or category; a record that already names
    // it is not written again.
    uint32_t SetFolderLastActiveOid(uint32_t folder, uint32_t file);
    uint32_t SetGroupLastActiveOid(uint32_t group, uint32_t file);

    // Members of this engine.
    CTQFileSystemAccessor& FileSys() { return m_fileSys; }
    const CTQFileSystemAccessor& FileSys() const { return m_fileSys; }
    CTQFilterStore* Filters() { return m_filters.get(); }
    uint32_t StoreFilters();
    const CBitVector& Bookmarks() const { return m_bookmarks; }
    const std::vector<SGroupSplasher>& GroupSplashers() const { return m_splashers; }
    const std::vector<CTQSortDefinition>& SortDefinitions() const { return m_sortDefinitions; }
    const QString& DefaulSortDefinition() const { return m_defaultSort; }
    uint32_t GetActiveOCC() const { return m_activeOCC; }
    uint64_t ScanFolderBytesProcessed() const { return m_scanBytes; }

    // Persistent data: sort definitions, splashers, bookmarks, the active colour cache.
    // The setters that store give 10001, 10501 on a database that cannot be changed (sort
    // definitions are still replaced in memory, bookmarks and splashers are not), or the
    // write's code; a failed write keeps the former list.
    uint32_t SetSortDefinitions(const std::vector<CTQSortDefinition>& definitions);
    void GetStandardSortDefinition(CTQSortDefinition& definition) const;
    void SetDefaulSortDefinition(const QString& name);
    uint32_t SetGroupSplashers(const std::vector<SGroupSplasher>& splashers);
    uint32_t SetBookmarks(const CBitVector& files);
    void SetActiveOCC(uint32_t id);
    bool GetSortDefinition(const QString& name, CTQSortDefinition& definition) const;

    // Closes and deletes the reserve file; true when it was deleted.
    bool ReleaseSafePool();

    // The application data.
    TQGuid GetUniqueId() const;
    STQWinAppData GetAppData() const;
    SThumbOptions GetThumbOptions() const;
    void GetCachingInfo(bool& on, uint32_t& size) const;
    // Keeps both in the application data, applies them and stores the record.
    void EnableCaching(bool on, uint32_t size);

    // True when the password opens the database; the empty one opens only a database
    // without a password.
    bool CheckPassword(const QString& password) const;
    // Replaces the password when the old one opens the database; an empty new password
    // removes it, one of 256 characters or more is refused. Any failure leaves the
    // previous password in force.
    bool ChangePassword(const QString& oldPassword, const QString& newPassword);

    // Notifications. A send never fails: no target, a destroyed one or the switch off
    // answer 1 (go on); otherwise 1 for a non-zero reply of the target and 0 for zero
    // (stop, where the sender asks). The target receives a KSWindowMessageEvent with the
    // message number above and a pointer to an STQEngineNotification as lParam; a target
    // on another thread handles it on its own thread while the sender waits.
    int NotifyFunc(const QPointer<QObject>& target, uint32_t id, ECBMessage code,
                   uint32_t value1 = 0, uint32_t value2 = 0, QStringView text = {},
                   void* data = nullptr) const;
    int Notify(ECBMessage code, uint32_t value1 = 0, uint32_t value2 = 0, QStringView text = {},
               void* data = nullptr) const;
    void SetNotifyCallbackWindow(QObject* window, uint32_t id);
    void GetNotifyCallbackWindow(QPointer<QObject>& window, uint32_t& id) const;
    // Sets the switch and returns its previous state.
    bool EnableNotifications(bool on);
    bool NotificationsEnabled() const;
    // A number that changes whenever the categories may have changed: at every category
    // notification, sent or not, at every reorder, and when a database is opened, created
    // or closed. No two engines of the process ever give the same number, so a view
    // filled from the categories can tell whether it is still up to date.
    uint64_t GroupsStamp() const { return m_groupsStamp; }

    // The relay of the catalog engine's progress (data: the CTQWinEngine).
    static void TQEngineCallback_(CTQEngine::ECBMessage type, uintptr_t engine, uint32_t a,
                                  uint32_t b, const QString* text);
    // The relay of the property database's changes (user: PropDBCallbackData()).
    static bool PropDBCallback(CTQPropDB::EPropDBMessage message, uint32_t a, uint32_t b,
                               uint32_t engine);
    // What PropDBCallback is registered with to find this engine again.
    uint32_t PropDBCallbackData() const { return m_registryNumber; }

    operator CTQEngine&() { return m_engine; }
    operator const CTQEngine&() const { return m_engine; }
    operator CTQEngine*() { return &m_engine; }
    operator const CTQEngine*() const { return &m_engine; }

protected:
    // Copies the record from the catalog engine's application data, or stores it there.
    void ReadAppData();
    void WriteAppData();
    void SetUpdated();
    uint32_t LoadPersData(bool create);
    uint32_t StorePersData();
    // Whether the path's drive may go off line, and its volume label and serial; false
    // (label and serial unchanged) when the volume cannot be read.
    bool FolderProps(const QString& path, CTQFolder& folder) const;
    // Reads the volume of the folder and of every folder below it again and stores it;
    // false when the folder's own record cannot be read or stored.
    bool SetFolderMediaProps(uint32_t id);
    // Hands a file the catalog engine accepted to every loaded match plug-in in load
    // order, with the loaded image converted as each asks; the first refusal ends it with
    // 10901, a bitmap that cannot be made for another reason with its code. `ready` (may
    // be null) holds the bitmaps made while the file's image was loaded, one per plug-in;
    // empty when no image was read.
    uint32_t PlugInAddFile(bool update, CTQCatFile& file, uint32_t crc, const char16_t* path,
                           const std::vector<STQPlugInBitmap>* ready = nullptr);
    // Drops bookmarks of files the database no longer holds.
    void UpdateBoomarks();
    // True when the drive of the database has at least `need` bytes free; with release
    // the reserve file may be given up for it.
    bool CheckDiskSpace(uint64_t need, bool release);
    // Empty folder: the folder of the last allocation.
    bool AllocSafePool(const QString& folder, uint32_t size);
    // Logs the exception being handled and gives its code: CTQException its own, a
    // framework exception `framework`, anything else the other of 10002 and 10003.
    // The steps of the file operations tied to their records.
    uint32_t TiedFileChange(CTQFileIntents::SIntent& intent, const std::function<uint32_t()>& disk,
                            const std::function<uint32_t()>& record,
                            const std::function<uint32_t()>& undo);
    uint32_t TiedRecordStep(CTQFileIntents& intents, int64_t id,
                            const std::function<uint32_t()>& record);
    // The address a file of the folder with the name has; empty when the folder is unknown.
    QString AddressIn(uint32_t folder, const QString& name) const;
    // Settles the operations a crash interrupted, by where their files are (on open).
    void ResolveFileIntents();
    void ResolveFileIntent(CTQFileIntents& intents, const CTQFileIntents::SIntent& intent);
    bool CopyFinished(const CTQFileIntents::SIntent& intent) const;
    uint32_t Caught(int line, uint32_t framework = 10003) const;
    // Logs the exception being handled: a CTQException and a framework exception give
    // 10002, anything else 10003.
    uint32_t CaughtAsUnknown(int line) const;
    // Runs a catalog engine call; an exception becomes a code with a framework exception
    // as 10002 and any other as 10003.
    template <class Op> uint32_t Reversed(int line, Op op) {
        try {
            return op();
        } catch (...) {
            return Caught(line, 10002);
        }
    }

    // The counters of one scan, passed down the folder tree.
    struct SScanCounters {
        uint32_t Added = 0;
        uint32_t NotAdded = 0;
        uint32_t Current = 0;
        // Files handed to AddFile or found current.
        uint32_t Reached = 0;
        // The code of the scan's first failing file, 10001 while none failed.
        uint32_t FirstFailure = 10001;
    };
    uint32_t IterateFolder(uint32_t parent, const CTQFileSystemAccessor::FSAFolder& folder,
                           const std::vector<QString>& masks,
                           const std::vector<uint32_t>& categories, uint32_t flags,
                           SScanCounters& counters, bool& goOn, QObject* progress, uint32_t id,
                           CSQLiteTransaction* transaction);
    // `found` is not consulted: every file of the record is tested on disk.
    uint32_t RemoveDeletedFiles(CTQFolder& folder,
                                const std::vector<CTQFileSystemAccessor::FSAFileInfo>& found);
    uint32_t RemoveDeletedSubFolders(uint32_t folder);
    // One folder of a scan on its way: its files sorted, its catalog id once known.
    struct SScanFolder {
        const CTQFileSystemAccessor::FSAFolder& Folder;
        const std::vector<CTQFileSystemAccessor::FSAFileInfo>& Files;
        uint32_t Flags = 0;
        uint32_t Id = 0;
        bool AddedHere = false;
        uint32_t FileCount = 0;
    };
    uint32_t ScanTree(const QString& path, const std::vector<QString>& masks,
                      const std::vector<uint32_t>& categories, uint32_t flags, QObject* progress,
                      uint32_t id, CSQLiteTransaction& transaction);
    uint32_t CountTree(const CTQFileSystemAccessor::FSAFolder& tree,
                       const std::vector<QString>& masks, const QPointer<QObject>& window,
                       uint32_t id, uint32_t& files, uint32_t& folders);
    // The folder's files, sorted for the scan; false when it cannot be listed.
    bool ListForScan(const CTQFileSystemAccessor::FSAFolder& folder,
                     const std::vector<QString>& masks,
                     std::vector<CTQFileSystemAccessor::FSAFileInfo>& files) const;
    // The folders IterateFolder visits, in its order.
    std::vector<const CTQFileSystemAccessor::FSAFolder*>
    ScanOrder(const CTQFileSystemAccessor::FSAFolder& tree, uint32_t flags) const;
    // Finds or adds the folder's record and drops its vanished files.
    uint32_t EnterFolder(SScanFolder& state, QObject* progress, uint32_t id);
    uint32_t ScanFiles(SScanFolder& state, const std::vector<uint32_t>& categories,
                       SScanCounters& counters, bool& goOn, QObject* progress, uint32_t id,
                       CSQLiteTransaction* transaction);
    uint32_t CommitFailed(bool& goOn);
    void CountAdded(uint32_t result, uint32_t warning, EFileAddAction& action, uint32_t file,
                    const std::vector<uint32_t>& categories, uint32_t flags,
                    SScanCounters& counters);
    void PutIntoCategories(uint32_t file, const std::vector<uint32_t>& categories);
    void RemoveVanishedFiles(const CTQFolder& folder);

private:
    void Info(QStringView text, int level = 2) const;
    // Reads the thumbnail's file transform and runs one of the loader's ExtractThumb
    // forms with it (or without, as asked), logging a failure.
    uint32_t ExtractWith(const CTQThumb& thumb, bool transform,
                         const std::function<uint32_t(const CTQCatFileTransform*)>& extract);
    void Error(uint32_t code, QStringView text, int line) const;
    // The steps of adding a file.
    // AddFile with what a worker read ahead (null: read here); `warning` gets the code of
    // a step that failed while the file still got its record.
    uint32_t AddFileWith(const QString& path, uint32_t folder, uint32_t flags,
                         EFileAddAction& action, uint32_t& file, STQScanAhead* ahead,
                         uint32_t& warning);
    // The job of a file for reading ahead, with the record as it is now.
    STQScanJob AheadJob(const QString& path, uint32_t folder, uint32_t flags);
    // Whether the folder listing shows a known file exactly as its record holds it, so
    // that AddFile would find it current without a correction: nothing to read or write.
    bool ListedCurrent(uint32_t folder, const STQFindData& found, uint32_t flags) const;
    void LogAdding(const QString& path, uint32_t folder) const;
    // AddFile's end for such a file, with its log lines.
    uint32_t KeepCurrent(const QString& path, uint32_t folder, EFileAddAction& action);
    uint32_t MapFileFolder(const QString& path);
    uint32_t PrepareAddFile(STQScanFile& scan, EFileAddAction& action);
    uint32_t TestCurrent(STQScanFile& scan, EFileAddAction& action);
    STQScanJob ScanJob(const STQScanFile& scan);
    void ReadForAddFile(STQScanFile& scan, EFileAddAction& action, STQScanAhead* ahead);
    void ApplyRead(STQScanFile& scan, EFileAddAction& action);
    uint32_t StoreAddedFile(STQScanFile& scan, EFileAddAction& action);
    uint32_t StoreKnownFile(STQScanFile& scan, EFileAddAction& action);
    uint32_t StoreNewFile(STQScanFile& scan, EFileAddAction& action);
    // The file keeps its record without the thumbnail: the code becomes the add's warning.
    void ThumbNotStored(STQScanFile& scan, uint32_t code, QStringView step);
    bool PlugInAccepted(bool update, STQScanFile& scan, uint32_t crc, EFileAddAction& action);
    uint32_t OpenSteps(const CTQEngine::STQCreateInfo& info, bool& announceEnd);
    uint32_t CreateSteps(const CTQEngine::STQCreateInfo& info, const SThumbOptions& options,
                         const QString& password);
    void AddDefaultFilters();
    void ReadPersData(CTQMemFile& file);
    void WritePersData(CTQFile& file) const;
    void AddMissingSortDefinitions();
    // Locks the database file at the path against other writers; false only when another
    // holds it (a lock that cannot be made is logged and counts as taken).
    bool LockDatabase(const QString& path);
    bool FreeBytes(const QString& path, uint64_t& bytes) const;
    QString GuardedPath();
    static void RemoveLeftoverPools(const QString& folder);
    uint32_t RunMaintenance(QObject* target, uint32_t value, ECBMessage end,
                            const std::function<uint32_t()>& run);
    void NotifyGroupChanged(uint32_t id, uint32_t mask);
    // The thumbnail file of a catalog folder (0 for none), and the notifications of a
    // folder thumbnail or the persistent selections that changed since the values read.
    uint32_t FolderThumb(uint32_t folder) const;
    void NotifyThumbChange(uint32_t folder, uint32_t thumbBefore) const;
    void NotifySelectionChange(int64_t before) const;
    uint32_t PlugInBitmap(const CTQMatchPlugIn& plugIn, const STQPlugInBitmap* ready,
                          CTQBitmap& bitmap, tagTQMPIBitmap& record);
    // The bitmap each loaded match plug-in asks for, in load order.
    std::vector<STQPlugInAsk> PlugInAsks();
    uint32_t FillFileRecord(const QString& path, CTQCatFile& file, STQDBRec_3* shape);
    uint32_t FillImageFacts(const CTQURI& address, CTQCatFile& file, STQDBRec_3& shape);
    uint32_t RenameFolderRecord(uint32_t id, const CTQURI& newAddress);
    static bool IsDriveRoot(const CTQURI& address);
    uint32_t PropertyRowChange(uint32_t id, ECBMessage kind,
                               const std::function<uint32_t()>& change);
    void NotifyDynamicGroupsChanged();
    // Tells of a change of the file's full-text rows; the data-driven categories go stale.
    uint32_t FTIChanged(uint32_t id, uint32_t result);
    void NotifyLosingSiblings(const CTQGroup& before, const CTQGroup& after);
    static uint64_t NewGroupsStamp();
    void RenewGroupsStamp() const { m_groupsStamp = NewGroupsStamp(); }
    // Fills the password fields of the record: none for an empty text, else the current
    // form. False when the hash cannot be made.
    static bool PutPassword(STQWinAppData& data, const QString& password);

    CQDLLogfile* m_log = nullptr;
    CTQEngine m_engine;
    STQWinAppData m_appData;
    // Notifications: the switch, and the target with its identifier, which another thread
    // may replace while a send reads them.
    std::atomic<bool> m_notificationsOn = true;
    mutable std::mutex m_targetLock;
    QPointer<QObject> m_target;
    uint32_t m_targetId = 0;
    // The categories' stamp, renewed from one counter of the process.
    mutable std::atomic<uint64_t> m_groupsStamp = NewGroupsStamp();
    // The kind of the catalog engine's running maintenance pass: 0 optimisation, 1 self test.
    std::atomic<uint32_t> m_passKind = 0;
    uint32_t m_registryNumber = 0;
    int64_t m_updated = 0;
    // A database of a newer version stays open until Close but is never written.
    bool m_refused = false;
    // The reserve file: open while it exists, with the folder of its last allocation.
    CWFile m_safePool;
    uint32_t m_safePoolSize = 0;
    QString m_safePoolFolder;
    // Held while a database is open for writing: keeps other writers of this user out.
    CWFile m_databaseLock;
    CBitVector m_bookmarks;
    std::vector<SGroupSplasher> m_splashers;
    std::vector<CTQSortDefinition> m_sortDefinitions;
    QString m_defaultSort;
    uint64_t m_scanBytes = 0;
    unsigned m_scanWorkers = std::max(1u, std::thread::hardware_concurrency());
    // The running scan's readers (owned by the scan), null when it reads on its own thread.
    CTQScanFeed* m_scanFeed = nullptr;
    std::unique_ptr<CTQFilterStore> m_filters;
    uint32_t m_activeOCC = 0;
    // The image engine (not owned) and the loader made over it.
    CTQImgEngine* m_imageEngine = nullptr;
    std::unique_ptr<CTQImageLoader> m_imageLoader;
    // Last: it asks the engine's other members while it lives.
    CTQFileSystemAccessor m_fileSys;
};

static_assert(sizeof(CTQWinEngine::STQWinAppData) == 328);
static_assert(offsetof(CTQWinEngine::STQWinAppData, ThumbOptions) == 4);
static_assert(offsetof(CTQWinEngine::STQWinAppData, UniqueId) == 16);
static_assert(offsetof(CTQWinEngine::STQWinAppData, PasswordMode) == 32);
static_assert(offsetof(CTQWinEngine::STQWinAppData, PasswordDigest) == 33);
static_assert(offsetof(CTQWinEngine::STQWinAppData, Caching) == 65);
static_assert(offsetof(CTQWinEngine::STQWinAppData, CacheSize) == 68);
static_assert(offsetof(CTQWinEngine::STQWinAppData, PasswordSalt) == 72);
static_assert(offsetof(CTQWinEngine::STQWinAppData, PasswordOpsLimit) == 88);
static_assert(offsetof(CTQWinEngine::STQWinAppData, PasswordMemLimitKiB) == 92);
static_assert(offsetof(CTQWinEngine::STQWinAppData, Reserved4) == 108);
