#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>

// The file stream of the system: every stored record is written and read through it.
class CTQFile : public CTQBase {
public:
    // Whole-file functions on paths. None of them throws; failures leave the thread's
    // last system error as the failing call set it.
    static bool FileExists(const QString& path);
    static bool IsFileReadOnly(const QString& path);
    static bool SetReadOnly(const QString& path, bool readOnly);
    static bool DeleteFileW(const QString& path, bool keepReadOnly);
    static bool RenameFile(const QString& path, const QString& newPath, bool keepTarget);
    static bool CopyFileW(const QString& path, const QString& newPath, bool failIfExists);
    static bool GetFileCRC(const QString& path, uint32_t& crc);
};
