#include "TQSystemMessages.h"

#include "TQException.h"
#include "TQSystemError.h"

#include <cstring>

QString FormatSystemMessage(uint32_t flags, const void*, uint32_t messageId, uint32_t) {
    const bool fromSystem = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 &&
                            (flags & FORMAT_MESSAGE_FROM_STRING) == 0 &&
                            (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
    return fromSystem ? GetSystemErrorText(messageId) : QString();
}

QString GetSystemErrorText(uint32_t code) {
    const int err = TQSystemError::ToErrno(code);
    if (TQSystemError::FromErrno(err) != code)
        return QString();
    // The description alone: thread-safe and never translated by the process locale.
    const char* text = strerrordesc_np(err);
    return text ? QString::fromUtf8(text) : QString();
}

QString GetExceptionText(const std::exception* exception, uint32_t* helpContext) {
    if (helpContext)
        *helpContext = 0;
    if (!exception)
        return u"?"_qs;
    constexpr qsizetype MaxLength = 511; // the caller's buffer of 512 with its terminator
    const auto* own = dynamic_cast<const CTQException*>(exception);
    const QString text = own ? own->GetErrorMessage() : QString::fromUtf8(exception->what());
    return text.left(MaxLength);
}
