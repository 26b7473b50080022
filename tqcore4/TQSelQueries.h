#pragma once

#include "BitVector.h"
#include "TQPropDB.h"
#include "TQXMPDB.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CTQCatFile;
class CTQMatchPlugIn;
class CTQTable;

// What the selection checks ask of the database: file records, the sets the pre-selection
// narrows with, the image properties and GPS positions. Results are the engine's codes.
class CTQSelQueries {
public:
    using BulkRecords = std::shared_ptr<const CTQPropDB::RecordMap>;

    virtual ~CTQSelQueries() = default;

    virtual uint32_t GetFile(uint32_t oid, CTQCatFile& file) = 0;
    virtual uint32_t GetImagePropertiesTable(CTQTable& table) = 0;
    virtual uint32_t GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) = 0;
    // The files whose XMP full-text index matches; tag null searches every field.
    virtual uint32_t FindXMPFTI(const QString* tag, const QString& query, bool regularExpression,
                                std::vector<uint32_t>& oids) = 0;
    virtual uint32_t SelectFileFormats(const CBitVector& formats, CBitVector& files) = 0;
    virtual uint32_t SelectCategories(const std::vector<uint32_t>& categories, int op, CBitVector& files) = 0;
    virtual uint32_t SelectFolders(const std::vector<uint32_t>& folders, int op, bool subFolders,
                                   CBitVector& files) = 0;
    // The portrait files (height at least width), or the landscape ones.
    virtual uint32_t SelectByOrientation(bool portrait, CBitVector& files) = 0;
    virtual uint32_t GetFileGroups(uint32_t file, std::vector<uint32_t>& groups) = 0;
    virtual uint32_t GetGroupImages(uint32_t group, CBitVector& files) = 0;
    // The image-properties records of every file, valid as long as the pointer is held.
    virtual BulkRecords GetBulkRecords() = 0;
    virtual std::vector<CTQMatchPlugIn*> GetMatchPlugIns() = 0;
};
