#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// The platform's wait results and time-out.
namespace MTWait {
constexpr uint32_t Object0 = 0;            // + the index of the object that ended the wait
constexpr uint32_t Timeout = 258;
constexpr uint32_t Failed = 0xFFFFFFFF;
constexpr uint32_t Infinite = 0xFFFFFFFF;  // milliseconds: no time limit
constexpr uint32_t MaximumObjects = 64;
constexpr uint32_t CreateSuspended = 0x4;  // thread creation flag
} // namespace MTWait

// An object threads wait on: an event, a mutex, a semaphore, a thread, or a kind of the
// caller's own (the folder watcher's change notification). Every waitable of the process
// sits on one mutex and one condition variable, so a wait on several objects sees all of
// them at one moment and takes what it needs of them at once.
class CMTWaitable {
public:
    // Kinds share a name space: a name given to one kind cannot be created as another.
    enum EKind { KindEvent, KindMutex, KindSemaphore, KindThread, KindOther };

    explicit CMTWaitable(EKind kind) : m_kind(kind) {}
    CMTWaitable(const CMTWaitable&) = delete;
    CMTWaitable& operator=(const CMTWaitable&) = delete;
    virtual ~CMTWaitable() = default;

    EKind Kind() const { return m_kind; }

    // Both are called with Lock() held, on the waiting thread.
    virtual bool IsSignalled() const = 0;
    // Takes what a satisfied wait takes: an auto-reset event's signal, a mutex's
    // ownership, one count of a semaphore. Nothing for the others.
    virtual void Acquire() {}

    // The lock that guards the state of every waitable.
    static std::mutex& Lock();
    // Wakes every waiting thread to look again; call after a change of state, with or
    // without Lock() held.
    static void WakeWaiters();
    static std::condition_variable& Changed();

private:
    EKind m_kind;
};

using MTHandle = std::shared_ptr<CMTWaitable>;

// The platform's multiple-object wait on count handles: with waitAll the wait ends when
// all are signalled and takes them all at once, else when one is (the lowest index
// wins). Object0 + index, Timeout, or Failed (no handles, more than MaximumObjects, a
// null handle, or one handle twice in a wait for all).
uint32_t MTWaitForObjects(const MTHandle* handles, uint32_t count, bool waitAll, uint32_t milliseconds);

// Named objects of the process: Find gives the live object of that name (null when none).
namespace MTNames {
// Registers the object under the name; an existing object of the name is given back
// instead (created false). Null when the name belongs to another kind.
MTHandle Register(const QString& name, CMTWaitable::EKind kind, const std::function<MTHandle()>& make,
                  bool& created);
MTHandle Find(const QString& name, CMTWaitable::EKind kind);
} // namespace MTNames
