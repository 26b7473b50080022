#pragma once

#include "document/OLFHFunctor.h"

#include <cstdint>

// Opens each usable file of a batch with the application the desktop associates with its
// type. A file no application opens is reported; while files remain the user may end the
// batch there.
class COpenFunctor_ : public COLFHFunctor {
public:
    static constexpr uint32_t ContinueTextId = 11;
    static constexpr uint32_t LastFileTextId = 51;
    // The answer that ends the handler's walk.
    static constexpr uint32_t Stop = 10000;

    // A started program has no owner window on the desktop, so none is kept.
    explicit COpenFunctor_(int32_t total) : m_total(total) {}

    uint32_t operator()(IOffLineFileHandler& handler, const IOffLineFileHandler::SFileState& item) override;
    int32_t GetDone() const { return m_done; }

private:
    int32_t m_total;
    int32_t m_done = 0;
};
