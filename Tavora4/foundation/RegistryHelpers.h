#pragma once

#include <QString>
#include <cstdint>

// Single values of the registry as the program's profile keeps them. The program's own
// key, "Software\Kestrane\Tavora\4" below HKEY_CURRENT_USER, is the profile itself: its
// sub-key X is the profile section X; below HKEY_LOCAL_MACHINE the same key is the
// section "Machine\X". Every other key does not exist here: writes fail and reads give
// their default. The profile keeps no types, so a number reads as text too; raw bytes
// are stored as such, and text counts as UTF-16 with its terminating zero.
using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// value = the stored text; on any failure (foreign key, missing value, raw bytes) value =
// defaultValue and false.
bool RegReadString(HKEY root, const QString& subKey, const QString& valueName, QString& value,
                   const QString& defaultValue);
bool RegWriteBinary(HKEY root, const QString& subKey, const QString& valueName,
                    const void* data, uint32_t size);
// size: the capacity of buffer on entry, the bytes read on success. A value larger than
// the capacity gives false and leaves the buffer untouched.
bool RegReadBinary(HKEY root, const QString& subKey, const QString& valueName, void* buffer,
                   uint32_t& size);
// The size in bytes of a stored value (0 first); false when it is missing.
bool RegGetValueSize(HKEY root, const QString& subKey, const QString& valueName,
                     uint32_t& size);
// Removes the sub-key with its values; false when it is missing or has sub-keys itself.
bool RegDeleteSubKey(HKEY key, const QString& subKey);
