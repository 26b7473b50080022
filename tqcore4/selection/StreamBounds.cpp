/*
 * Measures what a stream still holds, so that a stored element count can be checked against it
 * before use.
 */
#include "StreamBounds.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

uint64_t BytesLeft(CTQFile& stream) {
    int64_t position = 0;
    stream.GetFilePosition(position);
    const int64_t size = stream.GetFileSize();
    // Comparing first keeps a position beyond the end from wrapping to a huge unsigned number.
    return size > position ? uint64_t(size - position) : 0;
}

void CheckCount(CTQFile& stream, uint64_t count, uint32_t minSize) {
    if (count * minSize > BytesLeft(stream))
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}
