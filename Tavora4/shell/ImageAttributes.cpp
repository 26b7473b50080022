/*
 * Enters the attributes' display names in the string table and builds the list of columns from
 * them. The registrar is a constant at namespace scope, so the names are entered while the
 * program's static objects are set up. FillDefaultList then takes the sequence from Order and each
 * text from the table, so the two meet only through the ids.
 */
#include "shell/ImageAttributes.h"

#include "TQStringTable.h"

#include <iterator>

namespace {

// 48000 opens the range of attribute names and is no attribute itself.
const TQStringTable::Registrar Names(u"Tavora4"_qs, {
    {48000, u"First Attribute - Descriptions of file attributes"},
    {48001, u"File Name"},
    {48002, u"Full File Name"},
    {48003, u"File URI"},
    {48004, u"Folder Name"},
    {48005, u"Folder URI"},
    {48006, u"Width"},
    {48007, u"Height"},
    {48008, u"Size"},
    {48009, u"File Format"},
    {48010, u"Checksum"},
    {48011, u"Last Modified"},
    {48012, u"Last Updated in Database"},
    {48013, u"Categories"},
    {48014, u"BPP"},
    {48015, u"Width and Height"},
    {48016, u"Image Object Identifier (OID)"},
    {48017, u"Categories (fully qualified)"},
    {48018, u"Similarity (Match Result)"},
    {48019, u"Media ID"},
    {48020, u"File Name w/o Extension"},
    {48021, u"Friendly Folder Name"},
    {48022, u"Rating"},
    {48023, u"Label"},
    {48024, u"EXIF Date"},
    {48025, u"EXIF Time"},
    {48026, u"Categories (incl. indirect)"},
    {48027, u"Categories (incl. indirect, fully qualified)"},
});

// The list order, which is not the order of the ids: later attributes were placed next
// to their relatives.
constexpr int32_t Order[] = {48001, 48002, 48020, 48021, 48003, 48004, 48005, 48006, 48007,
                             48008, 48009, 48010, 48011, 48012, 48013, 48014, 48015, 48016,
                             48017, 48018, 48019, 48022, 48023, 48024, 48025, 48026, 48027};

} // namespace

void CImageAttributes::FillDefaultList(std::vector<SAttribute>& list) {
    list.clear();
    list.reserve(std::size(Order));
    // Order alone decides which attributes appear and where: 48020 comes third, right after 48002.
    // An id the table does not know still gets its row, with an empty name, so the list has 27
    // entries in any case.
    for (const int32_t id : Order)
        list.push_back({id, TQStringTable::Lookup(uint32_t(id)).value_or(QString())});
}
