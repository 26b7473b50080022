/*
 * Carries events from the catalog engine and the property database to a single target object and
 * brings back its answer. The two static callbacks find their engine, turn the foreign code into
 * one of this class and go through Notify, which first renews the groups stamp when categories are
 * concerned. Notify copies the target under m_targetLock and lets the lock go before NotifyFunc
 * sends, so a handler can set another target without a deadlock. The answer is 1 unless the target
 * replies 0.
 */
#include "TQWinEngine.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQWinEngineRegistry.h"

#include <optional>

const uint32_t CTQWinEngine::TQWinEngineNotifyMessage =
    KSWindowMessage::Register(u"TQWinEngine_1_NotifyMessage"_qs);

int CTQWinEngine::NotifyFunc(const QPointer<QObject>& target, uint32_t id, ECBMessage code,
                             uint32_t value1, uint32_t value2, QStringView text,
                             void* data) const {
    if (!m_notificationsOn || target.isNull())
        return 1;
    // The record lives in this stack frame and only its address is sent, so a receiver must copy
    // what it wants to keep.
    STQEngineNotification record{code, value1, id, value1, value2, text.toString(), data};
    const auto reply = KSWindowMessageEvent::Send(target, TQWinEngineNotifyMessage, 0,
                                                  reinterpret_cast<intptr_t>(&record));
    // A target destroyed before it could answer counts as no target.
    return !reply || *reply != 0 ? 1 : 0;
}

// The counter is shared by all engines in the process, so no two calls give the same stamp; the
// first is 1.
uint64_t CTQWinEngine::NewGroupsStamp() {
    static std::atomic<uint64_t> last = 0;
    return ++last;
}

int CTQWinEngine::Notify(ECBMessage code, uint32_t value1, uint32_t value2, QStringView text,
                         void* data) const {
    // Also while no one listens: views that keep what they read compare the stamp.
    if (code == CBLoadGroups || (code == CBObjectChanged && value1 >= CBGroupAdded && value1 <= CBGroupChanged))
        RenewGroupsStamp();
    QPointer<QObject> target;
    uint32_t id = 0;
    GetNotifyCallbackWindow(target, id);
    return NotifyFunc(target, id, code, value1, value2, text, data);
}

void CTQWinEngine::SetNotifyCallbackWindow(QObject* window, uint32_t id) {
    std::lock_guard lock(m_targetLock);
    m_target = window;
    m_targetId = id;
}

void CTQWinEngine::GetNotifyCallbackWindow(QPointer<QObject>& window, uint32_t& id) const {
    std::lock_guard lock(m_targetLock);
    window = m_target;
    id = m_targetId;
}

bool CTQWinEngine::EnableNotifications(bool on) {
    // Returns the previous state, so a caller can silence a stretch of work and then put back what
    // was set before.
    return m_notificationsOn.exchange(on);
}

bool CTQWinEngine::NotificationsEnabled() const {
    return m_notificationsOn;
}

namespace {

std::optional<CTQWinEngine::ECBMessage> RelayedCode(CTQEngine::ECBMessage type, uint32_t kind) {
    switch (type) {
    case CTQEngine::CBOptimizeStart: return CTQWinEngine::CBOptimizeStart;
    case CTQEngine::CBSelfTestStart: return CTQWinEngine::CBSelfTestStart;
    case CTQEngine::CBProgress: return CTQWinEngine::CBMaintenanceProgress;
    case CTQEngine::CBWorkDone: return CTQWinEngine::CBMaintenanceStep;
    // Both kinds of pass end with the same message, so the remembered kind picks the code: 0 for
    // optimize, otherwise the self test.
    case CTQEngine::CBFinished:
        return kind == 0 ? CTQWinEngine::CBOptimizeEnd : CTQWinEngine::CBSelfTestEnd;
    case CTQEngine::CBLoadFiles: return CTQWinEngine::CBLoadFiles;
    case CTQEngine::CBLoadFolders: return CTQWinEngine::CBLoadFolders;
    case CTQEngine::CBLoadGroups: return CTQWinEngine::CBLoadGroups;
    case CTQEngine::CBLoadProgress: return CTQWinEngine::CBLoadProgress;
    case CTQEngine::CBLoadPhaseEnd: return CTQWinEngine::CBLoadPhaseEnd;
    }
    return std::nullopt;
}

} // namespace

void CTQWinEngine::TQEngineCallback_(CTQEngine::ECBMessage type, uintptr_t engine, uint32_t a,
                                     uint32_t b, const QString* text) {
    auto* const self = reinterpret_cast<CTQWinEngine*>(engine);
    if (!self)
        return;
    // Only the start messages tell the passes apart, so the kind is noted before RelayedCode reads
    // it and kept until CBFinished.
    if (type == CTQEngine::CBOptimizeStart || type == CTQEngine::CBSelfTestStart)
        self->m_passKind = type == CTQEngine::CBOptimizeStart ? 0 : 1;
    if (const auto code = RelayedCode(type, self->m_passKind))
        self->Notify(*code, a, b, text ? QStringView(*text) : QStringView());
}

bool CTQWinEngine::PropDBCallback(CTQPropDB::EPropDBMessage message, uint32_t a, uint32_t b,
                                  uint32_t engine) {
    if (message < CTQPropDB::PDBN_TABLE_ADDED || message > CTQPropDB::PDBN_RECORD_REMOVED)
        return true;
    // Looking up by number lets a message for an engine no longer registered end here with true.
    const CTQWinEngine* const self = TQWinEngineRegistry::Find(engine);
    if (!self)
        return true;
    // Relies on both enumerations running in the same order: PDBN_TABLE_ADDED plus 2 becomes
    // CBPropSetAdded plus 2.
    const uint32_t kind = CBPropSetAdded + uint32_t(message - CTQPropDB::PDBN_TABLE_ADDED);
    return self->Notify(CBPropDBChanged, kind, a, {}, &b) == 1;
}
