/*
 * Holds plain pointers to listeners and calls them in turn for each event. The list does not own
 * them, so a listener has to be unadvised before it is destroyed.
 */
#include "document/DatabaseEventSinks.h"

#include <algorithm>

void CDatabaseEventSinks::Advise(ITavoraDatabaseEvents* sink) {
    if (sink && !Contains(sink))
        m_sinks.push_back(sink);
}

void CDatabaseEventSinks::Unadvise(ITavoraDatabaseEvents* sink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

bool CDatabaseEventSinks::Contains(const ITavoraDatabaseEvents* sink) const {
    return std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end();
}

int32_t CDatabaseEventSinks::Fire(int32_t dispatchId, const SDatabaseEventArgs& args,
                                  const FailureLog& failed) const {
    int32_t result = 0;
    // A listener that joins during this walk is not in the copy and hears only later events.
    const std::vector<ITavoraDatabaseEvents*> sinks = m_sinks;
    for (ITavoraDatabaseEvents* sink : sinks) {
        if (!Contains(sink))
            continue;
        // An exception ends only this listener's turn; its failure code stands unless a later
        // listener answers.
        try {
            result = sink->Invoke(dispatchId, args);
        } catch (...) {
            if (failed)
                failed();
            result = SinkFailed;
        }
    }
    return result;
}
