#include "propui/PropUIStrings.h"

#include "TQStringTable.h"

QString PropUIString(uint32_t id) {
    // Registered at the first lookup: a static library's registrar may be dropped.
    static const TQStringTable::Registrar texts(u"Tavora4"_qs, {
        {144, u"Yes"},
        {145, u"No"},
        {148, u"All Files (*.*)|*.*||"},
        {159, u"<No Selection>"},
        {23900, u"The database contains %s property records.\nDisplaying such a large number of "
                u"properties can take a long time.\n\nDo you want to continue?"},
        {23901, u"A property name can have at most %d characters."},
    });
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}
