#pragma once

#include "document/TavoraDatabaseEvents.h"

#include <cstdint>
#include <functional>
#include <vector>

// The listeners to one source of database events, called in the order they came. Every
// listener hears each event whatever the one before it answered, and the last one's
// answer is the result.
class CDatabaseEventSinks {
public:
    // The answer of a listener that threw.
    static constexpr int32_t SinkFailed = int32_t(0x80004005);
    // Called inside the handler of what a listener threw, so that it can rethrow to log it.
    using FailureLog = std::function<void()>;

    // A listener already in the list is not added twice.
    void Advise(ITavoraDatabaseEvents* sink);
    void Unadvise(ITavoraDatabaseEvents* sink);
    bool IsEmpty() const { return m_sinks.empty(); }

    // 0 without listeners. A listener may leave the list while it is called: the walk is
    // over a copy, and one that has left is not called.
    int32_t Fire(int32_t dispatchId, const SDatabaseEventArgs& args, const FailureLog& failed) const;

private:
    bool Contains(const ITavoraDatabaseEvents* sink) const;

    std::vector<ITavoraDatabaseEvents*> m_sinks;
};
