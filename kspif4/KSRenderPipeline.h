#pragma once

#include "KSRenderPipelineOperation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CTQFile;
class KSPIP;
class KSRPReader;

// The ordered, owned list of a view's render operations: applied phase by phase to a
// copy of the image under a cost limit, stoppable from another thread, stored through a
// CTQFile stream.
class KSRenderPipeline {
public:
    using OperationList = std::vector<std::unique_ptr<KSRenderPipelineOperation>>;

    KSRenderPipeline() = default;
    // The list becomes clones of the other's operations; the aborted flag is cleared.
    KSRenderPipeline(const KSRenderPipeline& other);
    KSRenderPipeline& operator=(const KSRenderPipeline& other);
    virtual ~KSRenderPipeline() = default;

    void Clear() { ClearPipeline(); }
    // The taking form: the pipeline owns the operation.
    KSRenderPipelineOperation* Append(std::unique_ptr<KSRenderPipelineOperation> op);
    // The copying form: appends a disabled clone and leaves op with the caller.
    KSRenderPipelineOperation* Append(const KSRenderPipelineOperation& op);
    // Destroys op when it is in the list.
    void Remove(const KSRenderPipelineOperation* op);
    // Gives op back to the caller; null when it is not in the list.
    std::unique_ptr<KSRenderPipelineOperation> Detach(const KSRenderPipelineOperation* op);

    KSRenderPipelineOperation* GetOperation(int32_t id) const;
    bool GetOperation(int32_t id, std::vector<KSRenderPipelineOperation*>& found) const;
    const OperationList& Operations() const { return m_operations; }
    OperationList& Operations() { return m_operations; }

    bool HasOperation() const;
    // An enabled operation whose phase holds every bit of mask.
    bool HasOperationOfType(uint32_t mask) const;
    // The latest stamp of the enabled operations of the phase, at least 1 January 2007;
    // false when none matched.
    bool GetMostRecentUpdateTimeStamp(uint32_t mask, COleDateTime& time) const;

    // Runs the enabled operations that share a bit with mask and cost at most
    // maxComplexity; a failed one does not stop the later ones. Never throws.
    bool Apply(KSPIP* image, uint32_t mask, int32_t maxComplexity);
    // Stops a running Apply before its next operation; may be called from any thread.
    void Abort() { m_aborted = true; }
    bool IsAborted() const { return m_aborted; }

    virtual bool Store(CTQFile* file);
    virtual bool Load(CTQFile* file);

protected:
    void ClearPipeline() { m_operations.clear(); }
    OperationList::iterator Find(const KSRenderPipelineOperation* op);
    static std::unique_ptr<KSRenderPipelineOperation> CreateInstance(int32_t id);

private:
    bool LoadOperations(KSRPReader& in, uint32_t count);

    OperationList m_operations;
    std::atomic<bool> m_aborted = false;
};
