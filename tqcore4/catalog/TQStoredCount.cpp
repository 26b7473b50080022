#include "TQStoredCount.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

uint32_t ReadStoredCount(CTQFile& file, uint32_t minBytes) {
    uint32_t count = 0;
    file >> count;
    int64_t position = 0;
    file.GetFilePosition(position);
    const int64_t left = file.GetFileSize() - position;
    if (left < 0 || uint64_t(count) * minBytes > uint64_t(left))
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    return count;
}
