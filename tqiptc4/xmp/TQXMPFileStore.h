#pragma once

#include "TQXMP.h"

#include <QString>
#include <string>

// Where the XMP of a file lives and how it gets there: embedded in JPEG, TIFF, PNG, WebP
// and PSD files (and raw files when the settings allow it) through Exiv2 in memory, read
// from HEIF and AVIF files through libheif, else in a sidecar ".xmp" beside the image.
// Every write replaces the whole file through a temporary beside it, so a failure leaves
// the file as it was.
class CTQXMPFileStore {
public:
    // Packets above this size are refused (sidecars are not even read).
    static constexpr int64_t MaxPacketBytes = int64_t(32) << 20;
    // Room left in an embedded packet so that a later edit can be written in place.
    static constexpr uint32_t Padding = 2048;

    // Whether the path names a stand-alone XMP file (".xmp" in any case).
    static bool IsXMPFile(const QString& path);
    // The sidecar of an image: an existing "<name>.xmp", else an existing "<name>.XMP",
    // else the new "<name>.xmp".
    static QString SidecarPath(const QString& imagePath);
    static bool SidecarExists(const QString& imagePath);
    // Whether the image's type takes its XMP embedded.
    static bool Embeds(const QString& imagePath);

    // The packet embedded in the image; empty (and eOK) when it has none.
    static CTQXMP::EError ReadEmbedded(const QString& imagePath, std::string& packet);
    // The whole text of an XMP file.
    static CTQXMP::EError ReadXMPFile(const QString& path, std::string& packet);
    // eUnsupportedFormat for a file Exiv2 cannot write XMP into.
    static CTQXMP::EError WriteEmbedded(const QString& imagePath, const std::string& packet);
    static CTQXMP::EError WriteXMPFile(const QString& path, const std::string& packet);
};
