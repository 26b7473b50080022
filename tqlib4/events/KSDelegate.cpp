#include "KSDelegate.h"

#include "KSEventQueue.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

// Thread start lines are developer output: off unless "tavora.delegate.debug" is enabled.
Q_LOGGING_CATEGORY(lcDelegate, "tavora.delegate", QtInfoMsg)

namespace {

// Linux has no per-thread priorities for ordinary threads; the nearest is the thread's
// nice value. Lower priorities raise it (always allowed); higher ones lower it, which
// only a process with CAP_SYS_NICE or a raised RLIMIT_NICE may do, so elsewhere the
// worker keeps the nice value it inherited.
int NiceOffset(int priority) {
    if (priority <= KSDelegate::PriorityIdle)
        return 19;
    if (priority <= KSDelegate::PriorityLowest)
        return 10;
    if (priority < KSDelegate::PriorityNormal)
        return 5;
    if (priority == KSDelegate::PriorityNormal)
        return 0;
    if (priority == KSDelegate::PriorityAboveNormal)
        return -5;
    if (priority < KSDelegate::PriorityTimeCritical)
        return -10;
    return -20;
}

// Best effort: a refused change leaves the thread as it was.
void SetThreadNice(pid_t tid, int nice) {
    const int savedErrno = errno;
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), std::clamp(nice, -20, 19));
    errno = savedErrno;
}

} // namespace

KSDelegate::KSDelegate(const QString& name) : m_name(name) {
    m_result.m_delegate = this;
    m_result.SetComplete(true);
}

KSDelegate::~KSDelegate() {
    KillAndJoin();
}

KSAsyncResult* KSDelegate::BeginInvoke(int priority) {
    if (!m_result.IsComplete())
        return nullptr;
    // The last worker has finished its run; its thread object must be joined before
    // it can be replaced.
    JoinWorker();
    std::lock_guard lock(m_threadLock);
    if (m_thread.joinable())
        return nullptr;
    m_kill.Reset();
    m_result.SetComplete(false);
    try {
        m_thread = std::thread(&KSDelegate::ThreadProc, this, priority);
    } catch (const std::system_error&) {
        m_result.SetComplete(true);
        return nullptr;
    }
    return &m_result;
}

void KSDelegate::ThreadProc(int priority) {
    const pid_t tid = gettid();
    {
        std::lock_guard lock(m_threadLock);
        m_workerTid = tid;
        errno = 0;
        m_workerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
        SetThreadNice(tid, m_workerNice + NiceOffset(priority));
    }
    qCDebug(lcDelegate, "Starting thread %08X (%s)", static_cast<unsigned>(tid),
            qUtf8Printable(m_name));
    try {
        Invoke();
    } catch (...) {
        // A failed run ends like any other: the owner learns of it through the result.
    }
    {
        std::lock_guard lock(m_threadLock);
        m_workerTid = 0;
    }
    try {
        EndInvoke();
    } catch (...) {
        m_result.SetComplete(true);
    }
}

void KSDelegate::EndInvoke() {
    m_result.SetComplete(true);
}

void KSDelegate::Kill() {
    m_kill.Set();
}

bool KSDelegate::KillAndWait(uint32_t milliseconds) {
    if (m_result.IsComplete())
        return true;
    Kill();
    {
        // A low-priority worker asked to stop should finish at normal speed.
        std::lock_guard lock(m_threadLock);
        if (m_workerTid)
            SetThreadNice(m_workerTid, m_workerNice);
    }
    if (!m_result.Wait(milliseconds))
        return false;
    JoinWorker();
    return true;
}

bool KSDelegate::RaiseEvent(const KSEvent* event) {
    return m_queue ? m_queue->RaiseEvent(event) : false;
}

bool KSDelegate::FlushEvents() {
    return m_queue ? m_queue->Flush() : false;
}

void KSDelegate::KillAndJoin() {
    Kill();
    JoinWorker();
    // Only a worker destroying its own delegate is left; it touches nothing afterwards.
    std::lock_guard lock(m_threadLock);
    if (m_thread.joinable())
        m_thread.detach();
}

void KSDelegate::JoinWorker() {
    std::thread worker;
    {
        std::lock_guard lock(m_threadLock);
        if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
            return;
        worker = std::move(m_thread);
    }
    worker.join();
}
