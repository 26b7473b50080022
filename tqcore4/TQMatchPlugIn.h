#pragma once

#include "TQBase.h"
#include "TQMPIRecords.h"
#include "qdlblobdb.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTQEngine;
class CTQMPISettings;
class CQDLLogfile;

// The host of one match plug-in module: it loads the module from an absolute path,
// checks what the module says about itself, binds its entries, hands it the host
// callbacks and keeps its blob file beside the database. Every call into the module is
// guarded: an exception never passes through the host. Codes: 1 or the plug-in's own
// result, 2 when no module is loaded, 3 after an exception, 17001 for a read-only blob
// file. The host has no lock; its users serialise it.
class CTQMatchPlugIn : public CTQBase {
public:
    CTQMatchPlugIn();
    CTQMatchPlugIn(const CTQMatchPlugIn&) = delete;
    CTQMatchPlugIn& operator=(const CTQMatchPlugIn&) = delete;
    // Shuts an initialised plug-in down and frees its module.
    ~CTQMatchPlugIn() override;

    // Loads the module at an absolute path and initialises it; false (logged) when the
    // module is unusable. The module stays loaded until the object is destroyed.
    bool Load(CTQEngine* engine, const QString& path);
    bool IsLoaded() const { return m_module != nullptr; }
    const tagTQMPIInfoHeader& GetInfoHeader() const { return m_info; }

    // "TQSELPlugIn" and the plug-in's unique id: its selector feature key, under which
    // the engine also records its blob file.
    virtual QString GetUnqiueID() const;
    virtual int32_t InfoType() const { return int32_t(m_info.Type); }
    // Minor version low, major version high.
    virtual uint16_t InfoVersion() const { return uint16_t(m_info.MajorVersion << 8 | m_info.MinorVersion); }
    virtual uint32_t InfoFlags() const { return m_info.Flags; }
    QString DisplayName() const;
    QString CompanyInfo() const;
    QString InfoText1() const;
    QString InfoText2() const;

    virtual bool CreateDB(const QString& path);
    virtual bool OpenDB(const QString& path, bool readOnly);
    bool CloseDB();
    virtual bool HasDB() const { return m_db.IsOpen(); }

    // The file's blob: 1, 103 when it has none, 104 for any other failure (also a blob
    // larger than the buffer, which is then left untouched).
    int32_t GetBlobSize(uint32_t oid, uint32_t& size);
    int32_t SetBlob(uint32_t oid, const void* bytes, uint32_t count);
    int32_t GetBlob(uint32_t oid, void* buffer, uint32_t size);

    int32_t AddImage(uint32_t oid, tagTQMPIBitmap* bitmap);
    int32_t UpdateImage(uint32_t oid, tagTQMPIBitmap* bitmap);
    // Tells the plug-in and removes the file's blob; the plug-in's result.
    virtual int32_t RemoveImage(uint32_t oid);
    // The plug-in works on a copy of the settings; 1 when it is ready for the run.
    virtual int32_t MatchPrepare(const CTQMPISettings& settings, const std::vector<uint32_t>& references);
    // 200 with value set when the files match, 201 when they do not, else a failure.
    virtual int32_t Match(uint32_t reference, uint32_t candidate, float& value);
    virtual int32_t MatchFinish();
    // The settings change only when the plug-in answers 1; the plug-in's result.
    int32_t Configure(void* parent, CTQMPISettings& settings);
    // The plug-in's result the first time, 1 once it is no longer initialised.
    virtual int32_t Shutdown();

private:
    struct SEntries {
        TQMPI_InitProc Initialize = nullptr;
        TQMPI_InitProc Shutdown = nullptr;
        TQMPI_GetInfoProc GetInfo = nullptr;
        TQMPI_ConfigureProc Configure = nullptr;
        TQMPI_RemoveImageProc RemoveImage = nullptr;
        TQMPI_ImageProc AddImage = nullptr;
        TQMPI_ImageProc UpdateImage = nullptr;
        TQMPI_MatchPrepareProc MatchPrepare = nullptr;
        TQMPI_MatchProc Match = nullptr;
        TQMPI_InitProc MatchFinish = nullptr;
    };
    struct SModuleCloser {
        void operator()(void* module) const;
    };

    bool LoadModule();
    bool CheckInfo();
    bool BindEntries();
    template <class Proc> bool Bind(Proc& proc, const char* name);
    // Runs an entry call; an escaping exception is logged and gives 3.
    template <class F> int32_t Guarded(int line, F&& call);
    int32_t LogCaught(int line);
    int32_t ImageCall(TQMPI_ImageProc proc, uint32_t oid, tagTQMPIBitmap* bitmap);
    // Logs a blob-file call's failure and its end; true on success.
    bool DBDone(uint32_t code);
    static int32_t BlobResult(uint32_t code);
    CQDLLogfile* Log() const;
    void Informal(const QString& text) const;
    void Error(const QString& text) const;

    static int32_t HostGetBlobSize(void** host, uint32_t oid, uint32_t* size);
    static int32_t HostSetBlob(void** host, uint32_t oid, const void* bytes, uint32_t count);
    static int32_t HostGetBlob(void** host, uint32_t oid, void* buffer, uint32_t size);
    static void* HostAlloc(uint32_t count);
    static void HostFree(void* block);

    std::unique_ptr<void, SModuleCloser> m_module;
    tagTQMPIInit m_init{};
    QString m_path;
    CTQEngine* m_engine = nullptr;
    CQDLBlobDB m_db;
    bool m_initialized = false;
    tagTQMPIInfoHeader m_info{};
    SEntries m_entries;
};
