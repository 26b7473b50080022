#pragma once

#include "TQMPIRecords.h"

#include <cstdint>

// What the test match plug-in answers and what it was asked: the tests set the answers
// and read the counts through the module's own "TestPlugIn_State".
struct STestPlugInState {
    int32_t GetInfoResult = 1;
    int32_t InitializeResult = 1;
    int32_t ShutdownResult = 7;
    int32_t ConfigureResult = 1;
    int32_t AddImageResult = 1;
    int32_t RemoveImageResult = 5;
    int32_t MatchPrepareResult = 1;
    int32_t MatchResult = 200;
    int32_t MatchFinishResult = 1;
    float Score = 80.0f;
    uint32_t Type = 1;
    uint32_t Flags = 0;
    // The bitmap size asked for with FlagOwnBitmapSize.
    uint32_t BitmapWidth = 0;
    uint32_t BitmapHeight = 0;
    const char16_t* UniqueID = u"TestMatch";
    const char16_t* CompanyInfo = u"Tavora tests";
    // Major version in the high byte, minor in the low one.
    uint16_t Version = 0x0302;
    // Fills every text of the header to the end of its field, without a zero.
    bool Unterminated = false;
    bool ThrowInMatch = false;
    bool ThrowInConfigure = false;
    // How long each Match takes, to make a batch slow.
    uint32_t MatchDelayMs = 0;

    int GetInfo = 0;
    int Initialize = 0;
    int Shutdown = 0;
    int Configure = 0;
    int AddImage = 0;
    int RemoveImage = 0;
    int MatchPrepare = 0;
    int Match = 0;
    int MatchFinish = 0;
    uint32_t References = 0;
    tagTQMPIInit* Init = nullptr;
    // The record of the last add or update, and whether one was passed.
    tagTQMPIBitmap LastBitmap{};
    bool HadBitmap = false;
    // Called with each add or update while its record's pixels are valid (may be null).
    void (*ImageHook)(void* context, uint32_t oid, const tagTQMPIBitmap* record) = nullptr;
    void* HookContext = nullptr;
};

extern "C" {
using TestPlugIn_StateProc = STestPlugInState* (*)();
}
