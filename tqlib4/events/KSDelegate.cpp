#include "KSDelegate.h"

#include "KSEventQueue.h"
#include "ThreadPriority.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

// Thread start lines are developer output: off unless "tavora.delegate.debug" is enabled.
Q_LOGGING_CATEGORY(lcDelegate, "tavora.delegate", QtInfoMsg)

using TQThreadPriority::NiceOffset;
using TQThreadPriority::SetThreadNice;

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
        m_workerNice = TQThreadPriority::ThreadNice(tid);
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
