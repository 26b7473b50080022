#pragma once

#include "document/OffLineFileHandler.h"

#include <vector>

class CTQWinEngine;

// The handler while no medium can be asked for: a file is available when its path exists;
// one that does not is passed over with a beep.
class CPresentFileHandler : public IOffLineFileHandler {
public:
    explicit CPresentFileHandler(CTQWinEngine* engine) : m_engine(engine) {}

    void AddOIDs(const std::vector<uint32_t>& oids) override { m_oids.insert(m_oids.end(), oids.begin(), oids.end()); }
    uint32_t Process(const SOptions& options, const Functor& functor) override;
    QString GetTemporaryCopy(uint32_t) override { return QString(); }

private:
    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_oids;
};
