#pragma once

#include <cstdint>

class CArchive;
struct SSettingsData;

// The options record's archive: the version, then every stored field in a fixed order,
// fields appended at the end as versions grew.
namespace SettingsArchive {
constexpr uint16_t kVersion = 69;

// Writes version 69 with every stored field.
void Store(CArchive& archive, const SSettingsData& data);
// Reads a record of any version over data (which holds the defaults): fields newer than
// the stored version keep their defaults or get the values older versions implied.
// Stored counts and lengths are checked against the bytes left before anything is
// allocated; the archive's 10203 ends a record that is cut short.
void Load(CArchive& archive, SSettingsData& data);
} // namespace SettingsArchive
