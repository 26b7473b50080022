#pragma once

#include <cstdint>

// The system-wide result codes that more than one library raises or returns.
namespace TQErr {
constexpr uint32_t Error = 10000;     // completed with an error
constexpr uint32_t Ok = 10001;        // success
constexpr uint32_t Unknown = 10002;   // an exception of no recognised type
constexpr uint32_t Framework = 10003; // a framework exception (memory and the like)
constexpr uint32_t NotFound = 10020;  // no record for the key

constexpr uint32_t BitVectorAttach = 10091; // external memory not a multiple of 4 bytes

constexpr uint32_t FileCreate = 10200;
constexpr uint32_t FileOpen = 10201;
constexpr uint32_t FileClose = 10202;
constexpr uint32_t FileRead = 10203;
constexpr uint32_t FileFlush = 10204;
constexpr uint32_t FileSeek = 10205;
constexpr uint32_t FileNotOpen = 10206;
constexpr uint32_t FileReadOnly = 10208;
constexpr uint32_t FileTempName = 10209;
constexpr uint32_t FileWrite = 10210;
constexpr uint32_t FileSharing = 10211;
} // namespace TQErr
