#pragma once

#include "BitVector.h"
#include "TQBase.h"
#include "TQFileDescriptor.h"

#include <vector>

class CTQSelEngine;
class CTQSelector;

// A check of a selection run: prepared once per run, then asked for every candidate
// whether it belongs to the result and with which score (0-100).
class CTQSelection : public CTQBase {
public:
    explicit CTQSelection(CTQSelEngine* engine) : m_engine(engine) {}
    CTQSelection(const CTQSelection&) = delete;
    CTQSelection& operator=(const CTQSelection&) = delete;
    ~CTQSelection() override = default;

    virtual void Init(const CTQSelector&) {}
    virtual bool InitPlugIns(const CTQSelector&, const std::vector<STQFileDescriptor>&) { return true; }
    virtual void PreSelect(CBitVector&) {}
    virtual bool Check(double& score, double) {
        score = 0.0;
        return false;
    }

protected:
    CTQSelEngine* m_engine;
};
