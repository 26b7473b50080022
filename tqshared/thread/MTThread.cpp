/*
 * Runs a routine on a detached pthread and presents it as a waitable that becomes signalled when
 * the routine returns. Create hands the new thread a handle to its own object, then waits until
 * the thread has published its kernel id, which the priority calls need. A suspended thread does
 * start, but parks before its routine until Resume clears the flag. State shared between the two
 * sides is guarded by the common waitable lock.
 */
#include "MTThread.h"

#include "ThreadPriority.h"

#include <algorithm>
#include <climits>
#include <pthread.h>
#include <unistd.h>

namespace {

class CThreadObject : public CMTWaitable {
public:
    CThreadObject(CMTThread::StartRoutine routine, void* parameter, bool suspended)
        : CMTWaitable(KindThread), Routine(routine), Parameter(parameter), Suspended(suspended) {}
    // Once set, Ended stays set and nothing is taken by a wait, so any number of waits can succeed
    // after the end.
    bool IsSignalled() const override { return Ended; }

    CMTThread::StartRoutine Routine;
    void* Parameter;
    // Guarded by Lock().
    bool Suspended;
    bool Ended = false;
    pid_t Tid = 0;
    uint32_t ExitCode = 0;
    // The new thread's own handle, taken over by the thread when it starts.
    std::shared_ptr<CThreadObject> Self;
};

// The thread keeps its object alive by a handle of its own until it has ended.
void* ThreadMain(void* start) {
    std::shared_ptr<CThreadObject> self;
    {
        std::unique_lock lock(CMTWaitable::Lock());
        self = std::move(static_cast<CThreadObject*>(start)->Self);
        self->Tid = gettid();
        CMTWaitable::WakeWaiters();
        // The predicate is needed because the condition variable is shared and wakes for changes
        // to other objects too.
        CMTWaitable::Changed().wait(lock, [&] { return !self->Suspended; });
    }
    // Runs without the lock, since the routine may itself wait on or signal waitables.
    const uint32_t code = self->Routine(self->Parameter);
    {
        std::lock_guard lock(CMTWaitable::Lock());
        // Stored before the wake and under the same lock as Ended, so a waiter that sees the end
        // also finds the code.
        self->ExitCode = code;
        self->Ended = true;
    }
    CMTWaitable::WakeWaiters();
    return nullptr;
}

size_t StackSize(uint32_t requested) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t size = std::max<size_t>(requested, PTHREAD_STACK_MIN);
    // Rounds up to whole pages: with 4096-byte pages, 20000 becomes 5 pages, 20480 bytes, provided
    // the minimum is not larger.
    return (size + page - 1) / page * page;
}

CThreadObject* Object(const MTHandle& handle) {
    return handle && handle->Kind() == CMTWaitable::KindThread ? static_cast<CThreadObject*>(handle.get()) : nullptr;
}

} // namespace

MTHandle CMTThread::Create(StartRoutine routine, void* parameter, uint32_t creationFlags, int priority,
                           uint32_t stackSize, const void*) {
    m_handle.reset();
    m_threadId = 0;
    if (!routine)
        return nullptr;
    auto object = std::make_shared<CThreadObject>(routine, parameter, (creationFlags & MTWait::CreateSuspended) != 0);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    bool ok = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
    if (ok && stackSize != 0)
        ok = pthread_attr_setstacksize(&attributes, StackSize(stackSize)) == 0;
    // The object owns itself until ThreadMain moves this handle out; if no thread starts, it must
    // be reset below or the object would never be freed.
    object->Self = object;
    pthread_t thread;
    ok = ok && pthread_create(&thread, &attributes, ThreadMain, object.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (!ok) {
        object->Self.reset();
        return nullptr;
    }
    {
        std::unique_lock lock(CMTWaitable::Lock());
        CMTWaitable::Changed().wait(lock, [&] { return object->Tid != 0; });
        m_threadId = uint32_t(object->Tid);
    }
    m_handle = object;
    // Needs m_handle and m_threadId set. Its result is ignored, so a refused priority does not
    // fail Create.
    SetPriority(priority);
    return m_handle;
}

int32_t CMTThread::SetPriority(int priority) {
    if (!m_handle || m_threadId == 0)
        return 0;
    const pid_t tid = pid_t(m_threadId);
    {
        std::lock_guard lock(CMTWaitable::Lock());
        // After the end the kernel may give the id to another thread, so an ended thread is
        // refused.
        if (Object(m_handle)->Ended)
            return 0;
    }
    // The offset is added to the process's value, not the thread's current one, so repeated calls
    // do not add up.
    const int base = TQThreadPriority::ThreadNice(getpid());
    return TQThreadPriority::SetThreadNice(tid, base + TQThreadPriority::NiceOffset(priority)) ? 1 : 0;
}

uint32_t CMTThread::Resume() {
    CThreadObject* object = Object(m_handle);
    if (!object)
        return 0xFFFFFFFF;
    bool was = false;
    {
        std::lock_guard lock(CMTWaitable::Lock());
        was = object->Suspended;
        // A flag and not a count: one Resume is enough, and a further one returns 0.
        object->Suspended = false;
    }
    CMTWaitable::WakeWaiters();
    return was ? 1 : 0;
}

bool CMTThread::ExitCode(uint32_t& code) const {
    CThreadObject* object = Object(m_handle);
    if (!object)
        return false;
    std::lock_guard lock(CMTWaitable::Lock());
    // While the thread still runs, code receives the initial 0 and the result is false.
    code = object->ExitCode;
    return object->Ended;
}
