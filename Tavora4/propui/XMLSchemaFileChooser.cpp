/*
 * Sets up a file dialog for the requested kind, runs it and returns the chosen path.
 */
#include "propui/XMLSchemaFileChooser.h"

#include "TQFileDialog.h"
#include "TQGUIMessages.h"
#include "propui/PropUIStrings.h"

namespace XMLSchemaFileChooser {

QString Choose(EKind kind, uint32_t filter) {
    TQFileDialog dialog(CTQGUIMessages::TQMainWindow(), QString(), QString(), PropUIString(filter), false);
    // OpenExisting has no branch of its own and keeps the file mode TQFileDialog starts with.
    if (kind == SaveSchema) {
        // Qt's dialog asks before it replaces a file unless told not to.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(u"tqps"_qs);
    } else if (kind == OpenAny) {
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.Run() != QDialog::Accepted)
        return QString();
    return dialog.GetPathName();
}

} // namespace XMLSchemaFileChooser
