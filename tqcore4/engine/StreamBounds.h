#pragma once

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <cstdint>

// Guards for readers of stored records. A memory stream reads zeros past its data instead
// of failing, so a damaged count would loop or allocate without end and a short record
// would read as zeros: counts and fixed runs of fields are checked against the bytes left
// before they are read.
namespace StreamBounds {

// The bytes between the stream's position and the end of its data.
inline uint64_t BytesLeft(CTQFile& file) {
    int64_t position = 0;
    file.GetFilePosition(position);
    const int64_t size = file.GetFileSize();
    return size > position ? uint64_t(size - position) : 0;
}

// Throws 10203 when count elements of at least smallest bytes each exceed the bytes left.
inline void CheckCount(CTQFile& file, uint64_t count, uint64_t smallest) {
    if (count * smallest > BytesLeft(file))
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}

// Throws 10203 when fewer than n bytes are left.
inline void CheckBytes(CTQFile& file, uint64_t n) {
    CheckCount(file, 1, n);
}

} // namespace StreamBounds
