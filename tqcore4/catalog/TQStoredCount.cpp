#include "TQStoredCount.h"

#include "TQFile.h"

uint32_t ReadStoredCount(CTQFile& file, uint32_t minBytes) {
    uint32_t count = 0;
    file >> count;
    file.CheckLength(uint64_t(count) * minBytes);
    return count;
}
