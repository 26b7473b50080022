#pragma once

#include <cstdint>
#include <span>

// The EXIF fields the system knows, in display order: the main image's directory, the
// Exif directory and the GPS directory. Names are Exiv2's labels in sentence case,
// copied here once so that a library update cannot rename what users see and search
// by; a handful keep the names the system has always shown. Tags the main directory
// shares with the Exif directory and the directory pointers are left out.
class CTQExifTagTable {
public:
    enum class Ifd : uint8_t { Main, Exif, Gps };

    struct SEntry {
        uint16_t tag;
        uint16_t type; // TIFF field type
        Ifd ifd;
        const char16_t* name;
    };

    static std::span<const SEntry> All();
    // The Exiv2 group of a directory ("Image", "Photo", "GPSInfo").
    static const char* GroupOf(Ifd ifd);
};
