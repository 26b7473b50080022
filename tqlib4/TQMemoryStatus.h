#pragma once

#include <QByteArrayView>
#include <cstdint>

// The system memory status in the shape the log reports it: a load in percent and
// totals and free amounts in bytes, each held in 32 bits (larger values are clamped).
// Physical memory is MemTotal/MemAvailable, the page file is the kernel's commit limit
// and what remains of it, virtual memory is the vmalloc area.
struct CTQMemoryStatus {
    uint32_t memoryLoad = 0;
    uint32_t totalPhys = 0;
    uint32_t availPhys = 0;
    uint32_t totalPageFile = 0;
    uint32_t availPageFile = 0;
    uint32_t totalVirtual = 0;
    uint32_t availVirtual = 0;

    // Reads /proc/meminfo; all zero when it cannot be read.
    static CTQMemoryStatus Current();
    // Parses the text of /proc/meminfo ("Name:   value kB" lines).
    static CTQMemoryStatus FromMeminfo(QByteArrayView text);
};
