#pragma once

#include "KSPIFileFormat.h"

#include <memory>

class KSPIP;

// The built-in plug-in of still images (type "KSPIIMGDEF"): loads through an image
// object of its own, taking a file's embedded thumbnail when it is large enough for a
// thumbnail request, and forwards the image object's progress to the host.
class KSPIImage : public KSPIFileFormat {
public:
    KSPIImage();
    ~KSPIImage() override;

    void Uninitialize() override;
    SPlugInInfo* GetInfo() override;
    void Configure(uint32_t value) override;
    bool Reset(uint32_t value) override;
    bool Prepare(uint32_t value) override;
    bool ReleaseImage() override;
    bool LoadFile(const QString& file, KSPIP* image, SLoadInfo* info, bool swap) override;
    void AbortLoad() override;

private:
    static bool OpCallback(uintptr_t userData, int phase, int value);
    // Loads the picture the request asks for into the plug-in's image; the result of
    // the last load.
    bool LoadPicture(const QString& file, const SLoadInfo& info);
    bool LoadThumbnailOrFull(const QString& file, const SLoadInfo& info);

    std::unique_ptr<KSPIP> m_image;
};
