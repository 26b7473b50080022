/*
 * Checks a stored element count against the bytes left in the stream and throws when the elements
 * cannot fit.
 */
#include "TQStoredCount.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

uint32_t ReadStoredCount(CTQFile& file, uint32_t minBytes) {
    uint32_t count = 0;
    file >> count;
    CheckStoredCount(file, count, minBytes);
    return count;
}

void CheckStoredCount(CTQFile& file, uint64_t count, uint32_t minBytes) {
    int64_t position = 0;
    file.GetFilePosition(position);
    const int64_t left = file.GetFileSize() - position;
    // A count of 0 passes even at the very end of the data. Three elements of 12 bytes need 36
    // bytes left; with 35 it throws.
    if (left < 0 || count * minBytes > uint64_t(left))
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}
