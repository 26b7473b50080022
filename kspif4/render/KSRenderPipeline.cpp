/*
 * Keeps an ordered list of owned image operations and runs them on one image in list order,
 * filtered by enabled state, phase bits and complexity. Lookups hand out raw pointers to the held
 * operations, which last until the operation is destroyed. Store writes a header and then an id
 * ahead of each operation's own record. Load reads that id first, gets a matching object from the
 * factory table and lets the object read its record. The abort flag is cleared when a run begins
 * and tested before each operation.
 */
#include "KSRenderPipeline.h"

#include "KSRPOpAutoEnhance.h"
#include "KSRPOpBrightness.h"
#include "KSRPOpClipping.h"
#include "KSRPOpContrast.h"
#include "KSRPOpCrop.h"
#include "KSRPOpExposure.h"
#include "KSRPOpGrayscale.h"
#include "KSRPOpHSVAdjust.h"
#include "KSRPOpICC.h"
#include "KSRPOpLevels.h"
#include "KSRPOpMask.h"
#include "KSRPOpNoiseRemoval.h"
#include "KSRPOpRGBAdjust.h"
#include "KSRPOpRotate.h"
#include "KSRPOpTint.h"
#include "KSRPOpUSM.h"
#include "KSRPOpWhiteBalance.h"
#include "KSRPReader.h"
#include "KSRenderStampClock.h"
#include "TQFile.h"

#include <algorithm>

namespace {

// CreateInstance scans until it meets a negative id and takes the first match, so a usable entry
// needs an id of 0 or more that no earlier entry has.
struct SFactoryEntry {
    int32_t id;
    std::unique_ptr<KSRenderPipelineOperation> (*create)();
};

// Ascending ids, ended by {-1, none}.
constexpr SFactoryEntry kFactory[] = {
    {100, &KSRenderPipelineOperation::CreateInstance},
    {KSRPOpHSVAdjust::kID, &KSRPOpHSVAdjust::CreateInstance},
    {KSRPOpUSM::kID, &KSRPOpUSM::CreateInstance},
    {KSRPOpICC::kID, &KSRPOpICC::CreateInstance},
    {KSRPOpLevels::kID, &KSRPOpLevels::CreateInstance},
    {KSRPOpContrast::kID, &KSRPOpContrast::CreateInstance},
    {KSRPOpBrightness::kID, &KSRPOpBrightness::CreateInstance},
    {KSRPOpWhiteBalance::kID, &KSRPOpWhiteBalance::CreateInstance},
    {KSRPOpRotate::kID, &KSRPOpRotate::CreateInstance},
    {KSRPOpClipping::kID, &KSRPOpClipping::CreateInstance},
    {KSRPOpMask::kID, &KSRPOpMask::CreateInstance},
    {KSRPOpCrop::kID, &KSRPOpCrop::CreateInstance},
    {KSRPOpAutoEnhance::kID, &KSRPOpAutoEnhance::CreateInstance},
    {KSRPOpTint::kID, &KSRPOpTint::CreateInstance},
    {KSRPOpRGBAdjust::kID, &KSRPOpRGBAdjust::CreateInstance},
    {KSRPOpExposure::kID, &KSRPOpExposure::CreateInstance},
    {KSRPOpGrayscale::kID, &KSRPOpGrayscale::CreateInstance},
    {KSRPOpNoiseRemoval::kID, &KSRPOpNoiseRemoval::CreateInstance},
    {-1, nullptr},
};

} // namespace

KSRenderPipeline::KSRenderPipeline(const KSRenderPipeline& other) { *this = other; }

KSRenderPipeline& KSRenderPipeline::operator=(const KSRenderPipeline& other) {
    if (this == &other)
        return *this;
    // The clones are gathered apart first, so if Clone throws, this pipeline still holds its old
    // operations.
    OperationList copies;
    copies.reserve(other.m_operations.size());
    for (const auto& op : other.m_operations)
        copies.push_back(op->Clone());
    m_operations = std::move(copies);
    m_aborted = false;
    return *this;
}

KSRenderPipelineOperation* KSRenderPipeline::Append(std::unique_ptr<KSRenderPipelineOperation> op) {
    if (!op)
        return nullptr;
    // The vector may move its unique_ptrs when it grows, but the operations themselves stay in
    // place, so pointers returned earlier remain valid.
    m_operations.push_back(std::move(op));
    return m_operations.back().get();
}

KSRenderPipelineOperation* KSRenderPipeline::Append(const KSRenderPipelineOperation& op) {
    return Append(op.Clone());
}

// Compares addresses, not ids or settings, so a clone of a held operation is not found.
KSRenderPipeline::OperationList::iterator KSRenderPipeline::Find(const KSRenderPipelineOperation* op) {
    return std::find_if(m_operations.begin(), m_operations.end(),
                        [op](const auto& held) { return held.get() == op; });
}

