#include "TQWinStrings.h"

#include "TQStringTable.h"

namespace {

const TQStringTable::Registrar Strings(
    TQWinString::Module(),
    {
        {TQWinString::StandardSort, u"Standard"},
        {TQWinString::ImageSetName, u"Image"},
        {TQWinString::ImageSetDescription,
         u"This property set contains the properties for each image in your database"},
        {TQWinString::LightTableSort, u"Light Table"},
        {TQWinString::FilterJpegOnly, u"Show only &JPEG Files"},
        {TQWinString::FilterHideBuddies, u"Hide '&Buddy' Files"},
        {TQWinString::FilterFoldSequences, u"Fold Image &Sequences"},
        {TQWinString::FilterThisWeek, u"Images of this &Week"},
        {TQWinString::FilterThisMonth, u"Images of this &Month"},
        {TQWinString::FilterLastThreeMonths, u"Images from the last &3 Months"},
        {TQWinString::FilterHideOffline, u"Hide &Off-line Files"},
        {TQWinString::FilterBookmarksOnly, u"Show &Bookmarks only"},
        {TQWinString::FilterHideThm, u"Hide T&HM Files"},
    });

} // namespace

QString TQWinString::Module() {
    return u"tqwin4"_qs;
}

QString TQWinString::Text(uint32_t id) {
    return TQStringTable::Lookup(Module(), id).value_or(QString());
}
