/*
 * Holds the EXIF fields of an image as a flat list and answers lookups by tag. Reset puts the
 * known fields in front, in the order of the tag table, and both FirstOfTag and the loader rely on
 * those positions. Next to the list, m_parsed keeps the Exiv2 data that the fields came from;
 * edits change the list alone. A lookup by bare tag number returns the first match, so a known
 * field hides a maker note field with the same number.
 */
#include "TQEXIF.h"

#include "KSPIPEXIF.h"
#include "OleDateTime.h"
#include "PIPFacts.h"
#include "TQExifParsed.h"
#include "TQExifTagTable.h"
#include "TQMetadataFormats.h"

#include "ImgExiv2.h"

#include <unordered_map>

CTQProperty CTQEXIF::SField::GetValue() const {
    return values.isEmpty() ? CTQProperty() : values.first();
}

// Replaces the whole list of values by one. The changed flag makes GetFormattedFieldAt show this
// value instead of the one parsed from the file.
void CTQEXIF::SField::SetValue(const CTQProperty& value) {
    values = {value};
    changed = true;
}

CTQEXIF::CTQEXIF() {
    Reset();
}

CTQEXIF::~CTQEXIF() = default;
// A copy gets its own field list but shares m_parsed, so the datum pointers in its sources stay
// valid for both objects.
CTQEXIF::CTQEXIF(const CTQEXIF& other) = default;
CTQEXIF& CTQEXIF::operator=(const CTQEXIF& other) = default;

namespace {

bool IsEditable(uint32_t tag) {
    return tag == 306 || tag == 36867 || tag == 36868 || tag == 274;
}

// The known fields are built once; every reset copies them.
QList<CTQEXIF::SField> KnownFields() {
    QList<CTQEXIF::SField> fields;
    fields.reserve(qsizetype(CTQExifTagTable::All().size()));
    for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All()) {
        CTQEXIF::SField field;
        field.tag = entry.tag;
        field.type = entry.type;
        field.name = QString::fromUtf16(entry.name);
        // Tag numbers are unique only within their IFD, so a GPS entry must not become editable
        // through a number that matches by chance.
        field.editable = entry.ifd != CTQExifTagTable::Ifd::Gps && IsEditable(entry.tag);
        field.gps = entry.ifd == CTQExifTagTable::Ifd::Gps && entry.tag <= 31;
        fields.append(field);
    }
    return fields;
}

} // namespace

void CTQEXIF::Reset() {
    // Fields and parsed data are dropped together, since the sources in m_parsed are matched to
    // the list by position.
    static const QList<SField> known = KnownFields();
    m_fields = known;
    m_parsed.reset();
}

bool CTQEXIF::IsSupportedFormat(const QString& path) {
    const CTQMetadataFormats::SEntry* entry = CTQMetadataFormats::ForPath(path);
    return entry && entry->readsExif;
}

bool CTQEXIF::CanWriteFormat(const QString& path) {
    const CTQMetadataFormats::SEntry* entry = CTQMetadataFormats::ForPath(path);
    return entry && entry->writesExif;
}

namespace {

// Where the first known field with each tag sits: the known fields lead the list in a
// fixed order, so the lookup of a standard field takes no scan.
const std::unordered_map<uint32_t, qsizetype>& FirstOfTag() {
    static const auto index = [] {
        std::unordered_map<uint32_t, qsizetype> map;
        qsizetype i = 0;
        // emplace keeps the first position of a repeated tag, while the counter moves on for each
        // entry: a tag at positions 5 and 40 maps to 5, and later entries still get their true
        // place.
        for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All())
            map.emplace(entry.tag, i++);
        return map;
    }();
    return index;
}

} // namespace

const CTQEXIF::SField* CTQEXIF::Find(uint32_t tag) const {
    const auto known = FirstOfTag().find(tag);
    // The tag is compared again because SetField can put a field with another tag into the slot.
    // The scan below then decides, as it does for tags outside the table.
    if (known != FirstOfTag().end() && known->second < m_fields.size() &&
        m_fields[known->second].tag == tag)
        return &m_fields[known->second];
    for (const SField& field : m_fields)
        if (field.tag == tag)
            return &field;
    return nullptr;
}

bool CTQEXIF::GetField(uint32_t tag, SField& field) const {
    const SField* found = Find(tag);
    if (found)
        field = *found;
    return found != nullptr;
}

// Overwrites the first field with this tag, including its flags, and never adds one: an unknown
// tag returns false. The caller's changed flag is taken as it is.
bool CTQEXIF::SetField(uint32_t tag, const SField& field) {
    for (SField& own : m_fields) {
        if (own.tag == tag) {
            own = field;
            return true;
        }
    }
    return false;
}

bool CTQEXIF::GetFileDateTime(COleDateTime& date) const {
    // The order is the preference: a tag that is absent, not a string or not readable as a date
    // passes the turn to the next.
    for (const uint32_t tag : {36867u, 36868u, 306u}) {
        const SField* field = Find(tag);
        if (field && field->present && field->GetValue().GetType() == CTQProperty::eString &&
            KSPIPEXIF::StringToODT(field->GetValue().Text(), date))
            return true;
    }
    return false;
}

int32_t CTQEXIF::GetColorSpace() const {
    if (!m_parsed)
        return 0;
    // The image object decides a loaded image's space by the same test.
    try {
        // The test runs on the parsed file data, not on edited fields. If encoding fails, the
        // field below still decides.
        if (CPIPFacts::DeclaresOptionalSpace(
                CImgExiv2::EncodeExif(m_parsed->data, Exiv2::littleEndian)))
            return 2;
    } catch (const Exiv2::AnyError&) {
    }
    const SField* field = Find(0xA001);
    return field && field->present ? int32_t(field->GetValue().Double()) : 0;
}
