#pragma once

#include "TQDBObject.h"

#include <QString>
#include <array>
#include <cstdint>

class CTQFile;

// The catalog record of one file: its name and a fixed block of image and file facts.
class CTQCatFile : public CTQDBObject {
public:
    // Flags bits.
    enum : uint16_t {
        eFlagGrey = 0x0001,
        eFlagMultiPage = 0x0002,
        eFlagLoaderFlag10 = 0x0020,
        eFlagHasImageDate = 0x0040,
        eFlagNotDecoded = 0x0080,
    };

    // Bytes of the stored block that follows the name.
    static constexpr uint32_t kBlockSize = 66;

    struct SData {
        SData();

        // The image's own date when it has one (Flags bit 6), else the file's
        // modification time, as an OLE date in local time. A record that only knows the
        // older image date gets ImageDate from it first.
        double EffectiveDate();
        // Fills an empty ImageDate from LegacyDate in local time.
        void UpgradeLegacyDate();

        // Members are ordered to pack the record in memory (a catalog holds a million
        // of them); the stored block has its own order.
        QString Name; // file name with extension, without folder
        double ImageDate = 0.0; // OLE date, local time, 0 = none
        uint32_t FolderOid = 0;
        int32_t Width = 0;
        int32_t Height = 0;
        uint32_t FileSize = 0;
        uint32_t FormatId = 0;
        uint32_t CRC = 0;
        int32_t Added;    // seconds since 1970 (UTC)
        int32_t Modified; // seconds since 1970 (UTC)
        uint32_t BitsPerPixel = 0;
        int32_t LegacyDate = 0; // seconds since 1970 (UTC), 0 = none
        uint32_t VersionOriginal = 0;
        uint16_t Flags = 0;
        uint8_t VersionTag = 0;
        std::array<uint8_t, 11> Reserved{};
    };

    CTQCatFile() : CTQCatFile(0, QString(), 0) {}
    CTQCatFile(uint32_t oid, const QString& name, uint32_t folderOid);
    CTQCatFile(const QString& name, uint32_t oid, uint32_t folderOid)
        : CTQCatFile(oid, name, folderOid) {}
    CTQCatFile(const char16_t* name, uint32_t oid, uint32_t folderOid);
    CTQCatFile(const CTQCatFile& other) = default;
    CTQCatFile& operator=(const CTQCatFile& other);
    ~CTQCatFile() override;

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

    // Names compare without regard to case: a record does not know its folder's kind.
    bool operator==(const CTQCatFile& other) const;
    bool operator==(const QString& name) const;
    bool operator<(const CTQCatFile& other) const;

    friend CTQFile& operator<<(CTQFile& file, const CTQCatFile& record);
    friend CTQFile& operator>>(CTQFile& file, CTQCatFile& record);

protected:
    static int CompareNames(const QString& a, const QString& b);

private:
    void WriteBlock(unsigned char* block) const;
    void ReadBlock(const unsigned char* block);

    SData m_data;
};

// Record version 16, OID, data version 16, name, the 66-byte block.
CTQFile& operator<<(CTQFile& file, const CTQCatFile& record);
CTQFile& operator>>(CTQFile& file, CTQCatFile& record);
