#pragma once

#include "KSAsyncResult.h"
#include "KSManualResetEvent.h"
#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <mutex>
#include <sys/types.h>
#include <thread>

class KSEvent;
class KSEventQueue;

// The base of every background work item: runs Invoke on a worker thread of its own,
// started by BeginInvoke, and reports the end of the run through its KSAsyncResult.
// Invoke implementations poll IsKilled (or wait with WaitForKill) to stop early.
//
// A subclass that may be destroyed while its worker runs must call KillAndJoin in its
// own destructor: by the time this base destructor runs the subclass part is gone, and a
// worker still inside Invoke would use it.
class KSDelegate : public CTQBase {
public:
    // Windows-style thread priorities that BeginInvoke takes.
    enum EPriority : int {
        PriorityIdle = -15,
        PriorityLowest = -2,
        PriorityBelowNormal = -1,
        PriorityNormal = 0,
        PriorityAboveNormal = 1,
        PriorityHighest = 2,
        PriorityTimeCritical = 15,
    };

    explicit KSDelegate(const QString& name = QString());
    ~KSDelegate() override;
    KSDelegate(const KSDelegate&) = delete;
    KSDelegate& operator=(const KSDelegate&) = delete;

    // Starts a worker that runs Invoke. Gives the result whenever the worker was created
    // (the work may already have run when this returns); null when no thread could be
    // created or when the previous run has not finished.
    virtual KSAsyncResult* BeginInvoke(int priority);
    // Marks the run complete. The worker calls it after Invoke; overrides call this base.
    virtual void EndInvoke();
    virtual uint32_t Invoke() = 0;
    virtual void Kill();
    // True at once when the run is complete; otherwise asks the worker to stop and
    // waits for it up to the time.
    virtual bool KillAndWait(uint32_t milliseconds);
    virtual bool RaiseEvent(const KSEvent* event);
    virtual bool FlushEvents();

    bool IsKilled() const { return m_kill.IsSet(); }

    const QString& Name() const { return m_name; }
    QString& Name() { return m_name; }
    void SetEventQueue(KSEventQueue* queue) { m_queue = queue; }
    KSEventQueue* GetEventQueue() { return m_queue; }
    const KSEventQueue* GetEventQueue() const { return m_queue; }

    KSAsyncResult& AsyncResult() { return m_result; }
    const KSAsyncResult& AsyncResult() const { return m_result; }

protected:
    // Waits up to the time for a kill request; true when one came.
    bool WaitForKill(uint32_t milliseconds) const { return m_kill.Wait(milliseconds); }
    // Asks the worker to stop and waits for it without limit. For destructors.
    void KillAndJoin();

private:
    void ThreadProc(int priority);
    void JoinWorker();

    QString m_name;
    KSAsyncResult m_result;
    KSManualResetEvent m_kill;
    KSEventQueue* m_queue = nullptr;

    std::mutex m_threadLock; // guards the fields below
    std::thread m_thread;
    pid_t m_workerTid = 0; // the running worker's kernel thread id, 0 when none runs
    int m_workerNice = 0;  // the nice value the worker inherited
};
