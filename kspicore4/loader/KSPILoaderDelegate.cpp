/*
 * Loads pictures on a worker thread for an owner that is told of the progress by posted events.
 * EnqueueFile stores a request under m_stateLock and wakes the loop in Invoke; Process waits for a
 * unit of the shared semaphore, Load lets a plug-in fill m_image, and Complete closes the request
 * before Finished is posted. m_pending, m_cancel and m_idle carry the handshake between the two
 * threads. The owner fetches the picture with GetFile once the worker is idle. m_imageLock guards
 * the picture and is taken before m_stateLock where both are needed.
 */
#include "KSPILoaderDelegate.h"

#include "KSPILoaderEvent.h"
#include "KSPILoaderSemaphore.h"
#include "KSPIP.h"
#include "KSPlugInManager.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"

#include <QCoreApplication>
#include <exception>
#include <thread>

namespace {

constexpr char16_t kSource[] = u"KSPILoaderDelegate.cpp";
constexpr uint32_t kCancelWaitMs = 60000;
// A progress bar shows no more than one value a frame; posting each percent of a small
// load cost a third of its time in wake-ups of the owner's thread.
constexpr auto kProgressInterval = std::chrono::milliseconds(16);

CQDLLogfile* Log() {
    return KSPlugInManager::Instance().LogFile();
}

} // namespace

KSPILoaderDelegate::KSPILoaderDelegate(const KSPIFileFormat::SLoadInfo* info, QObject* notifier)
    : KSDelegate(QStringLiteral("KSPILoaderDelegate")), m_notifier(notifier),
      m_image(std::make_unique<KSPIP>(Log())) {
    if (info)
        m_loadInfo = *info;
    // Nothing is running yet, so a first Cancel or EnqueueFile must not wait.
    m_idle.Set();
}

KSPILoaderDelegate::~KSPILoaderDelegate() {
    // Whatever the owner did before, no worker may be left on this object: the running
    // load is asked to stop, a worker waiting for a unit wakes, and the worker is joined.
    {
        std::lock_guard lock(m_stateLock);
        m_cancel.Set();
        if (m_current)
            m_current->AbortLoad();
    }
    // Must come after the block above has released m_stateLock: the worker needs that lock to
    // finish, and joining while holding it would deadlock.
    KillAndJoin();
}

// Taking and dropping m_stateLock before the notify closes a gap: a worker that has just tested
// IsKilled in WaitForRequest is then already asleep and gets the wake-up. The semaphore is
// notified as well, since the worker may be waiting there instead.
void KSPILoaderDelegate::Kill() {
    KSDelegate::Kill();
    { std::lock_guard lock(m_stateLock); }
    m_wake.notify_all();
    KSPILoaderSemaphore::Instance().Notify();
}

void KSPILoaderDelegate::EndInvoke() {
    KSDelegate::EndInvoke();
}

// The low 32 bits of the address. It tells log lines of different delegates apart and is no unique
// key on 64-bit systems.
uint32_t KSPILoaderDelegate::Identity() const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
}

void KSPILoaderDelegate::ChangeStateMT(EState state) {
    std::lock_guard lock(m_stateLock);
    m_state = state;
}

KSPILoaderDelegate::EState KSPILoaderDelegate::State() const {
    std::lock_guard lock(m_stateLock);
    return m_state;
}

QString KSPILoaderDelegate::FileName() const {
    std::lock_guard lock(m_stateLock);
    return m_request.file;
}

int KSPILoaderDelegate::Page() const {
    std::lock_guard lock(m_stateLock);
    return m_request.page;
}

void KSPILoaderDelegate::EnqueueFile(const QString& file, int page, uintptr_t userData) {
    CQDLogfileMethodTracker track(Log(), 10, u"KSPILoaderDelegate::EnqueueFile", __LINE__, kSource);
    Cancel();
    // Cancel returns early when the worker is idle, so the flag is cleared here as well; left set,
    // it would end the new load with result 2.
    m_cancel.Reset();
    m_loadInfo.Page = page;
    {
        // Written as a whole under the lock the worker takes its copy under.
        std::lock_guard lock(m_stateLock);
        m_request.file = file;
        m_request.page = page;
        m_request.userData = userData;
        m_request.info = m_loadInfo;
        // Lets Complete see whether the request it finishes is still the latest one.
        ++m_request.serial;
        m_pending.Set();
    }
    m_wake.notify_all();
}

