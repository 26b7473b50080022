// A match plug-in module for the host's tests: it answers as its state says, counts its
// calls and keeps a small blob per added file through the host's callbacks.

#include "TestMatchPlugIn.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

// C linkage keeps the names unmangled, so that dlsym finds them as written; default visibility
// exports them even from a build that hides its symbols.
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A library opened twice in a process is loaded once, so the test's handle and the host's reach
// this same object.
STestPlugInState g_state;

// N comes from the field itself. A text too long is cut to N - 1 units and a zero: with N = 8,
// "Test matcher" becomes "Test ma" and the zero stands at index 7.
template <size_t N> void PutText(char16_t (&field)[N], const char16_t* text) {
    if (g_state.Unterminated) {
        std::fill(std::begin(field), std::end(field), u'A');
        return;
    }
    size_t n = 0;
    for (; text[n] != 0 && n + 1 < N; ++n)
        field[n] = text[n];
    field[n] = 0;
}

} // namespace

TEST_EXPORT STestPlugInState* TestPlugIn_State() {
    return &g_state;
}

TEST_EXPORT int32_t TQMPI_GetInfo(tagTQMPIInit*, tagTQMPIInfoHeader* info) {
    ++g_state.GetInfo;
    // Clears what is not set below, including the rest of each text field behind its zero.
    std::memset(info, 0, sizeof *info);
    // The default 0x0302 gives minor 2 here and major 3 in the next line.
    info->MinorVersion = uint8_t(g_state.Version & 0xFF);
    info->MajorVersion = uint8_t(g_state.Version >> 8);
    info->Type = g_state.Type;
    info->Flags = g_state.Flags;
    info->BitmapWidth = g_state.BitmapWidth;
    info->BitmapHeight = g_state.BitmapHeight;
    PutText(info->UniqueID, g_state.UniqueID);
    PutText(info->DisplayName, u"Test matcher");
    PutText(info->CompanyInfo, g_state.CompanyInfo);
    PutText(info->InfoText1, u"Counts its calls");
    PutText(info->InfoText2, u"Answers as told");
    return g_state.GetInfoResult;
}

TEST_EXPORT int32_t TQMPI_Initialize(tagTQMPIInit* init) {
    ++g_state.Initialize;
    // Only the pointer is kept; the record stays the host's, and Shutdown does not reset it here.
    g_state.Init = init;
    return g_state.InitializeResult;
}

TEST_EXPORT int32_t TQMPI_Shutdown(tagTQMPIInit*) {
    ++g_state.Shutdown;
    return g_state.ShutdownResult;
}

// Replaces the settings bytes by "changed", in memory of the host's heap.
TEST_EXPORT int32_t TQMPI_Configure(tagTQMPIInit* init, void*, tagTQMPISettings* settings) {
    ++g_state.Configure;
    // Thrown before the settings are touched, so Data and Size are still the host's own
    // afterwards.
    if (g_state.ThrowInConfigure)
        throw std::runtime_error("test plug-in configuration failure");
    // The old block is given back through the same host functions, as module and host need not
    // share a heap. The seven bytes have no closing zero, so Size alone tells their length. They
    // are replaced whatever ConfigureResult says.
    auto* bytes = static_cast<unsigned char*>(init->Alloc(7));
    std::memcpy(bytes, "changed", 7);
    init->Free(settings->Data);
    settings->Data = bytes;
    settings->Size = 7;
    return g_state.ConfigureResult;
}

// Keeps the file's OID four times as its blob.
TEST_EXPORT int32_t TQMPI_AddImage(tagTQMPIInit* init, uint32_t oid, tagTQMPIBitmap* bitmap) {
    ++g_state.AddImage;
    // Without a bitmap LastBitmap keeps the record of an earlier call, so HadBitmap has to be read
    // first.
    g_state.HadBitmap = bitmap != nullptr;
    if (bitmap)
        g_state.LastBitmap = *bitmap;
    // Runs before the blob is stored, and so also in calls where SetBlob then fails.
    if (g_state.ImageHook)
        g_state.ImageHook(g_state.HookContext, oid, bitmap);
    // Four OIDs of 4 bytes make a blob of 16 bytes. If the host does not take it, the answer is 0
    // whatever AddImageResult says.
    const uint32_t blob[4] = {oid, oid, oid, oid};
    if (init->SetBlob(&init->Host, oid, blob, sizeof blob) != 1)
        return 0;
    return g_state.AddImageResult;
}

// An update counts as an add: one add and one update leave AddImage at 2.
TEST_EXPORT int32_t TQMPI_UpdateImage(tagTQMPIInit* init, uint32_t oid, tagTQMPIBitmap* bitmap) {
    return TQMPI_AddImage(init, oid, bitmap);
}

// The blob that AddImage stored is not touched here.
TEST_EXPORT int32_t TQMPI_RemoveImage(tagTQMPIInit*, uint32_t) {
    ++g_state.RemoveImage;
    return g_state.RemoveImageResult;
}

TEST_EXPORT int32_t TQMPI_MatchPrepare(tagTQMPIInit*, tagTQMPISettings*, const uint32_t*, uint32_t count) {
    ++g_state.MatchPrepare;
    // Holds the count of the last call, not a sum over calls.
    g_state.References = count;
    return g_state.MatchPrepareResult;
}

TEST_EXPORT int32_t TQMPI_Match(tagTQMPIInit*, uint32_t, uint32_t, float* score) {
    ++g_state.Match;
    // The call is already counted, but the score is not yet written.
    if (g_state.ThrowInMatch)
        throw std::runtime_error("test plug-in failure");
    // Sleeps in the calling thread: 100 matches in sequence at 10 ms take at least a second.
    if (g_state.MatchDelayMs != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(g_state.MatchDelayMs));
    *score = g_state.Score;
    return g_state.MatchResult;
}

#ifndef TEST_PLUGIN_WITHOUT_MATCHFINISH
// A module built with the macro lacks this symbol, so looking it up gives null.
TEST_EXPORT int32_t TQMPI_MatchFinish(tagTQMPIInit*) {
    ++g_state.MatchFinish;
    return g_state.MatchFinishResult;
}
#endif
