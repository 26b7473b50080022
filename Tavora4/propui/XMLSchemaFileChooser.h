#pragma once

#include <QString>
#include <cstdint>

// The file dialogs of the property schema XML dialogs, owned by the main window.
namespace XMLSchemaFileChooser {

enum EKind {
    SaveSchema,   // a new or replaced schema file, ".tqps" when no extension is typed
    OpenExisting, // a file that must exist
    OpenAny,      // any name, existing or not
};

// The path the user chose in a dialog of kind with the string-table filter; empty after
// Cancel.
QString Choose(EKind kind, uint32_t filter);

} // namespace XMLSchemaFileChooser
