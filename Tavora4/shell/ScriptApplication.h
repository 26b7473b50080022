#pragma once

#include "TQBase.h"

#include <cstdint>
#include <memory>

// The automation Application object as the main frame sees it: the events it fires into
// the application script. Each Fire_ calls the connected handlers in connection order and
// gives the result of the last; a handler's failure comes back as an exception.
class CApplication : public CTQBase {
public:
    enum EventId : int32_t { StartEvent = 1, QuitEvent = 2, SchedulerEvent = 3 };

    virtual int32_t Fire_Start() = 0;
    virtual int32_t Fire_Quit() = 0;
    virtual int32_t Fire_Scheduler(int32_t scheduleId) = 0;
};

// The one Application object of the process, made by its class (the same object scripts
// get for "Tavora.Application"); null, with the failure logged, when it cannot be made.
std::shared_ptr<CApplication> CreateApplicationObject();
