#pragma once

#include <cstdint>

// The result codes the catalog engine gives besides the base library's (TQResultCodes.h).
namespace TQCoreErr {
constexpr uint32_t DiskSpace = 10005;        // not enough free disk space
constexpr uint32_t Checksum = 10007;         // a stored block fails its checksum
constexpr uint32_t WrongFormat = 10106;      // not a database file (extension)
constexpr uint32_t CatalogNotOpen = 10108;   // no database, or a read-only one for a write
constexpr uint32_t DuplicateOid = 10120;     // the OID is in use
constexpr uint32_t InvalidName = 10123;      // a name the object may not have
constexpr uint32_t DuplicateName = 10124;    // a sibling category has the name
constexpr uint32_t ReadOnly = 10501;         // the database may not be changed
constexpr uint32_t NotOpen = 10502;          // no database is open
constexpr uint32_t Internal = 10503;         // the catalog lost a record it just wrote
constexpr uint32_t InvalidFolder = 10510;    // the file names a folder the catalog lacks
constexpr uint32_t OidsExhausted = 10511;    // every OID of the kind up to 0xFFFFFFFE is given out
constexpr uint32_t TemplateReadOnly = 11002; // templates of a read-only database
constexpr uint32_t TemplateExists = 11004;   // a template has the name
constexpr uint32_t PlugInDB = 13003;         // a match plug-in's blob file did not open
constexpr uint32_t Sql = 17201;              // the SQL storage layer failed
} // namespace TQCoreErr
