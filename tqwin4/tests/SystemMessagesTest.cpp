/*
 * Pins the texts that system error codes and exceptions turn into, calling the functions directly
 * with no fixture or shared state. A code without a text and an unsupported combination of flags
 * both give an empty string.
 */
#include "QStringPrinter.h"
#include "TQException.h"
#include "TQSystemMessages.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(SystemMessages, SystemErrorTexts) {
    EXPECT_EQ(GetSystemErrorText(2), u"No such file or directory"_qs);
    EXPECT_EQ(GetSystemErrorText(5), u"Permission denied"_qs);
    // 7 and 123456 have no errno of their own.
    EXPECT_EQ(GetSystemErrorText(7), QString());
    EXPECT_EQ(GetSystemErrorText(123456), QString());

    constexpr uint32_t system = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    EXPECT_EQ(FormatSystemMessage(system, nullptr, 2, 0), GetSystemErrorText(2));
    // Code 2 has a text, so the empty result comes from the module flag and not from the code.
    int module = 0;
    EXPECT_EQ(FormatSystemMessage(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                  &module, 2, 0),
              QString());
    EXPECT_EQ(FormatSystemMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0), QString());
}

TEST(SystemMessages, ExceptionTexts) {
    // Starts at 99 so that the 0 expected below must have been written by the call, also for a
    // null exception.
    uint32_t help = 99;
    EXPECT_EQ(GetExceptionText(nullptr, &help), u"?"_qs);
    EXPECT_EQ(help, 0u);
    const std::runtime_error plain("disk on fire");
    EXPECT_EQ(GetExceptionText(&plain), u"disk on fire"_qs);
    // 600 characters come back as 511: a longer text is cut, not refused.
    const std::runtime_error longOne(std::string(600, 'x'));
    EXPECT_EQ(GetExceptionText(&longOne), QString(511, u'x'));
    const CTQException own(10203, 5, u"TQFile"_qs, 1);
    EXPECT_EQ(GetExceptionText(&own), own.GetErrorMessage());
}

} // namespace
