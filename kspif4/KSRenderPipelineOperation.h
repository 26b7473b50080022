#pragma once

#include "OleDateTime.h"

#include <cstdint>
#include <memory>

class CTQFile;
class KSPIP;

// One non-destructive edit of a render pipeline: it carries only its parameters and
// applies them to a copy of the image when the image is shown. Created disabled; whoever
// changes its parameters calls Touch so that the pipeline's time stamps see the change.
class KSRenderPipelineOperation {
public:
    enum EPhaseType : uint32_t {
        ePhaseSource = 1, // applied to the whole source image: crop, colour profile, rotate
        ePhaseRender = 2, // applied when a view area is rendered
    };
    using Callback = bool (*)(uint32_t userData, int32_t value);

    KSRenderPipelineOperation();
    virtual ~KSRenderPipelineOperation() = default;

    virtual int32_t Complexity() const { return 1; }
    virtual uint32_t PhaseType() const { return ePhaseRender; }
    // Clears the aborted flag; every operation's Apply calls it first.
    virtual bool Apply(KSPIP* image);
    // The base record: version, id, enabled flag and time stamp. Neither throws.
    virtual bool Store(CTQFile* file);
    // Reads the base record and stamps the operation with the time of loading.
    virtual bool Load(CTQFile* file);
    // A disabled copy with the same parameters, stamped now; null for the base.
    virtual std::unique_ptr<KSRenderPipelineOperation> Clone() const { return nullptr; }

    static std::unique_ptr<KSRenderPipelineOperation> CreateInstance() { return nullptr; }

    int32_t ID() const { return m_id; }
    bool Enabled() const { return m_enabled; }
    bool& Enabled() { return m_enabled; }
    const COleDateTime& LastUpdate() const { return m_lastUpdate; }
    bool Aborted() const { return m_aborted; }
    void SetCallback(Callback callback, uint32_t userData);
    void Touch();

    // Operations are told apart by identity.
    bool operator==(const KSRenderPipelineOperation& other) const { return this == &other; }

protected:
    explicit KSRenderPipelineOperation(int32_t id);
    KSRenderPipelineOperation(const KSRenderPipelineOperation&) = default;
    KSRenderPipelineOperation& operator=(const KSRenderPipelineOperation&) = default;

    bool DoCallback(int32_t value);
    // What a clone or a freshly made operation of the class carries besides parameters.
    void MakeFresh(int32_t id);

    // The part of the state that resetting the parameters to their defaults must keep.
    struct SBase {
        int32_t id = 100;
        bool enabled = false;
        COleDateTime lastUpdate;
        Callback callback = nullptr;
        uint32_t userData = 0;
    };
    SBase SaveBase() const;
    void RestoreBase(const SBase& base);

private:
    int32_t m_id = 100;
    bool m_enabled = false;
    COleDateTime m_lastUpdate;
    Callback m_callback = nullptr;
    uint32_t m_userData = 0;
    bool m_aborted = false;
};
