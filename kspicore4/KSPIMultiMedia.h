#pragma once

#include "KSPIFileFormat.h"
#include "KSPIThumbnailProvider.h"

#include <memory>

// The built-in plug-in of files that are not images (type "KSPIMM"): the picture in an
// mp3 file's tag for formats of the class "mp3", the desktop's thumbnail for all others.
// It reports no progress and cannot be aborted.
class KSPIMultiMedia : public KSPIFileFormat {
public:
    // Without a provider the desktop's thumbnail cache and thumbnailers serve.
    explicit KSPIMultiMedia(std::shared_ptr<KSPIThumbnailProvider> provider = nullptr);

    void Uninitialize() override;
    SPlugInInfo* GetInfo() override;
    void Configure(uint32_t value) override;
    bool Reset(uint32_t value) override;
    bool Prepare(uint32_t value) override;
    bool ReleaseImage() override;
    bool LoadFile(const QString& file, KSPIP* image, SLoadInfo* info, bool swap) override;
    void AbortLoad() override;

private:
    static bool LoadTagPicture(const QString& file, KSPIP& image);
    // Asks at the size, then from 1000 down to 100 in steps of 100 until one serves.
    bool LoadThumbnail(const QString& file, int size, KSPIP& image);

    std::shared_ptr<KSPIThumbnailProvider> m_provider;
};
