#pragma once

// The string table of the main program's library (module "Tavora4"). A static library's
// registrars may be dropped by the linker, so its classes call this before their first
// lookup; later calls do nothing.
void RegisterTavora4Strings();
