/*
 * Edits the XMP of one catalogued file by loading it into m_meta, changing it there and storing it
 * again under the same oid. Rating and label share SetBasic, which collects the affected index
 * rows before and after the change and passes both lists to Store. A template is parsed on its
 * own, merged into the loaded data and stored without such lists. A failed load, parse or merge
 * returns before anything is stored.
 */
#include "TQXMP.h"

#include "QDLLogfile.h"
#include "TQXMPConverter.h"
#include "TQXMPFileStore.h"

#include <iterator>

namespace {

const char* const kXMP = "http://ns.adobe.com/xap/1.0/";
const char* const kMM = "http://ns.adobe.com/xap/1.0/mm/";

} // namespace

// A file without XMP starts from empty data; rows the database may still hold for it
// are not those of that data.
CTQXMP::EError CTQXMP::CheckedLoad(uint32_t oid, bool* indexed) {
    const EError result = LoadFile(oid, nullptr, nullptr);
    // A file without XMP makes this false although the function then returns eOK; SetBasic relies
    // on the difference to decide whether it may pass its row lists on.
    if (indexed)
        *indexed = result == eOK;
    if (result != eXMPNotFound)
        return result;
    m_meta.Erase();
    // With eNowhere as the source, a later store picks the place by the options and the file type.
    Adopt(oid, eNowhere);
    return eOK;
}

CTQXMP::EError CTQXMP::SetRank(uint32_t oid, int32_t rating) {
    const std::string text = std::to_string(rating);
    // Zero and negative ratings remove the property: 3 is stored as "3", 0 deletes Rating.
    return SetBasic(oid, "Rating", rating > 0 ? &text : nullptr);
}

CTQXMP::EError CTQXMP::SetLabel(uint32_t oid, const QString* label) {
    const std::string text = label ? ToUTF8(*label) : std::string();
    // A null label and an empty one both delete the property.
    return SetBasic(oid, "Label", text.empty() ? nullptr : &text);
}

std::vector<SFTIRecord> CTQXMP::BasicRows(const char* name) const {
    std::vector<SFTIRecord> rows = FTIRecords(kXMP, name);
    // The id rows belong to the comparison because EnsureIds may create these properties between
    // the two calls.
    for (const char* id : {"DocumentID", "InstanceID"}) {
        std::vector<SFTIRecord> more = FTIRecords(kMM, id);
        std::move(more.begin(), more.end(), std::back_inserter(rows));
    }
    return rows;
}

// A rating or label touches only its own row and those of ids it makes: the file's other
// rows stay, when the database holds the rows of the data loaded.
CTQXMP::EError CTQXMP::SetBasic(uint32_t oid, const char* name, const std::string* value) {
    bool indexed = false;
    if (const EError error = CheckedLoad(oid, &indexed); error != eOK)
        return error;
    SRowChange rows;
    try {
        // This must come before EnsureIds: taken later, the rows of newly made ids would stand in
        // both lists and look unchanged.
        rows.before = BasicRows(name);
        EnsureIds();
        if (value)
            m_meta.SetProperty(kXMP, name, *value);
        else
            m_meta.DeleteProperty(kXMP, name);
        rows.after = BasicRows(name);
    } catch (const XMP_Error& e) {
        LogParserError(e.GetErrMsg(), QStringLiteral("XMP Parser Error: '%1'"));
        return eInvalidFormat;
    }
    // Without rows known to match the loaded data the pointer is null, and the store runs just as
    // StoreFile does.
    return Store(oid, indexed ? &rows : nullptr);
}

CTQXMP::EError CTQXMP::ApplyTemplate(uint32_t oid, const QString& templatePath, bool replace) {
    if (CQDLLogfile* log = Log())
        log->AddFormat(u"ApplyTemplate for OID %lu", 4, __LINE__, u"TQXMP", oid);
    if (const EError error = CheckedLoad(oid); error != eOK)
        return error;
    std::string packet;
    if (const EError error = CTQXMPFileStore::ReadXMPFile(templatePath, packet); error != eOK)
        return error;
    // Parsing into a separate object keeps the loaded data intact when the template is malformed.
    SXMPMeta applied;
    if (const EError error = Parse(packet.data(), packet.size(), applied); error != eOK) {
        LogParserError(m_parseError.c_str(), QStringLiteral("XMP Parser Error: '%1'"));
        return error;
    }
    try {
        if (replace) {
            CTQXMPConverter::Merge(applied, m_meta, CTQXMPConverter::eReplaceAll);
        } else {
            CTQXMPConverter::Merge(applied, m_meta, CTQXMPConverter::eFillEmpty);
            CTQXMPConverter::AppendMissingItems(applied, m_meta);
        }
    } catch (const XMP_Error&) {
        return eProcessing;
    }
    return StoreFile(oid);
}
