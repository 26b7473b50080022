#pragma once

#include <QString>
#include <cstdint>

// The fixed part of a version record, laid out as stored (52 bytes).
struct STQFixedFileInfo {
    uint32_t signature = 0;
    uint32_t structVersion = 0;
    uint32_t fileVersionMS = 0; // major << 16 | minor
    uint32_t fileVersionLS = 0; // build << 16 | revision
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    uint32_t fileFlagsMask = 0;
    uint32_t fileFlags = 0;
    uint32_t fileOS = 0;
    uint32_t fileType = 0; // 1 program, 2 library
    uint32_t fileSubtype = 0;
    uint32_t fileDateMS = 0;
    uint32_t fileDateLS = 0;
};
static_assert(sizeof(STQFixedFileInfo) == 52);

struct SFileVersionInfo {
    STQFixedFileInfo fixedInfo;
    QString companyName;
    QString fileDescription;
    QString internalName;
    QString legalCopyright;
    QString comments; // not filled by GetFileVersionInfoRecord
    QString originalFilename;
    QString productName;
    QString privateBuild;
    QString specialBuild;
};

// The version record of one of the system's own programs or libraries (known by file
// name, "Tavora4" or "libtqlib4.so"), compiled into the system; false for a missing file
// or any other file.
bool GetFileVersionInfoRecord(const QString& file, SFileVersionInfo& info);
