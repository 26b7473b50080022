/*
 * Holds the display profile provider shared by the whole process behind a lock, making the
 * system's one when it is first asked for and none has been set.
 */
#include "KSDisplayProfileProvider.h"

#include "KSSystemDisplayProfileProvider.h"

#include <mutex>

namespace {

struct SCurrent {
    std::mutex lock;
    std::shared_ptr<KSDisplayProfileProvider> provider;
};

SCurrent& Current() {
    static SCurrent current;
    return current;
}

} // namespace

std::shared_ptr<KSDisplayProfileProvider> KSDisplayProfileProvider::Current() {
    // The leading :: is needed, as plain Current would name this method.
    SCurrent& current = ::Current();
    std::lock_guard guard(current.lock);
    if (!current.provider)
        current.provider = std::make_shared<KSSystemDisplayProfileProvider>();
    return current.provider;
}

// Passing null brings the system's provider back at the next Current(). Callers still holding the
// old provider keep it alive.
void KSDisplayProfileProvider::SetCurrent(std::shared_ptr<KSDisplayProfileProvider> provider) {
    SCurrent& current = ::Current();
    std::lock_guard guard(current.lock);
    current.provider = std::move(provider);
}