// Reaches the worker wherever it is: the flag stops it in PPICB, AbortLoad speaks to the plug-in
// in use, and Notify wakes it while it waits for a unit. Then it blocks the caller until m_idle is
// set, for at most 60000 ms.
void KSPILoaderDelegate::Cancel() {
    CQDLogfileMethodTracker track(Log(), 10, u"KSPILoaderDelegate::Cancel", __LINE__, kSource);
    if (m_idle.IsSet())
        return;
    m_pending.Reset();
    {
        std::lock_guard lock(m_stateLock);
        m_cancel.Set();
        if (m_current)
            m_current->AbortLoad();
    }
    KSPILoaderSemaphore::Instance().Notify();
    if (!m_idle.Wait(kCancelWaitMs) && Log())
        Log()->AddError(u"KSPILoaderDelegate::Cancel failed in lock", __LINE__, kSource);
    m_cancel.Reset();
}

// Refuses while a load runs instead of blocking on m_imageLock, which Load holds from start to
// end. With swap the picture is handed over without a copy, and a second call finds none.
bool KSPILoaderDelegate::GetFile(KSPIP* target, bool swap) {
    CQDLogfileMethodTracker track(Log(), 10, u"KSPILoaderDelegate::GetFile", __LINE__, kSource);
    if (!target || !m_idle.IsSet())
        return false;
    std::lock_guard lock(m_imageLock);
    if (!swap)
        return target->Copy(*m_image) && target->HasImage();
    // Emptied first, so that the swap does not put the target's old picture into m_image.
    target->Unload();
    return target->Swap(*m_image) && target->HasImage();
}

// Locks m_imageLock and then, through State, m_stateLock, the same order as Load; the reverse
// could deadlock. The state alone is not enough, because Load sets Loaded after a failure too.
bool KSPILoaderDelegate::HasFile() {
    std::lock_guard lock(m_imageLock);
    return State() == Loaded && m_image->HasImage();
}

void KSPILoaderDelegate::DoSend(EMsg message, intptr_t value, std::unique_ptr<SLoadResult> result) {
    const QPointer<QObject> notifier = m_notifier;
    if (!notifier)
        return;
    std::shared_ptr<std::atomic<bool>> pending;
    if (message == Progress) {
        // The flag travels with the posted event, and while it is set further progress is dropped,
        // so progress events do not pile up for a slow owner. Shared ownership keeps the flag
        // valid if the event outlives this object.
        if (m_progressPending->exchange(true))
            return;
        pending = m_progressPending;
    }
    // The event queue owns the event, and the event its result.
    QCoreApplication::postEvent(notifier.data(),
                                std::make_unique<KSPILoaderEvent>(message, value, std::move(result),
                                                                  std::move(pending))
                                    .release());
}

// Called by the plug-in during LoadFile; UserData is the pointer Load passed to SetCallBack. On a
// cancel it posts Aborted and leaves m_cancel set, so that Complete still sees it and Finished
// follows with result 2.
bool KSPILoaderDelegate::PPICB(const KSPIFileFormat::SCBIData* data) {
    auto* self = reinterpret_cast<KSPILoaderDelegate*>(data->UserData);
    if (self->m_cancel.IsSet()) {
        if (Log())
            Log()->AddInformal(u"    Load aborted", 5);
        self->DoSend(Aborted, 0);
        return false;
    }
    if (data->Kind == 1)
        self->SendProgress(data->Value);
    return true;
}

void KSPILoaderDelegate::SendProgress(intptr_t value) {
    constexpr auto interval =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kProgressInterval).count();
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto last = m_progressPosted.load(std::memory_order_relaxed);
    // With a last post at 100 ms, a report at 110 ms is dropped and one at 116 ms goes out. If
    // several threads report at once, the exchange lets just one of them post.
    if (now - last < interval || !m_progressPosted.compare_exchange_strong(last, now))
        return;
    DoSend(Progress, value);
}

// Sleeps until there is a request or a kill. A kill wins: a request still pending then is not
// started.
bool KSPILoaderDelegate::WaitForRequest() {
    std::unique_lock lock(m_stateLock);
    m_wake.wait(lock, [this] { return IsKilled() || m_pending.IsSet(); });
    return !IsKilled();
}

