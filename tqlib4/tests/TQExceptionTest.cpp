/*
 * Checks how CTQException gets its system code, message and source name, how a catch-all turns
 * exceptions into codes, and how errno values map to system codes.
 */
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQSystemError.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

// The failed open leaves ENOENT behind, and a system code of 0 makes the constructor pick it up,
// so the exception is built directly after the call.
TEST(CTQException, SystemCodeZeroTakesTheLastSystemError) {
    ASSERT_EQ(::open("/nonexistent-dir-tavora/missing-file", O_RDONLY), -1);
    const CTQException e(TQErr::FileOpen, 0, u"TQFile"_qs, 12);
    EXPECT_EQ(e.GetSystemCode(), TQSystemError::FileNotFound);
    EXPECT_EQ(e.GetCode(), TQErr::FileOpen);
    EXPECT_EQ(e.GetSourceFile(), u"TQFile"_qs);
    EXPECT_EQ(e.GetSourceLine(), 12);
}

TEST(CTQException, MessageComesFromTheStringTableOrTheFallback) {
    // Only 99001 is registered; 99002 has no text and must give the fallback.
    TQStringTable::Register(u"tqlib4-test"_qs, {{99001, u"A registered text"}});
    EXPECT_EQ(CTQException(99001, 1, u"x"_qs, 1).GetErrorMessage(), u"A registered text"_qs);
    EXPECT_EQ(CTQException(99002, 1, u"x"_qs, 1).GetErrorMessage(),
              u"Cannot map error code to message!"_qs);
}

TEST(CTQException, ThrowMacroNamesTheSourceModule) {
    try {
        TQ_THROW(TQErr::FileRead, 5);
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetSourceFile(), u"TQExceptionTest"_qs);
        EXPECT_EQ(e.GetSystemCode(), 5u);
        EXPECT_GT(e.GetSourceLine(), 0);
    }
}

TEST(CTQException, BoundaryMapsExceptionKinds) {
    // Runs the thrower and maps what it throws. TQCurrentExceptionCode is called inside the
    // handler, while the exception is still current; 0 means nothing was thrown.
    const auto codeOf = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return TQCurrentExceptionCode();
        }
        return 0u;
    };
    EXPECT_EQ(codeOf([] { TQ_THROW(TQErr::FileWrite, 39); }), TQErr::FileWrite);
    EXPECT_EQ(codeOf([] { throw std::bad_alloc(); }), TQErr::Framework);
    EXPECT_EQ(codeOf([] { throw 42; }), TQErr::Unknown);
}

TEST(TQSystemError, ErrnoMappingRoundTrips) {
    // Not one to one: EACCES and EPERM both become 5.
    const struct {
        int err;
        uint32_t code;
    } cases[] = {{ENOENT, 2}, {EACCES, 5}, {EPERM, 5}, {ENOSPC, 112}, {ECANCELED, 1235}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TQSystemError::FromErrno(c.err), c.code) << c.err;
    for (uint32_t code : {2u, 5u, 32u, 39u, 112u, 1235u}) {
        TQSystemError::SetLast(code);
        EXPECT_EQ(TQSystemError::Last(), code);
    }
}
