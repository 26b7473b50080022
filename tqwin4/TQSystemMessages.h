#pragma once

#include <QString>
#include <cstdint>
#include <exception>

// Texts of system errors and exceptions for message boxes and log lines. None of them
// fails: each gives an empty text (or "?") instead.

// The flags of FormatSystemMessage, with the values callers have always passed.
constexpr uint32_t FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100u;
constexpr uint32_t FORMAT_MESSAGE_FROM_STRING = 0x00000400u;
constexpr uint32_t FORMAT_MESSAGE_FROM_HMODULE = 0x00000800u;
constexpr uint32_t FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000u;

// The system's text of a message id. Modules and format strings hold no message tables
// here, so only FORMAT_MESSAGE_FROM_SYSTEM with FORMAT_MESSAGE_ALLOCATE_BUFFER gives a text;
// the source and the language are not used.
QString FormatSystemMessage(uint32_t flags, const void* source, uint32_t messageId,
                            uint32_t language);
// The English text of the errno that a Windows error code stands for; empty when the code
// has no errno of its own (it would not map back to itself).
QString GetSystemErrorText(uint32_t code);
// The message of an exception, at most 511 characters; "?" without one. The help context,
// when asked for, is 0.
QString GetExceptionText(const std::exception* exception, uint32_t* helpContext = nullptr);
