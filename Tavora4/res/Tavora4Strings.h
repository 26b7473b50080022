#pragma once

#include <QString>
#include <cstdint>

// The string table of the main program's library (module "Tavora4"). A static library's
// registrars may be dropped by the linker, so its classes call this before their first
// lookup; later calls do nothing.
void RegisterTavora4Strings();
// The text of the string id of the table, empty when it has none.
QString LoadTavora4String(uint32_t id);
