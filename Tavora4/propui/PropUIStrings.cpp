#include "propui/PropUIStrings.h"

#include "TQStringTable.h"

QString PropUIString(uint32_t id) {
    // Registered at the first lookup: a static library's registrar may be dropped.
    static const TQStringTable::Registrar texts(u"Tavora4"_qs, {
        {144, u"Yes"},
        {145, u"No"},
        {148, u"All Files (*.*)|*.*||"},
        {159, u"<No Selection>"},
    });
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}
