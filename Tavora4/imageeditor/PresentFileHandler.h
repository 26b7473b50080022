#pragma once

#include "imageeditor/IOffLineFileHandler.h"

#include <vector>

class CTQWinEngine;

// The handler while no medium can be asked for: a file is available when its path exists;
// one that does not is passed over with a beep.
class CPresentFileHandler : public IOffLineFileHandler {
public:
    explicit CPresentFileHandler(CTQWinEngine* engine) : m_engine(engine) {}

    void AddFile(uint32_t oid) override { m_oids.push_back(oid); }
    uint32_t Process(const Functor& functor) override;

private:
    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_oids;
};
