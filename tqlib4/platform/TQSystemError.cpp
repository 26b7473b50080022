#include "TQSystemError.h"

#include <cerrno>
#include <iterator>

namespace {

struct Pair {
    int err;
    uint32_t code;
};

// The first row for an errno is its Windows code; the first row for a Windows code
// is the errno it sets.
constexpr Pair kMap[] = {
    {ENOENT, TQSystemError::FileNotFound},
    {ENOTDIR, TQSystemError::PathNotFound},
    {EMFILE, TQSystemError::TooManyOpenFiles},
    {ENFILE, TQSystemError::TooManyOpenFiles},
    {EACCES, TQSystemError::AccessDenied},
    {EPERM, TQSystemError::AccessDenied},
    {EISDIR, TQSystemError::AccessDenied},
    {EBADF, TQSystemError::InvalidHandle},
    {ENOMEM, TQSystemError::NotEnoughMemory},
    {EROFS, TQSystemError::WriteProtect},
    {EXDEV, TQSystemError::NotSameDevice},
    {ETXTBSY, TQSystemError::SharingViolation},
    {EAGAIN, TQSystemError::LockViolation},
    {ENOSPC, TQSystemError::DiskFull},
    {EDQUOT, TQSystemError::DiskFull},
    {EFBIG, TQSystemError::HandleDiskFull},
    {ENOTSUP, TQSystemError::NotSupported},
    {ENOSYS, TQSystemError::NotSupported},
    {EEXIST, TQSystemError::FileExists},
    {EINVAL, TQSystemError::InvalidParameter},
    {EPIPE, TQSystemError::BrokenPipe},
    {ENOTEMPTY, TQSystemError::DirNotEmpty},
    {EBUSY, TQSystemError::Busy},
    {ENAMETOOLONG, TQSystemError::FilenameTooLong},
    {EINTR, TQSystemError::OperationAborted},
    {EIO, TQSystemError::IoDevice},
    {ECANCELED, TQSystemError::RequestAborted},
    {ETIMEDOUT, TQSystemError::Timeout},
};

// Windows codes with no errno of their own borrow the nearest one.
constexpr Pair kReverseOnly[] = {
    {ESPIPE, TQSystemError::HandleEof},
    // Not EEXIST: a later open that finds a name taken must read back as FileExists.
    {ENOTUNIQ, TQSystemError::AlreadyExists},
    {ENOSPC, TQSystemError::HandleDiskFull},
    {EBUSY, TQSystemError::SharingViolation},
};

// A code set with SetLast reads back as itself while errno still holds the value it set,
// so codes that share an errno (39 and 112) survive the round trip.
thread_local int tSetErrno = 0;
thread_local uint32_t tSetCode = 0;

} // namespace

uint32_t TQSystemError::FromErrno(int err) {
    if (err == 0)
        return Success;
    for (const auto& p : kMap)
        if (p.err == err)
            return p.code;
    return InvalidFunction;
}

int TQSystemError::ToErrno(uint32_t code) {
    if (code == Success)
        return 0;
    for (const auto& p : kMap)
        if (p.code == code)
            return p.err;
    for (const auto& p : kReverseOnly)
        if (p.code == code)
            return p.err;
    return EIO;
}

uint32_t TQSystemError::Last() {
    const int err = errno;
    return err != 0 && err == tSetErrno ? tSetCode : FromErrno(err);
}

void TQSystemError::SetLast(uint32_t code) {
    errno = ToErrno(code);
    tSetErrno = errno;
    tSetCode = code;
}
