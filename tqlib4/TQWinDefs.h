#pragma once

#include <cstdint>

// A colour as Windows keeps it: red in the lowest byte, then green and blue; the top byte 0.
using COLORREF = uint32_t;

// The few Windows file-API constants that the system's file classes take as arguments.
// Their values are Windows' own, so stored settings and call sites read as they always did.

// Access rights.
constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;

// Share modes: what other handles of the same file may do while this one is open.
constexpr uint32_t FILE_SHARE_READ = 0x1u;
constexpr uint32_t FILE_SHARE_WRITE = 0x2u;
constexpr uint32_t FILE_SHARE_DELETE = 0x4u; // deleting an open file is always possible here

// Creation dispositions.
constexpr uint32_t CREATE_NEW = 1;
constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;
constexpr uint32_t OPEN_ALWAYS = 4;
constexpr uint32_t TRUNCATE_EXISTING = 5;

// Attributes and flags of Open. Only those with a POSIX meaning act: read-only makes a
// newly created file read-only, sequential scan and random access become access-pattern
// hints, write-through makes every write synchronous. The others are accepted and ignored.
constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x00000001u;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x00000080u;
constexpr uint32_t FILE_ATTRIBUTE_TEMPORARY = 0x00000100u;
constexpr uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
constexpr uint32_t FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
constexpr uint32_t FILE_FLAG_WRITE_THROUGH = 0x80000000u;

// Seek origins.
constexpr uint32_t FILE_BEGIN = 0;
constexpr uint32_t FILE_CURRENT = 1;
constexpr uint32_t FILE_END = 2;

// Page protection of a file mapping.
constexpr uint32_t PAGE_READONLY = 0x02u;
constexpr uint32_t PAGE_READWRITE = 0x04u;
constexpr uint32_t PAGE_WRITECOPY = 0x08u;

// Access of a mapped view.
constexpr uint32_t FILE_MAP_COPY = 0x0001u;
constexpr uint32_t FILE_MAP_WRITE = 0x0002u;
constexpr uint32_t FILE_MAP_READ = 0x0004u;
constexpr uint32_t FILE_MAP_ALL_ACCESS = 0x000F001Fu;

// The low part of a failed seek (check the last system error as well).
constexpr uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
