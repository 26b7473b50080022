#pragma once

#include <QString>

// The HTML resources of the main program's library: the help tips of its dialogs, as
// UTF-16 texts ending in a zero unit. Classes that read them call the registration
// first (a static library's registrars may be dropped by the linker); later calls do nothing.
namespace Tavora4Html {
inline const QString Module = QStringLiteral("Tavora4");
inline const QString Type = QStringLiteral("23");
} // namespace Tavora4Html

void RegisterTavora4Html();