uint32_t KSPILoaderDelegate::Invoke() {
    CQDLogfileMethodTracker track(Log(), 10, u"KSPILoaderDelegate::Invoke", __LINE__, kSource);
    m_idle.Set();
    try {
        while (WaitForRequest()) {
            if (Log())
                Log()->AddInformal(u"KSPILoaderDelegate::Pending", 10);
            SRequest request;
            {
                std::lock_guard lock(m_stateLock);
                // Clearing m_idle and copying the request under one lock gives the worker a
                // request whose file, page and serial belong together.
                m_idle.Reset();
                request = m_request;
            }
            Process(request);
        }
    } catch (const std::exception& e) {
        if (Log())
            Log()->AddError(e, __LINE__, kSource);
    } catch (...) {
        if (Log())
            Log()->AddError(u"...", __LINE__, kSource);
    }
    {
        std::lock_guard lock(m_stateLock);
        // Must be cleared before SignOffThread destroys this thread's plug-ins; otherwise Cancel
        // or the destructor could call AbortLoad on a destroyed object.
        m_current = nullptr;
        m_state = Idle;
    }
    KSPlugInManager::Instance().SignOffThread(std::this_thread::get_id());
    // An exception can skip Complete, and a Cancel waiting for the worker would then sit out its
    // whole timeout.
    m_idle.Set();
    m_cancel.Reset();
    return 0;
}

// The unit is held until this method returns, which limits how many delegates load at the same
// time.
void KSPILoaderDelegate::Process(const SRequest& request) {
    KSPILoaderSemaphoreUnit unit(KSPILoaderSemaphore::Instance(),
                                 [this] { return m_cancel.IsSet() || IsKilled(); });
    if (!unit.Held()) {
        // Cancelled before a unit came: nothing is loaded, the owner still learns of it.
        // Killed: the worker leaves its loop.
        if (Complete(request))
            SendFinished(2, request.userData);
        return;
    }
    ChangeStateMT(Loading);
    // Zero lets the first progress report of this load pass the interval test.
    m_progressPosted.store(0);
    DoSend(Started, 0);
    const bool loaded = Load(request);
    // Comes before Finished is posted: an owner that reacts to the event at once finds m_idle set,
    // and GetFile accepts the call. A cancel outranks a load that still succeeded, so the result
    // is 2 and not 1.
    const bool cancelled = Complete(request);
    const int32_t result = cancelled ? 2 : loaded ? 1 : 0;
    SendFinished(result, request.userData);
}

void KSPILoaderDelegate::SendFinished(int32_t result, uintptr_t userData) {
    DoSend(Finished, 0, std::make_unique<SLoadResult>(SLoadResult{result, userData}));
}

// Reads and clears the cancel flag and frees the worker in one step under m_stateLock. If the
// worker ends serial 4 while serial 5 has already been stored, m_pending stays set and the loop
// goes on with 5.
bool KSPILoaderDelegate::Complete(const SRequest& request) {
    std::lock_guard lock(m_stateLock);
    const bool cancelled = m_cancel.IsSet();
    m_cancel.Reset();
    if (m_request.serial == request.serial)
        m_pending.Reset();
    m_idle.Set();
    return cancelled;
}

bool KSPILoaderDelegate::Load(const SRequest& request) {
    std::lock_guard imageLock(m_imageLock);
    m_image->Unload();
    QString extension;
    SplitPathEx(request.file, nullptr, nullptr, nullptr, &extension);
    CQDLLogfile* log = Log();
    if (log)
        log->AddInformal(TQFormat(u"  %08X Loading %s", Identity(), request.file), 5);
    KSPIFileFormat* plugin = KSPlugInManager::Instance().GetPlugInForExtension(extension.toUpper());
    if (!plugin) {
        if (log)
            log->AddInformal(u"  No plug-in found to handle this format", 10);
    } else {
        {
            // From here on Cancel can reach the plug-in through AbortLoad.
            std::lock_guard lock(m_stateLock);
            m_current = plugin;
        }
        plugin->SetCallBack(&KSPILoaderDelegate::PPICB, reinterpret_cast<uintptr_t>(this));
        // The plug-in gets a copy it may write to; the request itself stays unchanged.
        KSPIFileFormat::SLoadInfo info = request.info;
        if (plugin->LoadFile(request.file, m_image.get(), &info, true) && m_image->HasImage()) {
            if (log)
                log->AddInformal(TQFormat(u"  %08X Loaded with %d/%d", Identity(),
                                          m_image->Width(), m_image->Height()),
                                 10);
        } else {
            // Drops whatever a failed load left behind, so that HasImage is false below.
            m_image->Unload();
            KSPlugInBase::EErrorClass cls = KSPlugInBase::eErrNone;
            QString text;
            plugin->GetLastError(cls, text);
            if (log)
                log->AddWarning(TQFormat(u"  %08X Failed with %d / '%s'", Identity(),
                                         static_cast<int32_t>(cls), text),
                                1);
        }
    }
    ChangeStateMT(Loaded);
    return m_image->HasImage();
}
