#pragma once

#include "KSRPReader.h"
#include "KSRenderPipelineOperation.h"
#include "TQFile.h"

#include <memory>

// What every concrete render operation shares: its id, cost class and phase, its factory
// function and clone, and the frame of its stored record. Derived supplies
// StoreFields(CTQFile&) and LoadFields(KSRPReader&) for the fields after its version, and
// default member values that Load resets to before reading.
template <class Derived, int32_t Id, int32_t Cost, uint32_t Phase>
class KSRPOp : public KSRenderPipelineOperation {
public:
    static constexpr int32_t kID = Id;

    KSRPOp() : KSRenderPipelineOperation(Id) {}

    int32_t Complexity() const override { return Cost; }
    uint32_t PhaseType() const override { return Phase; }

    static std::unique_ptr<KSRenderPipelineOperation> CreateInstance() {
        return std::make_unique<Derived>();
    }

    std::unique_ptr<KSRenderPipelineOperation> Clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->MakeFresh(Id);
        return copy;
    }

    bool Store(CTQFile* file) override {
        if (!KSRenderPipelineOperation::Store(file))
            return false;
        try {
            *file << uint16_t(1);
            static_cast<Derived*>(this)->StoreFields(*file);
            return true;
        } catch (...) {
            return false;
        }
    }

    bool Load(CTQFile* file) override {
        if (!KSRenderPipelineOperation::Load(file))
            return false;
        const SBase kept = SaveBase();
        static_cast<Derived&>(*this) = Derived();
        RestoreBase(kept);
        try {
            KSRPReader in(*file);
            uint16_t version = 0;
            in >> version;
            static_cast<Derived*>(this)->LoadFields(in);
            return true;
        } catch (...) {
            return false;
        }
    }
};
