#pragma once

#include <cstdint>

class CThumbWindow;

// The record of "TQThumbWindowMessage_001" with wParam 0: the window whose focus moved and
// the file it moved to (0: none). It lives on the sender's stack while the message is sent.
struct SThumbWindowMessage {
    CThumbWindow* Window = nullptr;
    uint32_t FocusedOid = 0;
};
