#include "TQWinEngine.h"

#include "TQWinEngineRegistry.h"

CTQWinEngine::CTQWinEngine() : m_registryNumber(TQWinEngineRegistry::Add(this)) {}

CTQWinEngine::~CTQWinEngine() {
    TQWinEngineRegistry::Remove(m_registryNumber);
}
