#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <functional>

// The system memory status in the shape the log reports it: a load in percent and
// totals and free amounts in bytes, in full (machines have far more than 4 GiB).
// Physical memory is MemTotal/MemAvailable, the page file is the kernel's commit limit
// and what remains of it, virtual memory is the vmalloc area.
struct CTQMemoryStatus {
    uint32_t memoryLoad = 0;
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;

    using Source = std::function<CTQMemoryStatus()>;

    // Reads /proc/meminfo, or asks the source set; all zero when it cannot be read.
    static CTQMemoryStatus Current();
    // Where Current takes its figures for the whole process (a machine of another size);
    // null goes back to /proc/meminfo.
    static void SetSource(Source source);
    // Parses the text of /proc/meminfo ("Name:   value kB" lines).
    static CTQMemoryStatus FromMeminfo(QByteArrayView text);
};
