#pragma once

#include "TQSelEngine.h"

#include <cstdint>
#include <vector>

// A selection engine that keeps the progress values it is given from one step of the run
// on and cancels the run at the first of them above zero.
class CCancellingEngine : public CTQSelEngine {
public:
    CCancellingEngine(CTQEngine* engine, EState from) : CTQSelEngine(engine), m_from(from) {}
    bool Feedback(EState state, uint32_t value) const override {
        m_reached = m_reached || state == m_from;
        if (!m_reached || state != StateProgress)
            return true;
        Progress.push_back(value);
        return value == 0;
    }
    mutable std::vector<uint32_t> Progress;

private:
    EState m_from;
    mutable bool m_reached = false;
};
