#pragma once

#include <cstdint>

// The Windows system error codes that the stored logs, messages and behaviours of the
// system speak of, mapped once from errno. The thread's "last system error" is errno:
// reading it maps errno to a Windows code, setting it stores the errno that maps back.
class TQSystemError {
public:
    enum Code : uint32_t {
        Success = 0,
        InvalidFunction = 1,
        FileNotFound = 2,
        PathNotFound = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        InvalidHandle = 6,
        NotEnoughMemory = 8,
        WriteProtect = 19,
        NotSameDevice = 17,
        WriteFault = 29,
        ReadFault = 30,
        SharingViolation = 32,
        LockViolation = 33,
        HandleEof = 38,
        HandleDiskFull = 39,
        NotSupported = 50,
        FileExists = 80,
        InvalidParameter = 87,
        BrokenPipe = 109,
        DiskFull = 112,
        DirNotEmpty = 145,
        Busy = 170,
        AlreadyExists = 183,
        FilenameTooLong = 206,
        OperationAborted = 995,
        IoDevice = 1117,
        RequestAborted = 1235,
        Timeout = 1460,
    };

    // Windows code for an errno value (0 for 0; unknown values give InvalidFunction).
    static uint32_t FromErrno(int err);
    // errno value that maps back to a Windows code (EIO for codes without one).
    static int ToErrno(uint32_t code);

    // The calling thread's last system error as a Windows code.
    static uint32_t Last();
    static void SetLast(uint32_t code);
};
