#pragma once

#include <QString>

class KSPIP;

// Where the multimedia plug-in gets the desktop's thumbnail of a file that is not an
// image (video, audio, documents).
class KSPIThumbnailProvider {
public:
    virtual ~KSPIThumbnailProvider() = default;
    // Loads a thumbnail of the file, at most size x size, into the target; false when
    // there is none.
    virtual bool GetThumbnail(const QString& path, int size, KSPIP& target) = 0;
};
