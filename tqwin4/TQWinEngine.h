#pragma once

#include "TQBase.h"
#include "TQEngine.h"

#include <QString>
#include <cstdint>

// The engine of one open database as the windows see it: it owns the catalog engine and
// wraps it, keeps its own application data inside the catalog engine's header, tells the
// windows about every change and holds the system-wide error-message table.
class CTQWinEngine : public CTQBase {
public:
    CTQWinEngine();
    CTQWinEngine(const CTQWinEngine&) = delete;
    CTQWinEngine& operator=(const CTQWinEngine&) = delete;
    ~CTQWinEngine() override;

    // The text a window shows for a result code; never fails. Codes of the imaging block
    // (18000 to 19999) get the general imaging text and the code in brackets first; a code
    // without a text gets the text that says so, with the code.
    static QString GetErrorMessage(uint32_t code);

    operator CTQEngine&() { return m_engine; }
    operator const CTQEngine&() const { return m_engine; }
    operator CTQEngine*() { return &m_engine; }
    operator const CTQEngine*() const { return &m_engine; }

private:
    CTQEngine m_engine;
};
