/*
 * Implements events as a flag that waits test and take under the lock shared by all waitables.
 * Setting one changes the flag under that lock and then wakes the waiters, which look at their own
 * objects again. A named event comes from the name table, so two wrappers can hold the same
 * object.
 */
#include "MTEvent.h"

namespace {

class CEventObject : public CMTWaitable {
public:
    CEventObject(bool manualReset, bool state) : CMTWaitable(KindEvent), m_manualReset(manualReset), m_state(state) {}
    bool IsSignalled() const override { return m_state; }
    // A manual-reset event stays set for further waiters; an auto-reset one lets a single wait
    // through per Set.
    void Acquire() override {
        if (!m_manualReset)
            m_state = false;
    }
    void SetState(bool state) { m_state = state; }

private:
    bool m_manualReset;
    bool m_state;
};

bool SetState(const MTHandle& handle, bool state) {
    // A null handle or one of another kind gives false, which also covers a wrapper whose Create
    // failed.
    auto* event = handle && handle->Kind() == CMTWaitable::KindEvent ? static_cast<CEventObject*>(handle.get()) : nullptr;
    if (!event)
        return false;
    {
        std::lock_guard lock(CMTWaitable::Lock());
        event->SetState(state);
    }
    if (state)
        CMTWaitable::WakeWaiters();
    return true;
}

} // namespace

bool CMTEvent::Create(const void*, const QString& name, bool manualReset, bool initialState) {
    auto make = [&]() -> MTHandle { return std::make_shared<CEventObject>(manualReset, initialState); };
    if (name.isEmpty()) {
        m_handle = make();
        return true;
    }
    bool created = false;
    m_handle = MTNames::Register(name, CMTWaitable::KindEvent, make, created);
    return m_handle != nullptr;
}

MTHandle CMTEvent::Open(const QString& name, uint32_t, bool) {
    return MTNames::Find(name, CMTWaitable::KindEvent);
}

bool CMTEvent::Set() {
    return SetState(m_handle, true);
}

bool CMTEvent::Reset() {
    return SetState(m_handle, false);
}

bool CMTEvent::Set(const MTHandle& handle) {
    return SetState(handle, true);
}

bool CMTEvent::Reset(const MTHandle& handle) {
    return SetState(handle, false);
}
