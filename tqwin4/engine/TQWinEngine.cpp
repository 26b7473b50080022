#include "TQWinEngine.h"

CTQWinEngine::CTQWinEngine() = default;

CTQWinEngine::~CTQWinEngine() = default;
