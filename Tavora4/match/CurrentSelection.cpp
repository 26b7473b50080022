/*
 * Turns a selection's kind into its display text and packs a selection into the document request
 * that opens the import and export dialog.
 */
#include "match/CurrentSelection.h"

#include "TQStringTable.h"
#include "document/TavoraDocRequests.h"

namespace {

void RegisterKindTexts() {
    static const TQStringTable::Registrar texts(u"Tavora4"_qs, {
        {40500, u"Current Selection: Selection"},
        {40501, u"Current Selection: Preview Image"},
        {40502, u"Current Selection: Folder '%s'"},
        {40503, u"Current Selection: Category '%s'"},
        {40504, u"Current Selection: All Bookmarks"},
        {40505, u"Current Selection: Selection with %lu images"},
        {40506, u"Current Selection: Result Set '%s'"},
        {40507, u"Current Selection: History Entry '%s'"},
        {40508, u"Current Selection: Persistent Result Set '%s'"},
        {40509, u"Current Selection: All folders in your database"},
    });
}

} // namespace

QString SCurrentSelection::KindText(int32_t kind) {
    if (kind < Selection || kind > AllFolders)
        return {};
    // The registrar is a function-local static, so the texts are registered once, by the first
    // valid kind that comes through. It must run before the lookup below, which would otherwise
    // find nothing.
    RegisterKindTexts();
    return TQStringTable::Lookup(u"Tavora4"_qs, uint32_t(kind)).value_or(QString());
}

SImportExportRequest SCurrentSelection::DialogRequest() const {
    SImportExportRequest request;
    request.Kind = SImportExportRequest::Dialog;
    // Kind goes first because ObjectId and ResultNumber mean different things for different kinds.
    request.Context1 = Kind;
    request.Context2 = ObjectId;
    request.Files = Files;
    request.Value1 = ResultNumber;
    request.Value2 = Further;
    request.Flag = Last;
    return request;
}
