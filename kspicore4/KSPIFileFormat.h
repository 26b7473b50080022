#pragma once

#include "KSPlugInBase.h"

#include <cstddef>
#include <cstdint>

class KSPIP;

// A plug-in that loads files of some formats into an image object. One object serves
// one thread; AbortLoad is the one call another thread may make while LoadFile runs.
//
// A plug-in library exports  extern "C" KSPIFileFormat* KSPI_CreatePlugIn()  returning a
// new object (or null). The host destroys it through its virtual destructor before it
// closes the library.
class KSPIFileFormat : public KSPlugInBase {
public:
    // The settings of one load, copied as a whole. The defaults are the loader's.
    struct SLoadInfo {
        int32_t Page = 0;
        int32_t Width = 0;
        int32_t Height = 0;
        bool Thumbnail = true;        // a small rendering or an embedded thumbnail is enough
        int32_t MinWidth = 0;         // smallest acceptable embedded thumbnail
        int32_t MinHeight = 0;
        bool UseNikonSDK = false;
        bool NikonThumbnails = false;
    };

    // What a plug-in tells its progress function.
    struct SCBIData {
        uint32_t Reserved = 0;
        uintptr_t UserData = 0;       // the value given with SetCallBack
        int32_t Kind = 0;             // 1 = progress report
        int32_t Value = 0;            // percent of the running load
    };

    // True lets the load go on; false asks the plug-in to stop it.
    using PFNCallBack = bool (*)(const SCBIData* data);

    bool Initialize(const QString& folder) override;

    // Not called by the host; the built-in plug-ins release their image and give true.
    virtual bool Reset(uint32_t value) = 0;
    virtual bool Prepare(uint32_t value) = 0;
    virtual bool ReleaseImage() = 0;
    // Loads the file into the target, which may hold an earlier image. True only when
    // the target then holds an image; with swap the plug-in may exchange its own image
    // with the target instead of copying it.
    virtual bool LoadFile(const QString& file, KSPIP* image, SLoadInfo* info, bool swap) = 0;
    // Makes a running LoadFile stop soon; may come from another thread.
    virtual void AbortLoad() = 0;

    void SetCallBack(PFNCallBack callback, uintptr_t userData);
    PFNCallBack GetCallBack() const { return m_callback; }
    uintptr_t& GetCallBackUserData() { return m_userData; }

protected:
    // Reports progress through the callback; true when there is none.
    bool ReportProgress(int32_t value) const;
    // GetInfo of the system's own plug-ins: resets the last error and describes an
    // enabled plug-in of type 1 by the maker.
    SPlugInInfo* DescribeBuiltIn(const QString& name, const QString& id, const QString& description);

    SPlugInInfo m_info;

private:
    PFNCallBack m_callback = nullptr;
    uintptr_t m_userData = 0;
};

// Plug-in libraries built elsewhere read these records: the field order stays, and the
// 64-bit layout is fixed here.
static_assert(offsetof(KSPIFileFormat::SCBIData, Reserved) == 0);
static_assert(offsetof(KSPIFileFormat::SCBIData, UserData) == 8);
static_assert(offsetof(KSPIFileFormat::SCBIData, Kind) == 16);
static_assert(offsetof(KSPIFileFormat::SCBIData, Value) == 20);
static_assert(sizeof(KSPIFileFormat::SCBIData) == 24);
static_assert(offsetof(KSPIFileFormat::SLoadInfo, Thumbnail) == 12);
static_assert(offsetof(KSPIFileFormat::SLoadInfo, MinWidth) == 16);
static_assert(offsetof(KSPIFileFormat::SLoadInfo, UseNikonSDK) == 24);
static_assert(offsetof(KSPIFileFormat::SLoadInfo, NikonThumbnails) == 25);
static_assert(sizeof(KSPIFileFormat::SLoadInfo) == 28);

// The factory a plug-in library exports.
using KSPICreatePlugInFn = KSPIFileFormat* (*)();
