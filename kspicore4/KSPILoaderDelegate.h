#pragma once

#include "KSDelegate.h"
#include "KSManualResetEvent.h"
#include "KSPIFileFormat.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class KSPIP;

// Loads one file at a time on a worker thread of its own, through the plug-in of the
// file's extension, into an image it owns. The owner queues files, receives
// KSPILoaderEvent events (message 0x455) about start, progress, abort and end of each
// load on its notifier object, and then takes the image over. A newly queued file
// cancels the running load first. All loaders share KSPILoaderSemaphore.
class KSPILoaderDelegate : public KSDelegate {
public:
    enum EState : int32_t { Idle = 0, Loading = 1, Loaded = 2 };
    enum EMsg : int32_t { Started = 0, Finished = 1, Aborted = 2, Progress = 3 };

    // The outcome of one load, carried by its Finished event.
    struct SLoadResult {
        int32_t Result = 0;      // 0 failed, 1 loaded, 2 cancelled
        uintptr_t UserData = 0;  // the request's user data
    };

    explicit KSPILoaderDelegate(const KSPIFileFormat::SLoadInfo* info = nullptr,
                                QObject* notifier = nullptr);
    // Aborts a running load and waits for the worker to end.
    ~KSPILoaderDelegate() override;

    // Cancels the running load, then queues the file.
    void EnqueueFile(const QString& file, int page, uintptr_t userData);
    // Stops the running load and waits (up to a minute) until the worker is idle.
    void Cancel();
    // Hands the loaded image over (swap leaves the loader without it) or copies it;
    // false at once while a load runs.
    bool GetFile(KSPIP* target, bool swap);
    // Whether a loaded picture is there; waits while a load runs.
    bool HasFile();
    // A request waits or runs.
    bool IsProcessing() const { return m_pending.IsSet(); }
    bool WaitForCompletion(uint32_t milliseconds) const { return m_idle.Wait(milliseconds); }
    void ChangeStateMT(EState state);
    EState State() const;

    // The settings of later loads; change them only between loads.
    KSPIFileFormat::SLoadInfo& LoadInfo() { return m_loadInfo; }
    const KSPIFileFormat::SLoadInfo& LoadInfo() const { return m_loadInfo; }
    QObject* NotifierWindow() const { return m_notifier.data(); }
    QString FileName() const;
    int Page() const;

    void Kill() override;

protected:
    void DoSend(EMsg message, intptr_t value, std::unique_ptr<SLoadResult> result = nullptr);
    static bool PPICB(const KSPIFileFormat::SCBIData* data);
    // Posts the load's first progress value, then at most one a screen refresh.
    void SendProgress(intptr_t value);
    uint32_t Invoke() override;
    void EndInvoke() override;

private:
    // One queued file, taken by the worker as a whole.
    struct SRequest {
        QString file;
        int page = 0;
        uintptr_t userData = 0;
        KSPIFileFormat::SLoadInfo info;
        uint64_t serial = 0;
    };

    // Waits for a request or the kill signal; false on the kill signal.
    bool WaitForRequest();
    // Runs one request from the semaphore to its Finished event.
    void Process(const SRequest& request);
    // Loads under the image lock; true when the image then holds a picture.
    bool Load(const SRequest& request);
    void SendFinished(int32_t result, uintptr_t userData);
    // Ends a request: the pending event stays set when a newer one came in meanwhile.
    bool Complete(const SRequest& request);
    uint32_t Identity() const;

    QPointer<QObject> m_notifier;
    // Set while a Progress event waits in the owner's queue: a load reports up to a
    // hundred values, and an owner that is behind needs only the latest.
    const std::shared_ptr<std::atomic<bool>> m_progressPending =
        std::make_shared<std::atomic<bool>>(false);
    // When the last Progress event was posted, in steady clock ticks: each post wakes the
    // owner's thread. Atomic, as a plug-in may report from threads of its own.
    std::atomic<std::chrono::steady_clock::rep> m_progressPosted{0};
    KSPIFileFormat::SLoadInfo m_loadInfo;
    std::unique_ptr<KSPIP> m_image;

    mutable std::mutex m_stateLock; // guards the state, the request and the current plug-in
    std::condition_variable m_wake; // a request came or the kill signal was given
    EState m_state = Idle;
    SRequest m_request;
    KSPIFileFormat* m_current = nullptr;

    std::mutex m_imageLock; // held by the worker for a whole load and by readers of the image
    KSManualResetEvent m_pending;
    KSManualResetEvent m_idle;
    KSManualResetEvent m_cancel;
};
