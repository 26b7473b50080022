/*
 * Supplies the state that operations share: id, enabled flag, update stamp, abort flag and
 * callback. The stamp comes from the render clock at construction and again on Touch, which lets
 * the pipeline find the latest change among its operations. Store and Load carry id, enabled flag
 * and stamp, but not the callback.
 */
#include "KSRenderPipelineOperation.h"

#include "KSRPReader.h"
#include "KSRenderStampClock.h"
#include "TQFile.h"

// 100 is also the id under which the pipeline's factory table lists this base class.
KSRenderPipelineOperation::KSRenderPipelineOperation() : KSRenderPipelineOperation(100) {}

KSRenderPipelineOperation::KSRenderPipelineOperation(int32_t id)
    : m_id(id), m_lastUpdate(KSRenderStampClock::Now()) {}

// Clears an abort left over from an earlier run, which is why an override such as the white
// balance calls it before its own work.
bool KSRenderPipelineOperation::Apply(KSPIP*) {
    m_aborted = false;
    return true;
}

bool KSRenderPipelineOperation::Store(CTQFile* file) {
    try {
        *file << uint16_t(1) << m_id << m_enabled << double(m_lastUpdate);
        return true;
    } catch (...) {
        return false;
    }
}

bool KSRenderPipelineOperation::Load(CTQFile* file) {
    try {
        uint16_t version = 0;
        double stamp = 0;
        KSRPReader(*file) >> version >> m_id >> m_enabled >> stamp;
        m_lastUpdate = COleDateTime(stamp);
        Touch();
        return true;
    } catch (...) {
        return false;
    }
}

void KSRenderPipelineOperation::SetCallback(Callback callback, uint32_t userData) {
    m_callback = callback;
    m_userData = userData;
}

void KSRenderPipelineOperation::Touch() { m_lastUpdate = KSRenderStampClock::Now(); }

// Without a callback the answer is true, the same as from a callback that returns true.
bool KSRenderPipelineOperation::DoCallback(int32_t value) {
    return m_callback ? m_callback(m_userData, value) : true;
}

void KSRenderPipelineOperation::MakeFresh(int32_t id) {
    m_id = id;
    m_enabled = false;
    m_aborted = false;
    m_callback = nullptr;
    m_userData = 0;
    Touch();
}

// The snapshot leaves out m_aborted, so RestoreBase keeps whatever abort state the operation has
// at that time.
KSRenderPipelineOperation::SBase KSRenderPipelineOperation::SaveBase() const {
    return {m_id, m_enabled, m_lastUpdate, m_callback, m_userData};
}

void KSRenderPipelineOperation::RestoreBase(const SBase& base) {
    m_id = base.id;
    m_enabled = base.enabled;
    // The saved stamp is put back without Touch, so saving and restoring does not make the
    // operation look newly changed.
    m_lastUpdate = base.lastUpdate;
    m_callback = base.callback;
    m_userData = base.userData;
}