// Destroys the operation if it is held here, which leaves the caller's pointer dangling; an
// unknown pointer changes nothing.
void KSRenderPipeline::Remove(const KSRenderPipelineOperation* op) {
    if (auto it = Find(op); it != m_operations.end())
        m_operations.erase(it);
}

std::unique_ptr<KSRenderPipelineOperation> KSRenderPipeline::Detach(const KSRenderPipelineOperation* op) {
    auto it = Find(op);
    if (it == m_operations.end())
        return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise destroy the operation.
    auto detached = std::move(*it);
    m_operations.erase(it);
    return detached;
}

// Disabled operations count too, and if several share the id, the first in list order is returned.
KSRenderPipelineOperation* KSRenderPipeline::GetOperation(int32_t id) const {
    for (const auto& op : m_operations)
        if (op->ID() == id)
            return op.get();
    return nullptr;
}

bool KSRenderPipeline::GetOperation(int32_t id, std::vector<KSRenderPipelineOperation*>& found) const {
    found.clear();
    for (const auto& op : m_operations)
        if (op->ID() == id)
            found.push_back(op.get());
    return !found.empty();
}

bool KSRenderPipeline::HasOperation() const {
    return std::any_of(m_operations.begin(), m_operations.end(),
                       [](const auto& op) { return op->Enabled(); });
}

// The mask must be covered in full: with mask 3, an operation of phase type 1 does not match here,
// although Apply runs it because one shared bit is enough there. A mask of 0 matches any enabled
// operation.
bool KSRenderPipeline::HasOperationOfType(uint32_t mask) const {
    return std::any_of(m_operations.begin(), m_operations.end(), [mask](const auto& op) {
        return op->Enabled() && (op->PhaseType() & mask) == mask;
    });
}

bool KSRenderPipeline::GetMostRecentUpdateTimeStamp(uint32_t mask, COleDateTime& time) const {
    // The floor is what the caller gets when nothing matches, and also when the matching
    // operations have no valid stamp above it. The return value tells these two cases apart.
    time = COleDateTime(KSRenderStampClock::kFloor);
    bool matched = false;
    for (const auto& op : m_operations) {
        if (!op->Enabled() || (op->PhaseType() & mask) != mask)
            continue;
        matched = true;
        const COleDateTime& stamp = op->LastUpdate();
        if (stamp.GetStatus() == COleDateTime::valid && stamp > time)
            time = stamp;
    }
    return matched;
}

bool KSRenderPipeline::Apply(KSPIP* image, uint32_t mask, int32_t maxComplexity) {
    m_aborted = false;
    bool result = true;
    try {
        for (const auto& op : m_operations) {
            if (m_aborted)
                return false;
            // One common phase bit is enough, so a mask of 0 runs nothing. Skipping an operation
            // does not make the result false.
            if (!op->Enabled() || !(op->PhaseType() & mask) || op->Complexity() > maxComplexity)
                continue;
            // A failure is remembered while the later operations still run. An exception ends the
            // run instead, and what earlier operations did to the image is not undone here.
            if (!op->Apply(image))
                result = false;
        }
    } catch (...) {
        return false;
    }
    return result;
}

bool KSRenderPipeline::Store(CTQFile* file) {
    try {
        *file << uint16_t(1) << uint32_t(m_operations.size());
        // Stays false when there are no operations, so an empty pipeline writes its header and
        // returns false; LoadOperations answers a count of 0 in the same way.
        bool result = false;
        for (const auto& op : m_operations) {
            *file << op->ID();
            result = op->Store(file);
            if (!result)
                return false;
        }
        return result;
    } catch (...) {
        return false;
    }
}

bool KSRenderPipeline::Load(CTQFile* file) {
    // The old operations are dropped before anything is read, so a failed load does not bring them
    // back.
    ClearPipeline();
    try {
        uint16_t version = 0;
        uint32_t count = 0;
        KSRPReader in(*file);
        in >> version >> count;
        return LoadOperations(in, count);
    } catch (...) {
        return false;
    }
}

// Stops at the first record that cannot be read; the operations before it stay.
bool KSRenderPipeline::LoadOperations(KSRPReader& in, uint32_t count) {
    if (count == 0)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        in >> id;
        auto op = CreateInstance(id);
        // An unknown id has to end the load: only the operation's own class knows how long its
        // record is, so the start of the next one cannot be found.
        if (!op || !op->Load(&in.File()))
            return false;
        m_operations.push_back(std::move(op));
    }
    return true;
}

std::unique_ptr<KSRenderPipelineOperation> KSRenderPipeline::CreateInstance(int32_t id) {
    for (const SFactoryEntry* entry = kFactory; entry->id >= 0; ++entry)
        if (entry->id == id)
            return entry->create();
    return nullptr;
}
