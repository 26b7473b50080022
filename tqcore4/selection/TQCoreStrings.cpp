#include "TQCoreStrings.h"

#include "TQStringTable.h"

namespace {

const QString Module = u"tqcore4"_qs;

// Read by this library's name only; private, so that its small ids (1 is "@All") never
// become the texts of the program's controls with those ids.
const TQStringTable::Registrar Strings(
    Module, {
                {TQCoreString::AllGroupName, u"@All"},
                {TQCoreString::AllGroupDescription,
                 u"This category virtually contains ALL images in your database."},
                {TQCoreString::InteractiveDescription,
                 u"This special category dynamically reflects the result of the Category "
                 u"Builder formula."},
                {TQCoreString::InteractiveName, u"@Interactive"},
                {TQCoreString::OperandMarker, u"@"},
                {TQCoreString::SelectionOperand, u"Selection@"},
                {TQCoreString::FolderOperand, u"Folder@"},
                {TQCoreString::RecursiveFolderOperand, u"RFolder@"},
                {TQCoreString::CategoryOperand, u"Category@"},
            },
    TQStringTable::Visibility::Private);

} // namespace

QString TQCoreString::Text(uint32_t id) {
    return TQStringTable::Lookup(Module, id).value_or(QString());
}
