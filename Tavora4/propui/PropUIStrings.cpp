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
        {102, u"No reference "},
        {103, u"Are you sure that you want to remove this property?\nThis operation cannot be undone!\n\n"
              u"Warning: All data associated with that property will be lost!"},
        {106, u"Are you sure that you want to remove this property set?\nThis operation cannot be "
              u"undone!\n\nWarning: All data associated with that property set will be lost!"},
        {109, u"New_Property_Set_%u"},
        {720, u"This name is not valid for a database object!\nNames must consist of at least one "
              u"character. Use only 'normal'  characters and digits to form object names."},
        {726, u"This property set contains %lu data sets!\n\nAre you really sure that you want to "
              u"delete this property set with all the data in it?"},
        {32781, u"Adds a new property set to your database\nAdd Property Set"},
        {32775, u"Adds a new property to the current property set\nAdd property (Ins)"},
        {32783, u"Rename the selected object\nRename"},
        {34119, u"Edits the selected property.\nEdit Property"},
        {32778, u"Delete Property\nDelete Property (Del)"},
        {32774, u"Delete Property Set\nDelete Property Set"},
        {35381, u"Move the selected property up\nMove Up"},
        {35382, u"Move the selected property down\nMove Down"},
        {112, u"Number of records: %s"},
        {113, u"Are you sure that you want to delete this record?"},
        {20442, u"Your database contains many rows of data.\nFitting the column with for this many rows may "
                u"take a long time. \n\nAre you sure you want to proceed?"},
        {1610, u"Insert a new record\nInsert (Ctrl+Return)"},
        {1611, u"Remove the selected record\nRemove (Ctrl+Del)"},
        {34113, u"Fit column with to column contents\nFit column width"},
        {115, u"Document Type Definitions (*.dtd)|*.dtd||"},
        {116, u"Tavora Property Schemas (*.tqps)|*.tqps|XML Documents (*.xml)|*.xml|All Documents (*.*)|*.*||"},
        {117, u"XML Stylesheets (*.xsl)|*.xsl|All Documents (*.*)|*.*||"},
    });
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}
