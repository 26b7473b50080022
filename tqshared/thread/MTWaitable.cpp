/*
 * Provides the waiting and the name table that the waitable objects share. One mutex and one
 * condition variable serve the whole process: a signalling call changes its object under the lock
 * and wakes everyone, and each waiter then tests its own set again. Testing and taking happen
 * under one hold of the lock, so no other thread can take an object in between.
 */
#include "MTWaitable.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace {

struct SShared {
    std::mutex Lock;
    std::condition_variable Changed;
    // Weak pointers, so a name does not keep its object alive; an expired entry stays until the
    // name is registered again.
    std::map<QString, std::pair<CMTWaitable::EKind, std::weak_ptr<CMTWaitable>>> Names;
};

SShared& Shared() {
    static SShared shared;
    return shared;
}

bool AllSignalled(const MTHandle* handles, uint32_t count) {
    return std::all_of(handles, handles + count, [](const MTHandle& h) { return h->IsSignalled(); });
}

// The index of the object that satisfies the wait (taking it), or count when none does.
uint32_t TryTake(const MTHandle* handles, uint32_t count, bool waitAll) {
    if (waitAll) {
        if (!AllSignalled(handles, count))
            return count;
        // Nothing is taken until all are signalled, so a wait-all that times out leaves its
        // objects unchanged.
        for (uint32_t i = 0; i < count; ++i)
            handles[i]->Acquire();
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (handles[i]->IsSignalled()) {
            handles[i]->Acquire();
            return i;
        }
    }
    return count;
}

bool ValidSet(const MTHandle* handles, uint32_t count, bool waitAll) {
    if (count == 0 || count > MTWait::MaximumObjects || !handles)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!handles[i])
            return false;
        // Rejects duplicates in a wait-all: for a, b, a the search at index 2 finds index 0.
        // Otherwise a semaphore with count 1 would pass the test twice and be taken down to -1.
        if (waitAll && std::find(handles, handles + i, handles[i]) != handles + i)
            return false;
    }
    return true;
}

} // namespace

std::mutex& CMTWaitable::Lock() {
    return Shared().Lock;
}

std::condition_variable& CMTWaitable::Changed() {
    return Shared().Changed;
}

void CMTWaitable::WakeWaiters() {
    // Wakes all, since waiters on different objects share the condition variable and a single wake
    // could reach the wrong one.
    Shared().Changed.notify_all();
}

uint32_t MTWaitForObjects(const MTHandle* handles, uint32_t count, bool waitAll, uint32_t milliseconds) {
    if (!ValidSet(handles, count, waitAll))
        return MTWait::Failed;
    SShared& shared = Shared();
    // A fixed deadline keeps wakes meant for other objects from extending the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(shared.Lock);
    for (;;) {
        // Tried before any sleep, so a timeout of 0 can still take an object; in a wait-any the
        // lowest signalled index wins.
        if (const uint32_t index = TryTake(handles, count, waitAll); index < count)
            return MTWait::Object0 + index;
        if (milliseconds == MTWait::Infinite)
            shared.Changed.wait(lock);
        else if (shared.Changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last try, as an object may have been signalled just as the time ran out.
            const uint32_t index = TryTake(handles, count, waitAll);
            return index < count ? MTWait::Object0 + index : MTWait::Timeout;
        }
    }
}

namespace MTNames {

MTHandle Register(const QString& name, CMTWaitable::EKind kind, const std::function<MTHandle()>& make,
                  bool& created) {
    created = false;
    SShared& shared = Shared();
    std::lock_guard lock(shared.Lock);
    auto at = shared.Names.find(name);
    if (at != shared.Names.end()) {
        // A live object of another kind blocks the name and gives null; an expired one makes way
        // for a new object.
        if (MTHandle existing = at->second.second.lock())
            return at->second.first == kind ? existing : nullptr;
        shared.Names.erase(at);
    }
    // make runs with the shared lock held, so it must not take that lock itself.
    MTHandle handle = make();
    if (handle) {
        shared.Names.emplace(name, std::make_pair(kind, std::weak_ptr<CMTWaitable>(handle)));
        created = true;
    }
    return handle;
}

MTHandle Find(const QString& name, CMTWaitable::EKind kind) {
    SShared& shared = Shared();
    std::lock_guard lock(shared.Lock);
    auto at = shared.Names.find(name);
    if (at == shared.Names.end() || at->second.first != kind)
        return nullptr;
    return at->second.second.lock();
}

} // namespace MTNames
