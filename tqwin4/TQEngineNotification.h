#pragma once

#include <QString>
#include <cstdint>

// One notification of the document engine, built on the sender's stack for one send and
// handed to the target window as the message's lParam. The field order is what the
// receivers read.
struct STQEngineNotification {
    uint32_t Code = 0;          // CTQWinEngine::ECBMessage
    uint32_t Value1 = 0;
    uint32_t WindowId = 0;      // the identifier given with the target window
    uint32_t ProgressValue = 0; // value 1 again: the progress windows read it here
    uint32_t Value2 = 0;
    QString Text;
    void* Data = nullptr;       // the sender's memory, valid only during the send
};
