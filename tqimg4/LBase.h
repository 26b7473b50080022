#pragma once

#include <cstdint>

// The root of the class-library subset: its result codes and the calling thread's list
// of errors. Every call returns Success (1) or one negative code; a failing call also
// adds its code to the list of the thread it ran on, so threads never see each other's
// failures.
class LBase {
public:
    enum : int {
        Success = 1,
        ErrorNoMemory = -1,
        ErrorNoBitmap = -2,
        ErrorNotSupported = -3,
        ErrorImageTooLarge = -4,
        ErrorDecoder = -6,
        ErrorCorrupt = -7,
        ErrorFileFormat = -9,
        ErrorInvalidParameter = -13,
        ErrorFileOpen = -14,
        ErrorCompression = -15,
        ErrorUserAbort = -100,
    };

    virtual ~LBase() = default;

    // The code at a position of the list (0 = the oldest); Success past its end.
    static int GetErrorFromList(int index);
    static int GetErrorCount();
    static void ClearErrorList();
    // Adds a failure code to the thread's list; returns it (Success passes untouched).
    static int Report(int code);
};
